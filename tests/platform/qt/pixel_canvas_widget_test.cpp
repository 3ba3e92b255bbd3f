/*
 * Checks how a canvas of pixels becomes an image, how the widget around it paints and refreshes,
 * and how it reports the mouse. The painting tests read pixels back from a grab of the widget, and
 * an event filter logs which rectangles were repainted. The mouse tests share a fixture that turns
 * the widget's signals into lines of text, so that their order and their arguments can be compared
 * together. Canvas positions and widget positions differ by the border throughout.
 */
#include "platform/qt/pixel_canvas_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ombrivale {
namespace {

// Canvas pixels are 0xRRGGBB, while the image's carry an alpha byte on top, so 0x123456 must read
// back as 0xFF123456.
TEST(CanvasToImage, ShowsEveryPixelOpaqueInItsOwnColour) {
  PixelCanvas canvas(3, 2);
  canvas.SetPixel(0, 0, 0xFF0000);
  canvas.SetPixel(2, 1, 0x123456);
  const QImage image = CanvasToImage(canvas);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(2, 1), 0xFF123456u);
  // A pixel value 0 is black, not transparent.
  EXPECT_EQ(image.pixel(1, 0), 0xFF000000u);
}

TEST(PixelCanvasWidget, ShowsTheCanvasInsideItsBorder) {
  PixelCanvasWidget widget(8, 8);
  // The border adds 2 pixels on each side: 8 + 2 * 2 = 12.
  EXPECT_EQ(widget.size(), QSize(12, 12));
  widget.Canvas().Fill(0x00FF00);
  widget.Canvas().SetPixel(0, 0, 0x0000FF);
  widget.Refresh();
  const QImage shown = widget.grab().toImage();
  EXPECT_EQ(shown.pixel(PixelCanvasWidget::kBorder, PixelCanvasWidget::kBorder), 0xFF0000FFu);
  EXPECT_EQ(shown.pixel(PixelCanvasWidget::kBorder + 7, PixelCanvasWidget::kBorder + 7), 0xFF00FF00u);
  // Drawing after the first show appears at the next repaint.
  widget.Canvas().SetPixel(7, 7, 0xFFFFFF);
  // grab() has the widget paint itself anew, so the pixel shows without a call to Refresh().
  EXPECT_EQ(widget.grab().toImage().pixel(PixelCanvasWidget::kBorder + 7, PixelCanvasWidget::kBorder + 7),
            0xFFFFFFFFu);
  widget.Clear();
  EXPECT_EQ(widget.Canvas().PixelAt(7, 7), 0u);
}

// Records the rectangles of the paint events a widget receives.
class PaintLog : public QObject {
 public:
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // rect() is the box around everything to be repainted, so separate changes painted together
    // show up as one rectangle.
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    // Returning false passes the event on; otherwise the widget would never paint.
    return false;
  }
};

TEST(PixelCanvasWidget, RefreshRepaintsOnlyWhatChanged) {
  PixelCanvasWidget widget(64, 64);
  widget.show();
  // The first showing paints the whole widget. Waiting for it and emptying the event queue before
  // the filter goes in keeps that paint out of the log.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QApplication::processEvents();
  PaintLog log;
  widget.installEventFilter(&log);
  constexpr int b = PixelCanvasWidget::kBorder;

  // One cell drawn and shown: only its pixels are painted.
  const std::vector<Pixel> cell(16, 0x00FF00);
  // The 16 pixels form a 4x4 cell, stretched to 8x8 at canvas position (8,12).
  widget.Canvas().StretchBitmap(cell, 4, 4, 8, 12, 8, 8);
  widget.Refresh();
  // A repaint is queued and not done at once, so the events must be processed before the log is
  // read.
  QApplication::processEvents();
  ASSERT_EQ(log.rects.size(), 1u);
  EXPECT_EQ(log.rects[0], QRect(8 + b, 12 + b, 8, 8));
  // The grab sends a paint event of its own, which is logged as well; the log has to be cleared
  // before the next check.
  EXPECT_EQ(widget.grab().toImage().pixel(8 + b, 12 + b), 0xFF00FF00u);

  // Nothing new: nothing painted.
  log.rects.clear();
  widget.Refresh();
  QApplication::processEvents();
  EXPECT_TRUE(log.rects.empty());

  // A pixel drawn without Refresh() shows at a repaint of another part and
  // is repainted, with what follows it, at the next Refresh().
  widget.Canvas().SetPixel(50, 3, 0x0000FF);
  widget.update(QRect(30 + b, 30 + b, 2, 2));
  QApplication::processEvents();
  widget.Canvas().SetPixel(52, 6, 0xFF0000);
  // Drops the repaint of the other part, so that only the one caused by Refresh() is counted.
  log.rects.clear();
  widget.Refresh();
  QApplication::processEvents();
  ASSERT_EQ(log.rects.size(), 1u);
  // The box around (50,3) and (52,6): x 50 to 52 makes 3 wide, y 3 to 6 makes 4 high.
  EXPECT_EQ(log.rects[0], QRect(50 + b, 3 + b, 3, 4));
  const QImage shown = widget.grab().toImage();
  EXPECT_EQ(shown.pixel(50 + b, 3 + b), 0xFF0000FFu);
  EXPECT_EQ(shown.pixel(52 + b, 6 + b), 0xFFFF0000u);
}

// Logs each signal as its name followed by button, shift state and canvas position, such as "down
// 1 0 0,0", while a click is logged as the bare word.
class MouseLog : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&widget, &PixelCanvasWidget::mouseDown, [this](int b, int s, int x, int y) {
      log.push_back("down " + Args(b, s, x, y));
    });
    QObject::connect(&widget, &PixelCanvasWidget::mouseMove, [this](int b, int s, int x, int y) {
      log.push_back("move " + Args(b, s, x, y));
    });
    QObject::connect(&widget, &PixelCanvasWidget::mouseUp, [this](int b, int s, int x, int y) {
      log.push_back("up " + Args(b, s, x, y));
    });
    QObject::connect(&widget, &PixelCanvasWidget::clicked, [this] { log.push_back("click"); });
  }

  static std::string Args(int b, int s, int x, int y) {
    return std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y);
  }

  // `button` is the one that caused the event and `held` those down after it: a press includes its
  // own button, a release no longer does, and a move has no causing button. Delivery is direct, so
  // the log is complete on return.
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
  }

  PixelCanvasWidget widget{512, 512};
  std::vector<std::string> log;
};

TEST_F(MouseLog, PositionsCountFromTheFirstPixelInsideTheBorder) {
  Send(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, QPointF(35.5, 40), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  // Held buttons keep reporting outside the box, left of and above it too.
  Send(QEvent::MouseMove, QPointF(0, -30), Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, QPointF(100, 60), Qt::LeftButton, Qt::NoButton);
  // The border of 2 is taken off and fractions are dropped: 35.5 becomes 33, and -30 becomes -32.
  // Moves report the held button, while the release reports the button let go. The click comes
  // after the release.
  const std::vector<std::string> expected = {"down 1 0 0,0", "move 1 1 33,38", "move 1 0 -2,-32", "up 1 0 98,58",
                                             "click"};
  EXPECT_EQ(log, expected);
}

// The widget is 516 pixels wide with its border, so a release at x 600 is outside it and brings no
// click.
TEST_F(MouseLog, ClickFollowsLeftAndRightReleasesOverTheBox) {
  struct Case {
    Qt::MouseButton button;
    QPointF releaseAt;
    bool clicks;
  };
  const Case cases[] = {
      {Qt::LeftButton, QPointF(10, 10), true},
      {Qt::RightButton, QPointF(10, 10), true},
      {Qt::MiddleButton, QPointF(10, 10), false},
      {Qt::LeftButton, QPointF(600, 10), false},
  };
  for (const Case& c : cases) {
    log.clear();
    Send(QEvent::MouseButtonPress, QPointF(10, 10), c.button, c.button);
    Send(QEvent::MouseButtonRelease, c.releaseAt, c.button, Qt::NoButton);
    // A press and its release give two entries at the least; only the last entry tells whether a
    // click followed.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back() == "click", c.clicks) << log.back();
  }
  log.clear();
  Send(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton);
  // The right button is reported as 2, and position 10 less the border is 8.
  EXPECT_EQ(log.front(), "down 2 0 8,8");
}

// QApplication discards a move without a held button when the widget has no mouse tracking, even
// if sent directly, so the entry also shows that tracking is on.
TEST_F(MouseLog, MovesWithNoButtonHeldAreReported) {
  Send(QEvent::MouseMove, QPointF(20, 30), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "move 0 0 18,28");
}

}  // namespace
}  // namespace ombrivale
