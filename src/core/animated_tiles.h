#pragma once

#include <array>
#include <cstdint>

#include "core/image_file.h"

namespace ombrivale {

constexpr ImagePosition kAnimatedTilesetTable = 0x93D5;
constexpr ImagePosition kAnimatedTileEntries = 0x9401;
constexpr int kAnimatedTileEntrySize = 10;
constexpr ImagePosition kAnimatedTileGraphics = 0x260200;
// Base of the positions built from words 1 to 3 of an entry.
constexpr ImagePosition kAnimatedTileFrameBase = 0x624FF;
constexpr ImagePosition kLayer3GfxPointerTable = 0x26CF60;
constexpr ImagePosition kLayer3GfxData = 0x268980;

// The animated-tile position table: entries 0-255, each the position of one
// PlanarTile4bpp (element 256 is never used).
using AnimTilePositions = std::array<std::int32_t, 257>;

// Position of entry k (0-15) of animated tileset `animatedTileset`: the set's
// signed offset word, read at 0x93D5 + 2a, from 0x9401, plus 10k.
std::int64_t AnimatedTileEntryPosition(const ImageFile& image, std::int64_t animatedTileset, int k);

// Build step: refills entries 0-63 from the animated tileset number (the
// "Animated Tileset" field) and sets the layer-3 graphics position from the
// layer-3 graphics index (the layer-3 "Tile Formations" field). Entries 64-255
// keep their values.
void LoadAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, std::int32_t layer3GfxIndex,
                               AnimTilePositions& table, std::int32_t& layer3GfxPos);

// Map-selection step: fills all 256 entries from the record's animated tileset.
void FillAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, AnimTilePositions& table);

}  // namespace ombrivale
