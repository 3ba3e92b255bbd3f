#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ombrivale {

// 32-bit pixel 0x00RRGGBB of the map and sprite views; 0 is transparent.
using Pixel = std::uint32_t;
// Toolkit colour 0x00BBGGRR (lines, markers, the world-map chunk sheet).
using ToolkitColour = std::uint32_t;

// A cartridge colour (red bits 0-4, green 5-9, blue 10-14, bit 15 ignored)
// with each component multiplied by 8.
constexpr Pixel Bgr555ToPixel(std::uint16_t word) {
  const Pixel red = (word & 0x1Fu) * 8u;
  const Pixel green = ((word >> 5) & 0x1Fu) * 8u;
  const Pixel blue = ((word >> 10) & 0x1Fu) * 8u;
  return (red << 16) | (green << 8) | blue;
}
// 0x00BBGGRR <-> 0x00RRGGBB (the same swap both ways).
constexpr std::uint32_t SwapRedBlue(std::uint32_t colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr ToolkitColour Bgr555ToToolkitColour(std::uint16_t word) { return SwapRedBlue(Bgr555ToPixel(word)); }

// Colour indexes of an 8x8 tile, index 8y + x.
using TileIndexes = std::array<std::uint8_t, 64>;

// PlanarTile4bpp: row y in bytes 2y, 2y+1, 16+2y, 17+2y (planes 0-3);
// pixel x is bit 7-x of each.
TileIndexes DecodePlanarTile4bpp(std::span<const std::uint8_t, 32> bytes);
// PlanarTile2bpp: row y in bytes 2y, 2y+1.
TileIndexes DecodePlanarTile2bpp(std::span<const std::uint8_t, 16> bytes);
// PackedTile4bpp: byte 4r+j holds pixel 2j (low nibble) and 2j+1 (high).
TileIndexes DecodePackedTile4bpp(std::span<const std::uint8_t, 32> bytes);

}  // namespace ombrivale
