#include "core/tileset_build.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/in_memory_image.h"
#include "core/map_properties.h"
#include "core/tile_test_patterns.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::CornerTile;
using testing::InMemoryImage;
using testing::Planar2bpp;
using testing::Planar4bpp;
using testing::SyntheticImage;

// A small map's worth of tile data: four graphics sets, palette 2, formation
// sets 10 (layer 1) and 11 (layer 2), layer-3 graphics index 5 and animated
// tileset 0.
struct BuildImage {
  BuildImage() {
    const std::int32_t setOffsets[4] = {0x1000, 0x2000, 0x3000, 0x4000};
    for (int k = 0; k < 4; ++k) s.Put24(kGfxSetPointerTable + 3 * (k + 1), static_cast<std::uint32_t>(setOffsets[k]));
    const auto corner = Planar4bpp(CornerTile());
    s.Put(kGfxSetData + 0x1000 + 32 * 1, corner);  // set 1, tile 1
    s.Put(kGfxSetData + 0x3000 + 32 * 1, corner);  // set 3, tile 0x81
    s.Put(0x260240, corner);                       // animated tile 0

    for (int c = 0; c < 256; ++c) s.PutWord(kMapPaletteTable + 256 * 2 + 2 * c, static_cast<std::uint16_t>(c + 1));

    std::vector<std::uint8_t> setA(kTileFormationSetSize, 0), setB(kTileFormationSetSize, 0);
    setA[1] = 1;                      // formation 1, quadrant 0: tile 1 of set 1
    setA[1024 + 1] = 0x04;            // palette 1
    setA[256 * 1 + 2] = 0x80;         // formation 2, quadrant 1: bank 3 tile 0x80 = animated entry 0
    setA[1024 + 256 * 1 + 2] = 0x23;  // bank 3, priority
    setB[256 * 3 + 2] = 0x81;         // formation 2, quadrant 3: set 3 tile 1
    setB[1024 + 256 * 3 + 2] = 0x41;  // bank 1, horizontal flip
    s.Put24(kTileFormationPointerTable + 3 * 10, 0x100);
    s.Put24(kTileFormationPointerTable + 3 * 11, 0x1000);
    s.PutLzssBlock(kTileFormationData + 0x100, setA);
    s.PutLzssBlock(kTileFormationData + 0x1000, setB);

    std::vector<std::uint8_t> layer3(kLayer3GfxBlockSize, 0);
    layer3[1] = 3 << 2;  // 16x16 tile 1 on palette 3
    const auto corner2 = Planar2bpp(CornerTile());
    std::copy(corner2.begin(), corner2.end(), layer3.begin() + 64 + 16 * 4);
    s.Put24(kLayer3GfxPointerTable + 3 * 5, 0x200);
    s.PutLzssBlock(kLayer3GfxData + 0x200, layer3);

    s.PutWord(kAnimatedTileEntries, 0x0040);  // set 0, entry 0, word 0
  }

  TilesetBuildInputs Inputs() const {
    TilesetBuildInputs in;
    in.animatedTileset = 0;
    in.layer3GfxIndex = 5;
    in.tilesets = {1, 2, 3, 4};
    in.palette = 2;
    in.formationSet1 = 10;
    in.formationSet2 = 11;
    in.layer3Enabled = true;
    return in;
  }

  SyntheticImage s;
};

// Pixel of palette entry e as loaded from palette 2 (colour word e + 1).
Pixel Entry(int e) { return Bgr555ToPixel(static_cast<std::uint16_t>(e + 1)); }

TEST(BuildTileset, DecodesAWholeMapFromItsPointers) {
  BuildImage b;
  InMemoryImage opened(b.s);
  auto build = MakeTilesetBuild();
  AnimTilePositions anim{};
  anim[200] = 0x12345;  // from map selection; a build leaves it alone
  BuildTileset(opened.image, b.Inputs(), anim, *build);

  EXPECT_EQ(build->graphicsSetPos, (GraphicsSetOffsets{0x1000, 0x2000, 0x3000, 0x4000}));
  EXPECT_EQ(build->graphicsSet[3], 12);
  EXPECT_EQ(build->formationPosA, 0x100);
  EXPECT_EQ(build->formationPosB, 0x1000);
  EXPECT_EQ(build->layer3GfxPos, kLayer3GfxData + 0x200);
  EXPECT_EQ(anim[0], 0x260240);
  EXPECT_EQ(anim[200], 0x12345);
  EXPECT_EQ(build->palette[128], Entry(128));  // palette 3, loaded with palette 2

  const TilePixelTables& t = build->tables;
  // Layer 1, formation 1: palette 1 at the top-left.
  EXPECT_EQ(t.layer1Tiles16Lo[1][0], Entry(16 + 1));
  EXPECT_EQ(t.layer1Tiles16Lo[1][16], Entry(16 + 3));
  // Layer 1, formation 2: the animated tile in the top-right quadrant, priority table.
  EXPECT_EQ(t.layer1Tiles16Hi[2][8], Entry(1));
  EXPECT_EQ(t.layer1Tiles16Lo[2][8], 0u);
  // Layer 2, formation 2: set 3 in the bottom-right quadrant, mirrored left to right.
  EXPECT_EQ(t.layer2Tiles16Lo[2][16 * 8 + 15], Entry(1));
  EXPECT_EQ(t.layer2Tiles16Lo[2][16 * 8 + 14], Entry(2));
  // Layer 3: 16x16 tile 1 on palette 3 and its mirror image.
  EXPECT_EQ(t.layer3Tiles16[1][0], Entry(12 + 1));
  EXPECT_EQ(t.layer3Tiles16[64 + 1][15], Entry(12 + 1));
}

TEST(BuildTileset, WithoutLayer3TheLayer3TablesKeepAnEarlierBuild) {
  BuildImage b;
  InMemoryImage opened(b.s);
  auto build = MakeTilesetBuild();
  AnimTilePositions anim{};
  BuildTileset(opened.image, b.Inputs(), anim, *build);
  const Pixel before = build->tables.layer3Tiles16[1][0];
  ASSERT_NE(before, 0u);

  TilesetBuildInputs in = b.Inputs();
  in.layer3Enabled = false;
  in.layer3GfxIndex = 0;                  // would point at an empty block
  build->tables.layer3Tiles16[1][0] = 0;  // rebuilt from the kept 8x8 table
  BuildTileset(opened.image, in, anim, *build);
  EXPECT_EQ(build->tables.layer3Tiles16[1][0], before);
}

TEST(BuildTileset, GraphicsSetIndexIsTakenModulo256AfterTimesThree) {
  SyntheticImage s;
  s.Put24(kGfxSetPointerTable + (3 * 86) % 256, 0xABCDEF);
  InMemoryImage opened(s);
  EXPECT_EQ(ReadGraphicsSetOffset(opened.image, 86), 0xABCDEF);
  s.Put24(kTileFormationPointerTable + 3 * 127, 0x123456);
  InMemoryImage opened2(s);
  EXPECT_EQ(ReadTileFormationOffset(opened2.image, 127), 0x123456);  // not truncated
}

}  // namespace
}  // namespace ombrivale
