#pragma once

#include <QImage>
#include <QWidget>

#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// Mouse buttons and shift keys as the toolkit numbers them in mouse events.
enum MouseButtonCode : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftCode : int { kShiftKey = 1, kControlKey = 2, kAltKey = 4 };

// The pixels of a canvas as an opaque 32-bit image.
QImage CanvasToImage(const PixelCanvas& canvas);
// The pixels of `area` of a canvas into the same place of an opaque 32-bit
// image of the canvas's size.
void CopyCanvasArea(const PixelCanvas& canvas, PixelArea area, QImage& image);

// A picture box: shows the PixelCanvas it owns inside a sunken border of
// kBorder pixels and reports the mouse in canvas pixels, (0, 0) being the
// first pixel inside the border. Drawing into Canvas() shows at the next
// Refresh() (or the next repaint). The box keeps an image of the canvas; a
// repaint brings up to date only the area that drawing changed, and
// Refresh() repaints only that area.
//
// Signals, in the toolkit's order for a press and release: mouseDown, a
// mouseMove per movement (also outside the box while a button is held, and
// with no button held), mouseUp, then clicked when the left or right button
// was released over the box.
class PixelCanvasWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBorder = 2;

  PixelCanvasWidget(int width, int height, QWidget* parent = nullptr);

  PixelCanvas& Canvas() { return canvas_; }
  const PixelCanvas& Canvas() const { return canvas_; }
  // Clears the picture to black.
  void Clear();
  // Shows what was drawn into the canvas.
  void Refresh();

  QSize sizeHint() const override;

 signals:
  void mouseDown(int button, int shift, int x, int y);
  void mouseMove(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint CanvasPoint(const QMouseEvent* event) const;
  // Notes the area that drawing has changed since the last call.
  void TakeCanvasChanges();

  PixelCanvas canvas_;
  QImage image_;
  // In canvas pixels: changed and not yet in the image; changed and not yet
  // handed to update().
  QRect stale_;
  QRect unshown_;
};

// The toolkit's button code of a Qt button (0 for others), and the buttons
// or shift keys held as its bit mask.
int ButtonCode(Qt::MouseButton button);
int ButtonMask(Qt::MouseButtons buttons);
int ShiftMask(Qt::KeyboardModifiers modifiers);

}  // namespace ombrivale
