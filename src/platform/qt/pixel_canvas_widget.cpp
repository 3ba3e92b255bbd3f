/*
 * Carries drawing from the canvas to the screen and turns Qt's mouse events into the toolkit's
 * codes. TakeCanvasChanges() adds the canvas's changed area to two rectangles: paintEvent()
 * empties stale_ by converting those pixels into image_, and Refresh() empties unshown_ by handing
 * it to update(). They are cleared separately because a repaint can come from elsewhere and cover
 * only part of what changed.
 */
#include "platform/qt/pixel_canvas_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace ombrivale {

namespace {
// One row of canvas pixels with an opaque alpha byte. Blocks of a fixed
// length let the compiler do several pixels at a time.
void CopyOpaque(const Pixel* __restrict from, QRgb* __restrict to, int count) {
  constexpr int kBlock = 16;
  int x = 0;
  // With a count of 35, two blocks take pixels 0 to 31 and the loop after this one takes 32 to 34.
  for (; x + kBlock <= count; x += kBlock) {
    for (int i = 0; i < kBlock; ++i) to[x + i] = 0xFF000000u | from[x + i];
  }
  for (; x < count; ++x) to[x] = 0xFF000000u | from[x];
}
}  // namespace

QImage CanvasToImage(const PixelCanvas& canvas) {
  // A new QImage has uninitialised pixels, so the whole canvas is copied at once.
  QImage image(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
  CopyCanvasArea(canvas, PixelArea{0, 0, canvas.Width(), canvas.Height()}, image);
  return image;
}

void CopyCanvasArea(const PixelCanvas& canvas, PixelArea area, QImage& image) {
  // Nothing below clips the area, so it must lie within both the canvas and the image.
  if (area.Empty()) return;
  const Pixel* pixels = canvas.Pixels().data();
  uchar* bits = image.bits();  // the one detach, if the image is shared
  const auto stride = static_cast<std::size_t>(image.bytesPerLine());
  for (int y = area.y0; y < area.y1; ++y) {
    const Pixel* from = pixels + static_cast<std::size_t>(y) * canvas.Width() + area.x0;
    // The stride counts bytes, so the row is found on the byte pointer; x0 counts pixels and is
    // added after the cast.
    auto* to = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * stride) + area.x0;
    CopyOpaque(from, to, area.x1 - area.x0);
  }
}

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      return 0;
  }
}

int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= kLeftButton;
  if (buttons & Qt::RightButton) mask |= kRightButton;
  if (buttons & Qt::MiddleButton) mask |= kMiddleButton;
  return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= kShiftKey;
  if (modifiers & Qt::ControlModifier) mask |= kControlKey;
  if (modifiers & Qt::AltModifier) mask |= kAltKey;
  return mask;
}

// image_ is built from canvas_, which therefore has to stay declared before it.
PixelCanvasWidget::PixelCanvasWidget(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height), image_(CanvasToImage(canvas_)) {
  setFixedSize(sizeHint());
  setMouseTracking(true);
  // Qt no longer erases the background, so paintEvent() must itself cover all that it is asked to
  // repaint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PixelCanvasWidget::sizeHint() const {
  return QSize(canvas_.Width() + 2 * kBorder, canvas_.Height() + 2 * kBorder);
}

void PixelCanvasWidget::Clear() {
  canvas_.Fill(0);
  Refresh();
}

void PixelCanvasWidget::Refresh() {
  TakeCanvasChanges();
  if (unshown_.isEmpty()) return;
  update(unshown_.translated(kBorder, kBorder));
  unshown_ = QRect();
}

void PixelCanvasWidget::TakeCanvasChanges() {
  const PixelArea area = canvas_.TakeChangedArea();
  if (area.Empty()) return;
  // A PixelArea ends before x1 and y1, while a QRect includes its last corner: x from 3 to 8
  // becomes left 3, right 7, width 5.
  const QRect changed(QPoint(area.x0, area.y0), QPoint(area.x1 - 1, area.y1 - 1));
  // The union is the bounding rectangle, so two small changes far apart also take in everything
  // between them.
  stale_ |= changed;
  unshown_ |= changed;
}

void PixelCanvasWidget::paintEvent(QPaintEvent* event) {
  // A repaint shows the canvas as it stands, also what no Refresh() has
  // announced yet (which the next one still repaints). Only the image's
  // changed area is converted.
  TakeCanvasChanges();
  if (!stale_.isEmpty()) {
    CopyCanvasArea(canvas_, PixelArea{stale_.left(), stale_.top(), stale_.right() + 1, stale_.bottom() + 1}, image_);
    stale_ = QRect();
  }
  QPainter painter(this);
  const QRect inner(kBorder, kBorder, canvas_.Width(), canvas_.Height());
  // The border is drawn only when the repaint reaches it. The fill covers the picture's place too,
  // so the image has to be drawn afterwards.
  if (!inner.contains(event->rect())) {
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = kBorder;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    painter.fillRect(rect(), palette().color(QPalette::Button));
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
  }
  const QRect shown = event->rect() & inner;
  if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image_, shown.translated(-kBorder, -kBorder));
}

QPoint PixelCanvasWidget::CanvasPoint(const QMouseEvent* event) const {
  const QPointF position = event->position();
  // floor() keeps places left of or above the box apart from the first pixel: -0.5 gives -1, where
  // a plain cast would give 0. The result is not clamped, so it may be negative or beyond the
  // canvas.
  return QPoint(static_cast<int>(std::floor(position.x())) - kBorder,
                static_cast<int>(std::floor(position.y())) - kBorder);
}

void PixelCanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  emit mouseDown(ButtonCode(event->button()), ShiftMask(event->modifiers()), p.x(), p.y());
}

void PixelCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  // Qt reports no single button for a move, so the mask of those held is sent instead.
  emit mouseMove(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), p.x(), p.y());
}

void PixelCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  const int button = ButtonCode(event->button());
  emit mouseUp(button, ShiftMask(event->modifiers()), p.x(), p.y());
  // The whole widget counts, so a release on the border is a click as well.
  if ((button == kLeftButton || button == kRightButton) && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace ombrivale
