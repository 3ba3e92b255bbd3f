/*
 * Runs a full tileset decode from property numbers to 16x16 tables, filling a TilesetBuild that
 * the caller keeps. The order follows the data: positions, palette and split formations must exist
 * before the layer decoders read them, and the 16x16 tables come last. Both formation sets and
 * layer 3 share one decompression buffer, so each formation set is copied out before the buffer is
 * used again.
 */
#include "core/tileset_build.h"

#include <algorithm>

#include "core/map_properties.h"
#include "core/wide_position.h"

namespace ombrivale {

namespace {

std::uint8_t GraphicsSetByte(std::int32_t tilesetValue) {
  // The product wraps at 256: value 100 gives 300 - 256 = 44. Going through unsigned keeps
  // negative or huge values free of signed overflow.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(tilesetValue) * 3u);
}

void DecodeFormationSet(const ImageFile& image, std::int32_t offset, DecompBuffer& decomp, FormationBuffer& out) {
  DecompressBlock(image, kTileFormationData + offset, decomp);
  std::copy_n(decomp.begin(), out.size(), out.begin());
}

}  // namespace

std::int32_t ReadGraphicsSetOffset(const ImageFile& image, std::int32_t tilesetValue) {
  return ReadPointer24Wide(image, std::int64_t{kGfxSetPointerTable} + GraphicsSetByte(tilesetValue));
}

std::int32_t ReadTileFormationOffset(const ImageFile& image, std::int32_t formationSet) {
  // The index is not cut to a byte here, and the 64-bit product cannot overflow for any 32-bit set
  // number.
  return ReadPointer24Wide(image, std::int64_t{kTileFormationPointerTable} + 3 * std::int64_t{formationSet});
}

void BuildTileset(const ImageFile& image, const TilesetBuildInputs& inputs, AnimTilePositions& animTilePos,
                  TilesetBuild& build) {
  LoadAnimatedTilePositions(image, inputs.animatedTileset, inputs.layer3GfxIndex, animTilePos, build.layer3GfxPos);
  for (std::size_t k = 0; k < 4; ++k) {
    build.graphicsSet[k] = GraphicsSetByte(inputs.tilesets[k]);
    build.graphicsSetPos[k] = ReadGraphicsSetOffset(image, inputs.tilesets[k]);
  }
  LoadMapPalette(image, inputs.palette, build.palette);

  build.formationPosB = ReadTileFormationOffset(image, inputs.formationSet2);
  build.formationPosA = ReadTileFormationOffset(image, inputs.formationSet1);
  DecodeFormationSet(image, build.formationPosA, build.decomp, build.formationBufA);
  DecodeFormationSet(image, build.formationPosB, build.decomp, build.formationBufB);
  SplitTileFormations(build.formationBufA, build.formationBufB, build.formationsA, build.formationsB);

  DecodeLayer2Tiles(image, build.formationsB, build.graphicsSetPos, animTilePos, build.palette, build.tables);
  DecodeLayer1Tiles(image, build.formationsA, build.graphicsSetPos, animTilePos, build.palette, build.tables);
  if (inputs.layer3Enabled) {
    LoadLayer3Graphics(image, build.layer3GfxPos, build.decomp, build.layer3);
    DecodeLayer3Tiles(build.layer3, build.palette, build.tables);
  }
  // Runs even with layer 3 disabled; its 16x16 table is then rebuilt from the 8x8 pixels still
  // held.
  BuildTile16Tables(build.tables);
}

}  // namespace ombrivale
