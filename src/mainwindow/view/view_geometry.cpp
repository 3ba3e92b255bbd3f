/*
 * Turns a zoom factor and the texts of number fields into bounded integers, with a fallback for
 * every input that is out of range or unreadable.
 */
#include "mainwindow/view/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/hex_text.h"

namespace ombrivale {

ViewGeometry ViewGeometryForZoom(float zoom) {
  constexpr int kFewestCells = 4, kMostCells = 32;
  const float cells = zoom * 16.0f;
  // A NaN fails both comparisons and ends at the fewest cells.
  const int n = !(cells >= kFewestCells) ? kFewestCells
                : !(cells <= kMostCells) ? kMostCells
                                          : static_cast<int>(std::lround(cells));
  // Zoom 0.5 gives n = 8 and cells of 64 pixels; n is 4 to 32 here, so the divisor is never 0.
  return ViewGeometry{kMapViewPixels / n, n};
}

int LayerSizeValue(const std::string& text) {
  std::int32_t value = 0;
  if (!ParseDecimal(text, value)) return 0;
  return std::clamp<std::int32_t>(value, 0, 255);
}

std::uint8_t SelectedTileValue(const std::string& text) {
  std::int32_t value = 0;
  if (!ParseDecimal(text, value) || value < 0 || value > 255) return 0;
  return static_cast<std::uint8_t>(value);
}

}  // namespace ombrivale
