#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/animated_tiles.h"
#include "core/image_file.h"
#include "core/layer3_graphics.h"
#include "core/lzss.h"
#include "core/map_palette.h"
#include "core/tile_decoding.h"
#include "core/tile_tables.h"

namespace ombrivale {

// The numbers a build takes from the property fields (the caller has checked
// that the fields hold numbers).
struct TilesetBuildInputs {
  std::int32_t animatedTileset = 0;        // "Animated Tileset" (Text18)
  std::int32_t layer3GfxIndex = 0;         // layer-3 "Tile Formations" (Text23)
  std::array<std::int32_t, 4> tilesets{};  // "Tilesets" 1-4 (Text8-Text11)
  std::int32_t palette = 0;                // "Palette" (Text13)
  std::int32_t formationSet1 = 0;          // layer-1 "Tile Formations" (Text6)
  std::int32_t formationSet2 = 0;          // layer-2 "Tile Formations" (Text7)
  bool layer3Enabled = true;               // from map selection
};

// Everything a build fills, kept from one build to the next: when layer 3 is
// not enabled its 8x8 table keeps what an earlier build left there.
struct TilesetBuild {
  std::int32_t layer3GfxPos = 0;
  std::array<std::uint8_t, 4> graphicsSet{};  // 3 x each "Tilesets" value, kept in a byte
  GraphicsSetOffsets graphicsSetPos{};
  std::int32_t formationPosA = 0, formationPosB = 0;
  MapPalette palette{};
  FormationBuffer formationBufA{}, formationBufB{};
  TileFormations formationsA{}, formationsB{};
  Layer3Graphics layer3{};
  DecompBuffer decomp{};
  TilePixelTables tables{};
};

// A build is several megabytes; it lives on the heap.
inline std::unique_ptr<TilesetBuild> MakeTilesetBuild() { return std::make_unique<TilesetBuild>(); }

// The graphics-set offset named by a "Tilesets" value: the pointer at
// 0x1FDC00 + (3 x value mod 256).
std::int32_t ReadGraphicsSetOffset(const ImageFile& image, std::int32_t tilesetValue);
// The TileFormationPointerTable entry of a formation set (0x1FBC00 + 3 x value).
std::int32_t ReadTileFormationOffset(const ImageFile& image, std::int32_t formationSet);

// One whole Build Tileset decode: animated tiles (entries 0-63) and the
// layer-3 graphics position, the four graphics-set offsets, the palette, set A
// and set B from their pointers, the split, layer 2, layer 1, layer 3 when
// enabled, and all five 16x16 tables. `animTilePos` is the table that map
// selection filled; entries 64-255 are read, not changed.
void BuildTileset(const ImageFile& image, const TilesetBuildInputs& inputs, AnimTilePositions& animTilePos,
                  TilesetBuild& build);

}  // namespace ombrivale
