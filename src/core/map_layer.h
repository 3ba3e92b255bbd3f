#pragma once

#include <array>
#include <cstdint>

namespace ombrivale {

// One layer of a map: a tile-formation number per cell, columns 0-128 and
// rows 0-64 (rows 0-63 are used). Widths are 16, 32, 64 or 128 cells and
// heights 16, 32 or 64.
struct MapLayer {
  static constexpr int kColumns = 129;
  static constexpr int kRows = 65;

  static constexpr bool Contains(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }
  std::uint8_t& at(int x, int y) { return cells[static_cast<std::size_t>(x) * kRows + y]; }
  std::uint8_t at(int x, int y) const { return cells[static_cast<std::size_t>(x) * kRows + y]; }
  // The cell, or 0 outside the array.
  std::uint8_t Get(int x, int y) const { return Contains(x, y) ? at(x, y) : 0; }

  std::array<std::uint8_t, kColumns * kRows> cells{};
};

// The 256 x 256 chunk numbers of a world map, byte 256 y + x = chunk (x, y),
// the order in which the blocks store them.
struct WorldTiles {
  static constexpr int kSide = 256;
  static constexpr bool Contains(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }
  std::uint8_t& at(int x, int y) { return cells[static_cast<std::size_t>(y) * kSide + x]; }
  std::uint8_t at(int x, int y) const { return cells[static_cast<std::size_t>(y) * kSide + x]; }
  std::array<std::uint8_t, kSide * kSide> cells{};
};

}  // namespace ombrivale
