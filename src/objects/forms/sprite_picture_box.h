#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// The picture box of the sprite preview: a canvas of its designed size shown
// pixel for pixel from its top left corner, no smoothing. Its height may be
// set smaller than designed; it then shows the canvas's top rows.
class SpritePictureBox : public QWidget {
  Q_OBJECT

 public:
  SpritePictureBox(int width, int height, QWidget* parent = nullptr);

  PixelCanvas& Canvas() { return canvas_; }
  const PixelCanvas& Canvas() const { return canvas_; }
  // The colour the box shows where no picture is drawn.
  Pixel BackColour() const { return backColour_; }
  // Removes the picture: the box shows its back colour only.
  void ClearPicture();
  // Sets the box's height in pixels; its width stays as designed.
  void SetHeightPixels(int height);
  // Shows what was drawn into the canvas.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PixelCanvas canvas_;
  Pixel backColour_;
  QImage image_;
  std::uint64_t imageRevision_ = ~std::uint64_t{0};
};

}  // namespace ombrivale
