#pragma once

#include <array>
#include <cstdint>

#include "core/image_file.h"
#include "core/lzss.h"

namespace ombrivale {

// Decoded size of a layer-3 graphics block: 64 attribute bytes, then the 256
// PlanarTile2bpp of 16 bytes each.
constexpr int kLayer3GfxBlockSize = 4160;
constexpr int kLayer3TileCount16 = 64;

struct Layer3Graphics {
  // The block in elements 0-4159; the rest stays 0.
  std::array<std::uint8_t, 8193> buffer{};
  // Palette byte of each 16x16 layer-3 tile (bits 2-3).
  std::array<std::uint8_t, kLayer3TileCount16> tileAttrs{};
};

// Decodes the LzssBlock at `position` into `decomp` and copies the block into
// `graphics`; a block that decodes short leaves zeros behind it.
void LoadLayer3Graphics(const ImageFile& image, ImagePosition position, DecompBuffer& decomp, Layer3Graphics& graphics);

}  // namespace ombrivale
