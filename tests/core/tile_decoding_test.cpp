/*
 * Checks how tile graphics turn into pixel tables, from finding a tile's bytes to joining 8x8
 * quadrants into 16x16 tiles. The decoding tests place a small asymmetric tile in a synthetic
 * image or layer-3 buffer and look for its lit pixels where a flip or quadrant swap must move
 * them. BuildTile16Tables reads the 8x8 tables a decoder has filled, so it runs after the decoder.
 * Those tables are indexed by 4 times the formation or tile number plus the quadrant.
 */
#include "core/tile_decoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/in_memory_image.h"
#include "core/map_properties.h"
#include "core/tile_test_patterns.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::InMemoryImage;
using testing::SyntheticImage;

// Entry i is 0x010000 * (i + 1), so entry 17 is 0x120000. No entry is 0 and no two are equal: a
// pixel tells which entry it came from, and 0 can only mean transparent.
MapPalette Ramp() {
  MapPalette palette{};
  for (std::size_t i = 0; i < 256; ++i) palette[i] = 0x010000u * static_cast<Pixel>(i + 1);
  return palette;
}

TEST(TileGraphicsPosition, BankMapping) {
  const GraphicsSetOffsets sets = {0x100, 0x2000, 0x30000, 0x40000};
  AnimTilePositions anim{};
  for (std::size_t i = 0; i < 256; ++i) anim[i] = 0x500000 + 0x100 * static_cast<std::int32_t>(i);
  struct Case {
    std::uint8_t attribute, tile;
    std::int64_t position;
  };
  // Bits 0-1 of the attribute choose the bank, and a tile takes 32 bytes. Tile 0x90 of bank 1
  // loses 128 and becomes tile 0x10 of set 3, at 0x1FDD00 + 0x30000 + 0x200.
  const Case cases[] = {
      {0x00, 0x05, 0x1FDD00 + 0x100 + 0xA0},         // bank 0: set 1
      {0xFC, 0x05, 0x1FDD00 + 0x100 + 0xA0},         // palette, priority and flips do not move it
      {0x01, 0x10, 0x1FDD00 + 0x2000 + 32 * 0x10},   // bank 1, 0-127: set 2
      {0x01, 0x90, 0x1FDD00 + 0x30000 + 32 * 0x10},  // bank 1, 128-255: set 3
      {0x02, 0x7F, 0x1FDD00 + 0x40000 + 32 * 0x7F},  // bank 2, 0-127: set 4
      {0x02, 0x80, 0x500000},                        // bank 2, 128-255: entry b - 128
      {0x02, 0xFF, 0x500000 + 0x100 * 127},
      {0x03, 0x80, 0x500000},  // bank 3: entry (b + 128) mod 256
      {0x03, 0x00, 0x500000 + 0x100 * 128},
      {0x03, 0x7F, 0x500000 + 0x100 * 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TileGraphicsPosition(c.attribute, c.tile, sets, anim), c.position)
        << "attribute " << int{c.attribute} << " tile " << int{c.tile};
}

// The buffer holds four runs of 256 tile bytes, one per quadrant, then four runs of attributes
// from byte 1024. Byte 519 (quadrant 2, formation 7) therefore lands in tiles[30], and byte 2047
// in attrs[1023].
TEST(SplitTileFormations, PlanarRunsBecomeQuadrantEntries) {
  FormationBuffer a{}, b{};
  a[256 * 2 + 7] = 0x42;           // tile byte of quadrant 2 of formation 7
  a[1024 + 256 * 3 + 255] = 0xE1;  // attribute of quadrant 3 of formation 255
  b[0] = 9;
  TileFormations fa, fb;
  SplitTileFormations(a, b, fa, fb);
  EXPECT_EQ(fa.tiles[4 * 7 + 2], 0x42);
  EXPECT_EQ(fa.attrs[4 * 255 + 3], 0xE1);
  EXPECT_EQ(fb.tiles[0], 9);
  EXPECT_EQ(fb.tiles[1], 0);
}

// One formation set whose formation 0 quadrant 0 has the given attribute and
// takes its graphics from set 1 tile 0, which holds the corner tile.
struct OneQuadrant {
  // The tests that use this pass set offsets of 0, which puts set 1 tile 0 at kGfxSetData itself.
  explicit OneQuadrant(std::uint8_t attribute) {
    formations.attrs[0] = attribute;
    const auto corner = testing::Planar4bpp(testing::CornerTile());
    s.Put(kGfxSetData, corner);
  }
  SyntheticImage s;
  TileFormations formations;
};

TEST(DecodeLayer1Tiles, FlipsPriorityAndPalette) {
  struct Case {
    std::uint8_t attribute;
    bool priority;
    int at1, at2, at3;  // where the pixels of indexes 1, 2, 3 land
  };
  // Bit 6 mirrors x and bit 7 mirrors y: pixel 8, at (0,1), goes to 15, to 48, or to 55 with both.
  // Bit 5 picks the priority table and bits 2-4 the palette, so 0x3C reads from entry 112 on.
  const Case cases[] = {
      {0x00, false, 0, 1, 8},    {0x40, false, 7, 6, 15},  {0x80, false, 56, 57, 48},
      {0xC0, false, 63, 62, 55}, {0xE0, true, 63, 62, 55}, {0x3C, true, 0, 1, 8},  // priority, palette 7
  };
  const MapPalette palette = Ramp();
  for (const auto& c : cases) {
    OneQuadrant q(c.attribute);
    InMemoryImage opened(q.s);
    auto tables = MakeTilePixelTables();
    // Both tables start with junk, so the test fails if decoding writes just the lit pixels or
    // skips the table that is not used.
    tables->layer1Tiles8Lo[0].fill(0xDEAD);
    tables->layer1Tiles8Hi[0].fill(0xDEAD);
    DecodeLayer1Tiles(opened.image, q.formations, {0, 0, 0, 0}, AnimTilePositions{}, palette, *tables);
    const auto& used = c.priority ? tables->layer1Tiles8Hi[0] : tables->layer1Tiles8Lo[0];
    const auto& other = c.priority ? tables->layer1Tiles8Lo[0] : tables->layer1Tiles8Hi[0];
    const std::size_t base = 16 * static_cast<std::size_t>(AttributePalette(c.attribute));
    EXPECT_EQ(used[static_cast<std::size_t>(c.at1)], palette[base + 1]) << int{c.attribute};
    EXPECT_EQ(used[static_cast<std::size_t>(c.at2)], palette[base + 2]) << int{c.attribute};
    EXPECT_EQ(used[static_cast<std::size_t>(c.at3)], palette[base + 3]) << int{c.attribute};
    int lit = 0;
    for (Pixel p : used) lit += p != 0;
    EXPECT_EQ(lit, 3) << int{c.attribute};
    for (Pixel p : other) EXPECT_EQ(p, 0u) << int{c.attribute};
  }
}

TEST(DecodeLayer2Tiles, ColourIndexZeroAndBlackAreTransparent) {
  OneQuadrant q(0x04);  // palette 1
  InMemoryImage opened(q.s);
  MapPalette palette = Ramp();
  palette[0] = 0xFFFFFF;  // colour index 0 is transparent whatever the palette says
  palette[16] = 0xFFFFFF;
  palette[17] = 0;  // a black colour converts to 0 too
  auto tables = MakeTilePixelTables();
  DecodeLayer2Tiles(opened.image, q.formations, {0, 0, 0, 0}, AnimTilePositions{}, palette, *tables);
  const auto& entry = tables->layer2Tiles8Lo[0];
  // Pixel 0 has index 1 and meets the black entry 17, pixel 1 has index 2 and takes entry 18, and
  // pixel 2 has index 0, which gives 0 although entry 16 is white.
  EXPECT_EQ(entry[0], 0u);
  EXPECT_EQ(entry[1], palette[18]);
  EXPECT_EQ(entry[2], 0u);
  for (const auto& e : tables->layer1Tiles8Lo) EXPECT_EQ(e[1], 0u);  // layer 1 untouched
}

TEST(DecodeLayer1Tiles, AnimatedEntriesAreReadWherePositionsPoint) {
  SyntheticImage s;
  s.Put(0x123456, testing::Planar4bpp(testing::CornerTile()));
  InMemoryImage opened(s);
  TileFormations f;
  f.attrs[5] = 0x03;  // bank 3, tile byte 0: entry 128
  f.tiles[5] = 0x00;
  f.attrs[6] = 0x02;  // bank 2, tile byte 0x80: entry 0
  f.tiles[6] = 0x80;
  AnimTilePositions anim{};
  // These positions are used as they stand, with no kGfxSetData or set offset added. Both point at
  // one tile, so formation entries 5 and 6 must decode alike.
  anim[128] = 0x123456;
  anim[0] = 0x123456;
  auto tables = MakeTilePixelTables();
  DecodeLayer1Tiles(opened.image, f, {0, 0, 0, 0}, anim, Ramp(), *tables);
  EXPECT_EQ(tables->layer1Tiles8Lo[5][8], Ramp()[3]);
  EXPECT_EQ(tables->layer1Tiles8Lo[6][8], Ramp()[3]);
  EXPECT_EQ(tables->layer1Tiles8Lo[4][8], 0u);
}

// Quadrant q moves by 8 * (q mod 2) columns and 8 * (q / 2) rows. Pixel (3,2) of quadrant 3 ends
// up at (11,10), index 16 * 10 + 11.
TEST(BuildTile16Tables, QuadrantsGoTopLeftTopRightBottomLeftBottomRight) {
  auto tables = MakeTilePixelTables();
  const std::size_t t = 9;
  for (std::size_t q = 0; q < 4; ++q) {
    tables->layer1Tiles8Hi[4 * t + q][8 * 2 + 3] = 100 + q;
    tables->layer2Tiles8Lo[4 * t + q][63] = 200 + q;
  }
  tables->layer3Tiles8[4 * 255 + 3][0] = 7;
  BuildTile16Tables(*tables);
  const auto& hi = tables->layer1Tiles16Hi[t];
  EXPECT_EQ(hi[16 * 2 + 3], 100u);
  EXPECT_EQ(hi[16 * 2 + 11], 101u);
  EXPECT_EQ(hi[16 * 10 + 3], 102u);
  EXPECT_EQ(hi[16 * 10 + 11], 103u);
  EXPECT_EQ(tables->layer2Tiles16Lo[t][16 * 7 + 7], 200u);
  EXPECT_EQ(tables->layer2Tiles16Lo[t][255], 203u);
  EXPECT_EQ(tables->layer3Tiles16[255][16 * 8 + 8], 7u);
  EXPECT_EQ(tables->layer1Tiles16Lo[t][16 * 2 + 3], 0u);
}

// Layer-3 graphics whose 8x8 tile t holds the corner tile, with 16x16 tile
// T = t / 4 on palette `palette`.
Layer3Graphics Layer3With(std::initializer_list<int> tiles, int palette) {
  Layer3Graphics g;
  const auto corner = testing::Planar2bpp(testing::CornerTile());
  for (int t : tiles) {
    // The tiles follow 64 attribute bytes, so tile 252 starts at 64 + 16 * 252 = 4096.
    std::copy(corner.begin(), corner.end(), g.buffer.begin() + 64 + 16 * t);
    g.tileAttrs[static_cast<std::size_t>(t / 4)] = static_cast<std::uint8_t>(palette << 2);
  }
  return g;
}

TEST(DecodeLayer3Tiles, FourOrientationsWithQuadrantsSwapped) {
  const MapPalette palette = Ramp();
  const Layer3Graphics g = Layer3With({4 * 5 + 1}, 2);  // top-right quadrant of 16x16 tile 5
  auto tables = MakeTilePixelTables();
  // Entry 999 lies in the part mirrored both ways (768 and up), for a tile that was given no
  // graphics.
  tables->layer3Tiles8[999].fill(0xDEAD);
  DecodeLayer3Tiles(g, palette, *tables);
  // Each run of 256 entries holds one orientation. Mirroring left to right also exchanges left and
  // right quadrants (t ^ 1), and top to bottom the upper and lower ones (t ^ 2), so tile 21
  // reappears at 276, 535 and 790.
  const std::size_t t = 21;
  EXPECT_EQ(tables->layer3Tiles8[t][0], palette[8 + 1]);  // palette 2: entry 4p + i
  EXPECT_EQ(tables->layer3Tiles8[t][8], palette[8 + 3]);
  EXPECT_EQ(tables->layer3Tiles8[(t ^ 1) + 256][7], palette[9]);
  EXPECT_EQ(tables->layer3Tiles8[(t ^ 2) + 512][56], palette[9]);
  EXPECT_EQ(tables->layer3Tiles8[(t ^ 3) + 768][63], palette[9]);
  EXPECT_EQ(tables->layer3Tiles8[999][0], 0u);  // cleared first

  BuildTile16Tables(*tables);
  // 16x16 tile 64 + 5 is tile 5 mirrored left to right: its top-left quadrant
  // is the mirrored top-right one.
  EXPECT_EQ(tables->layer3Tiles16[5][8], palette[9]);
  EXPECT_EQ(tables->layer3Tiles16[64 + 5][7], palette[9]);
  EXPECT_EQ(tables->layer3Tiles16[64 + 5][6], palette[10]);
  EXPECT_EQ(tables->layer3Tiles16[128 + 5][16 * 15 + 8], palette[9]);
  EXPECT_EQ(tables->layer3Tiles16[192 + 5][16 * 15 + 7], palette[9]);
}

TEST(DecodeLayer3Tiles, Tile0IsAlwaysTransparentAndTile63ComesFromTheEndOfTheBlock) {
  const MapPalette palette = Ramp();
  // All four quadrants of tiles 0 and 63 get graphics, so tile 0 comes out blank because of its
  // number and not for want of data.
  Layer3Graphics g = Layer3With({0, 1, 2, 3, 252, 253, 254, 255}, 1);
  auto tables = MakeTilePixelTables();
  DecodeLayer3Tiles(g, palette, *tables);
  BuildTile16Tables(*tables);
  for (std::size_t T : {0u, 64u, 128u, 192u})
    for (Pixel p : tables->layer3Tiles16[T]) EXPECT_EQ(p, 0u) << T;
  EXPECT_EQ(tables->layer3Tiles16[63][0], palette[4 + 1]);
  EXPECT_EQ(tables->layer3Tiles16[63][16 * 8 + 8 + 1], palette[4 + 2]);

  // Block bytes 4096-4159 are tiles 252-255, the four quadrants of tile 63.
  Layer3Graphics last;
  last.buffer[4096] = 0x80;  // tile 252, row 0 plane 0: pixel 0
  last.buffer[4159] = 0x01;  // tile 255, row 7 plane 1: pixel 7
  // The tables are used a second time: pixel 0 of tile 252 held entry 5 and must now hold entry 1.
  DecodeLayer3Tiles(last, palette, *tables);
  EXPECT_EQ(tables->layer3Tiles8[252][0], palette[1]);
  EXPECT_EQ(tables->layer3Tiles8[255][63], palette[2]);
}

}  // namespace
}  // namespace ombrivale
