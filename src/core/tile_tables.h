#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/tile_formats.h"

namespace ombrivale {

// 8x8 pixel table: 1024 entries of 64 pixels (index 8y + x). For layers 1
// and 2 entry 4t + q is quadrant q of formation t, palette and flips applied;
// for layer 3 the 256 tiles in four orientations.
using Tile8Table = std::array<std::array<Pixel, 64>, 1024>;
// 16x16 pixel table: 256 tiles of 256 pixels (index 16y + x).
using Tile16Table = std::array<std::array<Pixel, 256>, 256>;

// The ten pixel tables of a build. Layers 1 and 2 keep quadrants with the
// priority bit (Hi) apart from those without it (Lo). Pixel 0 is transparent.
struct TilePixelTables {
  Tile8Table layer1Tiles8Hi{}, layer1Tiles8Lo{}, layer2Tiles8Hi{}, layer2Tiles8Lo{}, layer3Tiles8{};
  Tile16Table layer1Tiles16Hi{}, layer1Tiles16Lo{}, layer2Tiles16Hi{}, layer2Tiles16Lo{}, layer3Tiles16{};
};

// The tables are large (about 2.6 MB); they live on the heap.
inline std::unique_ptr<TilePixelTables> MakeTilePixelTables() { return std::make_unique<TilePixelTables>(); }

}  // namespace ombrivale
