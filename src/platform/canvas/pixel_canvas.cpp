#include "platform/canvas/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ombrivale {

namespace {
// Rounds a coordinate to an int, keeping huge values inside a safe range so
// that the clipping arithmetic never overflows.
int ToCoordinate(double v) {
  if (!(v == v)) return std::numeric_limits<int>::min() / 4;  // NaN
  const double r = std::nearbyint(v);
  constexpr double kLimit = 1 << 28;
  return static_cast<int>(std::clamp(r, -kLimit, kLimit));
}

// Copies `count` pixels between rows that do not overlap. Tiles are drawn
// as rows of 16 to 128 pixels: copies of a fixed 16 pixels each stay inline
// instead of a library call per row.
void CopyRow(const Pixel* from, Pixel* to, int count) {
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) std::memcpy(to + i, from + i, kBlock * sizeof(Pixel));
  for (; i < count; ++i) to[i] = from[i];
}
}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

PixelArea PixelCanvas::TakeChangedArea() {
  const PixelArea area = changed_;
  changed_ = PixelArea{};
  return area;
}

void PixelCanvas::Changed(int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  if (changed_.Empty()) {
    changed_ = {x0, y0, x1, y1};
  } else {
    changed_ = {std::min(changed_.x0, x0), std::min(changed_.y0, y0), std::max(changed_.x1, x1),
                std::max(changed_.y1, y1)};
  }
}

void PixelCanvas::SetPixel(int x, int y, Pixel value) {
  if (!Contains(x, y)) return;
  pixels_[Index(x, y)] = value;
  Changed(x, y, x + 1, y + 1);
  ++revision_;
}

void PixelCanvas::Fill(Pixel value) {
  std::fill(pixels_.begin(), pixels_.end(), value);
  Changed(0, 0, width_, height_);
  ++revision_;
}

void PixelCanvas::StretchBitmap(std::span<const Pixel> bitmap, int srcWidth, int srcHeight, int x, int y, int width,
                                int height) {
  if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return;
  if (bitmap.size() < static_cast<std::size_t>(srcWidth) * static_cast<std::size_t>(srcHeight)) return;
  const int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
  const int y0 = std::max(y, 0), y1 = std::min(y + height, height_);
  if (x0 >= x1 || y0 >= y1) return;
  // Destination pixel (px, py) shows source pixel
  // ((px - x) srcWidth / width, (py - y) srcHeight / height).
  auto sourceColumn = [&](int px) {
    return static_cast<int>(static_cast<std::int64_t>(px - x) * srcWidth / width);
  };
  auto sourceRow = [&](int py) {
    return static_cast<int>(static_cast<std::int64_t>(py - y) * srcHeight / height);
  };
  const bool whole = width % srcWidth == 0;
  const int factor = width / srcWidth;
  // With a whole number of rows per source row, the source row is counted
  // along instead of divided out for each row.
  const bool wholeRows = height % srcHeight == 0;
  const int rowFactor = height / srcHeight;
  int sy = sourceRow(y0);
  int rowsLeft = wholeRows ? rowFactor - (y0 - y) % rowFactor : 0;
  int previousRow = -1;
  for (int py = y0; py < y1; ++py) {
    if (wholeRows) {
      if (rowsLeft == 0) {
        ++sy;
        rowsLeft = rowFactor;
      }
      --rowsLeft;
    } else {
      sy = sourceRow(py);
    }
    Pixel* out = pixels_.data() + Index(0, py);
    if (sy == previousRow) {
      // The same source row as the line above: copy that line.
      CopyRow(out - width_ + x0, out + x0, x1 - x0);
      continue;
    }
    previousRow = sy;
    const Pixel* row = bitmap.data() + static_cast<std::size_t>(sy) * srcWidth;
    if (whole && factor == 1) {
      CopyRow(row + (x0 - x), out + x0, x1 - x0);
    } else if (whole) {
      // Each source pixel covers `factor` pixels: fill runs.
      int px = x0, sx = sourceColumn(x0);
      int run = factor - (x0 - x) % factor;
      while (px < x1) {
        const int end = std::min(x1, px + run);
        std::fill(out + px, out + end, row[sx]);
        px = end;
        ++sx;
        run = factor;
      }
    } else {
      for (int px = x0; px < x1; ++px) out[px] = row[sourceColumn(px)];
    }
  }
  Changed(x0, y0, x1, y1);
  ++revision_;
}

void PixelCanvas::BlockCopy(const PixelCanvas& source, int sx, int sy, int width, int height, int dx, int dy) {
  if (width <= 0 || height <= 0) return;
  // Only offsets i, j whose source and target both lie inside are copied.
  const std::int64_t i0 = std::max<std::int64_t>({0, -std::int64_t{dx}, -std::int64_t{sx}});
  const std::int64_t i1 = std::min<std::int64_t>({width, std::int64_t{width_} - dx, std::int64_t{source.width_} - sx});
  const std::int64_t j0 = std::max<std::int64_t>({0, -std::int64_t{dy}, -std::int64_t{sy}});
  const std::int64_t j1 =
      std::min<std::int64_t>({height, std::int64_t{height_} - dy, std::int64_t{source.height_} - sy});
  if (i0 < i1 && j0 < j1) {
    const auto count = static_cast<std::size_t>(i1 - i0);
    // Within one canvas the rows are taken in an order that reads every row
    // before it is overwritten, and each row is moved as by memmove, so an
    // overlapping copy behaves like a copy from a snapshot.
    const bool bottomUp = &source == this && dy > sy;
    for (std::int64_t k = j0; k < j1; ++k) {
      const std::int64_t j = bottomUp ? j1 - 1 - (k - j0) : k;
      const Pixel* from = source.pixels_.data() + static_cast<std::size_t>(sy + j) * source.width_ + (sx + i0);
      Pixel* to = pixels_.data() + static_cast<std::size_t>(dy + j) * width_ + (dx + i0);
      std::memmove(to, from, count * sizeof(Pixel));
    }
    Changed(static_cast<int>(dx + i0), static_cast<int>(dy + j0), static_cast<int>(dx + i1),
            static_cast<int>(dy + j1));
  }
  ++revision_;
}

void PixelCanvas::StretchCopy(const PixelCanvas& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                              int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // A copy within one canvas reads the picture as it was before the copy.
  std::vector<Pixel> snapshot;
  if (&source == this) snapshot = pixels_;
  const std::vector<Pixel>& from = &source == this ? snapshot : source.pixels_;
  for (int j = 0; j < dh; ++j) {
    const int ty = dy + j;
    if (ty < 0 || ty >= height_) continue;
    const int fy = sy + static_cast<int>(static_cast<std::int64_t>(j) * sh / dh);
    if (fy < 0 || fy >= source.height_) continue;
    for (int i = 0; i < dw; ++i) {
      const int tx = dx + i;
      if (tx < 0 || tx >= width_) continue;
      const int fx = sx + static_cast<int>(static_cast<std::int64_t>(i) * sw / dw);
      if (fx < 0 || fx >= source.width_) continue;
      pixels_[Index(tx, ty)] = from[static_cast<std::size_t>(fy) * source.width_ + fx];
    }
  }
  // At most the destination rectangle inside the surface.
  const auto inside = [](std::int64_t v, int limit) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit)); };
  Changed(inside(dx, width_), inside(dy, height_), inside(std::int64_t{dx} + dw, width_),
          inside(std::int64_t{dy} + dh, height_));
  ++revision_;
}

void PixelCanvas::DrawLine(double fx0, double fy0, double fx1, double fy1, ToolkitColour colour) {
  const Pixel value = SwapRedBlue(colour & 0xFFFFFFu);
  int x0 = ToCoordinate(fx0), y0 = ToCoordinate(fy0);
  const int x1 = ToCoordinate(fx1), y1 = ToCoordinate(fy1);
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Lines far outside the surface are clipped without walking them.
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width_ && x1 >= width_) ||
      (y0 >= height_ && y1 >= height_)) {
    ++revision_;
    return;
  }
  // The line's bounding box inside the surface (a line of no length draws
  // nothing).
  const PixelArea box{std::max(std::min(x0, x1), 0), std::max(std::min(y0, y1), 0),
                      std::min(std::max(x0, x1) + 1, width_), std::min(std::max(y0, y1) + 1, height_)};
  const bool drawsAny = !(x0 == x1 && y0 == y1);
  if (drawsAny && (x0 == x1 || y0 == y1)) {
    // Along a row or a column, as the grid and the markers draw: the pixels
    // from the first point up to the last, which is left out.
    const bool row = y0 == y1;
    const int first = row ? x0 : y0, last = row ? x1 : y1, step = first < last ? 1 : -1;
    const int low = std::max(step > 0 ? first : last + 1, 0);
    const int high = std::min(step > 0 ? last - 1 : first, (row ? width_ : height_) - 1);
    for (int k = low; k <= high; ++k) pixels_[row ? Index(k, y0) : Index(x0, k)] = value;
    Changed(box.x0, box.y0, box.x1, box.y1);
    ++revision_;
    return;
  }
  int err = dx + dy;
  while (!(x0 == x1 && y0 == y1)) {
    if (Contains(x0, y0)) pixels_[Index(x0, y0)] = value;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  if (drawsAny) Changed(box.x0, box.y0, box.x1, box.y1);
  ++revision_;
}

}  // namespace ombrivale
