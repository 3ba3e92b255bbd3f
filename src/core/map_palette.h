#pragma once

#include <array>
#include <cstdint>

#include "core/image_file.h"
#include "core/tile_formats.h"

namespace ombrivale {

constexpr ImagePosition kMapPaletteTable = 0x2DC680;
constexpr int kMapPaletteBytes = 256;  // 128 colours per palette number

// The map palette as pixels: entries 0-255 are loaded (128-255 are the
// palette numbered one higher); the rest of the array stays 0.
using MapPalette = std::array<Pixel, 769>;

// Loads the 256 colours from palette `paletteNumber` on, at 0x2DC680 + 256n.
void LoadMapPalette(const ImageFile& image, std::int32_t paletteNumber, MapPalette& palette);

}  // namespace ombrivale
