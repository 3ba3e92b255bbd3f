/*
 * Unpacks 8x8 tiles from planar or packed bytes into one colour index per pixel, without applying
 * a palette. The spans have fixed lengths, so the loops need no bounds checks.
 */
#include "core/tile_formats.h"

namespace ombrivale {

TileIndexes DecodePlanarTile4bpp(std::span<const std::uint8_t, 32> bytes) {
  TileIndexes out{};
  for (int y = 0; y < 8; ++y) {
    const unsigned p0 = bytes[2 * y], p1 = bytes[2 * y + 1], p2 = bytes[16 + 2 * y], p3 = bytes[17 + 2 * y];
    for (int x = 0; x < 8; ++x) {
      const int bit = 7 - x;
      // With only bit 7 set in p0 and p2, and p1 and p3 zero, pixel 0 gets index 1 + 4 = 5.
      out[8 * y + x] = static_cast<std::uint8_t>(((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                                                 (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3));
    }
  }
  return out;
}

TileIndexes DecodePlanarTile2bpp(std::span<const std::uint8_t, 16> bytes) {
  TileIndexes out{};
  for (int y = 0; y < 8; ++y) {
    const unsigned p0 = bytes[2 * y], p1 = bytes[2 * y + 1];
    for (int x = 0; x < 8; ++x) {
      const int bit = 7 - x;
      out[8 * y + x] = static_cast<std::uint8_t>(((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1));
    }
  }
  return out;
}

TileIndexes DecodePackedTile4bpp(std::span<const std::uint8_t, 32> bytes) {
  TileIndexes out{};
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 4; ++j) {
      const std::uint8_t b = bytes[4 * r + j];
      // The low nibble is the left pixel: 0x3A gives 10, then 3.
      out[8 * r + 2 * j] = b & 0x0F;
      out[8 * r + 2 * j + 1] = static_cast<std::uint8_t>(b >> 4);
    }
  return out;
}

}  // namespace ombrivale
