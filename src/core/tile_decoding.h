#pragma once

#include <array>
#include <cstdint>

#include "core/animated_tiles.h"
#include "core/image_file.h"
#include "core/layer3_graphics.h"
#include "core/map_palette.h"
#include "core/tile_tables.h"

namespace ombrivale {

// A decoded TileFormationSet: four runs of 256 tile bytes (one per quadrant
// q: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right), then four runs
// of 256 attribute bytes. Element 2048 is the extra byte a build copies along.
constexpr int kTileFormationSetSize = 2048;
using FormationBuffer = std::array<std::uint8_t, 2049>;

// One set split by quadrant entry 4t + q (entries 0-1023 used).
struct TileFormations {
  std::array<std::uint8_t, 1025> tiles{};
  std::array<std::uint8_t, 1025> attrs{};
};

// Offsets within GfxSetData of the four graphics sets ("Tilesets" 1-4).
using GraphicsSetOffsets = std::array<std::int32_t, 4>;

// TileAttributeByte fields.
constexpr int AttributeBank(std::uint8_t a) { return a & 0x03; }
constexpr int AttributePalette(std::uint8_t a) { return (a >> 2) & 0x07; }
constexpr bool AttributePriority(std::uint8_t a) { return (a & 0x20) != 0; }
constexpr bool AttributeHorizontalFlip(std::uint8_t a) { return (a & 0x40) != 0; }
constexpr bool AttributeVerticalFlip(std::uint8_t a) { return (a & 0x80) != 0; }

// Where the 32 graphics bytes of a quadrant lie: bank 0 in set 1, bank 1 in
// set 2 (tile bytes 0-127) or set 3 (128-255), bank 2 in set 4 (0-127) or the
// animated-tile entry b - 128, bank 3 at the animated-tile entry (b + 128) mod 256.
std::int64_t TileGraphicsPosition(std::uint8_t attribute, std::uint8_t tileByte, const GraphicsSetOffsets& sets,
                                  const AnimTilePositions& animTilePos);

// Splits the two planar sets into quadrant entries.
void SplitTileFormations(const FormationBuffer& setA, const FormationBuffer& setB, TileFormations& formationsA,
                         TileFormations& formationsB);

// Decodes every quadrant of set A (layer 1) or set B (layer 2) into the
// layer's priority (Hi) or normal (Lo) 8x8 table, palette and flips applied;
// the quadrant's entry in the other table is all 0.
void DecodeLayer1Tiles(const ImageFile& image, const TileFormations& formationsA, const GraphicsSetOffsets& sets,
                       const AnimTilePositions& animTilePos, const MapPalette& palette, TilePixelTables& tables);
void DecodeLayer2Tiles(const ImageFile& image, const TileFormations& formationsB, const GraphicsSetOffsets& sets,
                       const AnimTilePositions& animTilePos, const MapPalette& palette, TilePixelTables& tables);

// Decodes the 256 layer-3 8x8 tiles in four orientations; tiles 0-3 are never
// stored, so layer-3 16x16 tiles 0, 64, 128 and 192 stay transparent.
void DecodeLayer3Tiles(const Layer3Graphics& graphics, const MapPalette& palette, TilePixelTables& tables);

// Assembles the five 16x16 tables from entries 4T to 4T + 3 of the 8x8 tables.
void BuildTile16Tables(TilePixelTables& tables);

}  // namespace ombrivale
