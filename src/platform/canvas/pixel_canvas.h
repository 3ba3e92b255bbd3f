#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/tile_formats.h"

namespace ombrivale {

// A rectangle of a canvas: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct PixelArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// A drawing surface of our own in place of the toolkit's picture boxes,
// device contexts and bitmaps: 32-bit pixels 0x00RRGGBB, black when created.
// It knows no transparency: a pixel value 0 is black. Every operation clips
// to the surface, so nothing is ever written outside it.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Pixel PixelAt(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : 0; }
  void SetPixel(int x, int y, Pixel value);
  void Fill(Pixel value);
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  // Increases with every change, so a widget knows when to repaint.
  std::uint64_t Revision() const { return revision_; }
  // A rectangle holding every pixel that drawing operations have covered
  // since the last call: the smallest one around their own rectangles
  // inside the surface (a line's is the box of its ends), empty if none. A
  // widget so shows only what changed; the call starts the next rectangle.
  PixelArea TakeChangedArea();

  // A top-down 32-bit bitmap of srcWidth x srcHeight pixels stretched onto
  // the rectangle (x, y, width, height) with nearest-pixel scaling.
  void StretchBitmap(std::span<const Pixel> bitmap, int srcWidth, int srcHeight, int x, int y, int width,
                     int height);
  // Block copy of width x height pixels from `source` at (sx, sy) to (dx, dy).
  // Pixels whose source lies outside `source` are left as they were. The
  // source may be this canvas.
  void BlockCopy(const PixelCanvas& source, int sx, int sy, int width, int height, int dx, int dy);
  // Stretched copy from a rectangle of `source` to one of this canvas,
  // nearest pixel. The source may be this canvas.
  void StretchCopy(const PixelCanvas& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
  // A one-pixel line in a toolkit colour (0x00BBGGRR) from (x0, y0) towards
  // (x1, y1); as the toolkit draws lines, the last point is not drawn.
  // Coordinates are rounded to the nearest pixel; a line of no length draws
  // nothing.
  void DrawLine(double x0, double y0, double x1, double y1, ToolkitColour colour);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  // Notes a drawing operation that has covered the columns x0 to x1 - 1 of
  // rows y0 to y1 - 1 (inside the surface).
  void Changed(int x0, int y0, int x1, int y1);

  int width_;
  int height_;
  std::vector<Pixel> pixels_;
  std::uint64_t revision_ = 0;
  PixelArea changed_;
};

}  // namespace ombrivale
