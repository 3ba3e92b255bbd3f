/*
 * Checks the world map from the image file to the screen. LoadWorldMap reads the block pointers,
 * unpacks the chunk map and the graphics of the chosen world, converts its palette and plots the
 * sheet of 256 chunks; DrawWorldMapView then copies chunks from that sheet, and the preview and
 * the chooser are enlarged copies of it. The loading tests build a synthetic image, write it to a
 * temporary file and open it, so the image must be complete before that. The drawing tests skip
 * the image and fill the sheet with a pattern instead.
 */
#include "mainwindow/view/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;

constexpr ImagePosition kWorld1Map = 0x200200;
constexpr ImagePosition kWorld1Gfx = 0x210200;
constexpr ImagePosition kWorld2Gfx = 0x220200;
constexpr ImagePosition kWorld2Map = 0x230200;
// A graphics block has three parts: 0x400 bytes name the four tiles of each of 256 chunks, 0x2000
// bytes hold 256 tiles of 32 bytes, and 0x80 bytes hold two tile palettes each.
constexpr int kGfxLength = 0x2480;

// Puts a HiROM pointer to `target` into entry `entry` of the world pointer table.
void PutWorldPointer(SyntheticImage& image, int entry, ImagePosition target) {
  // Image positions include the copier header and cartridge addresses do not, so it is taken off
  // first. The bytes go in lowest first, with 0xC0 added to the bank: 0x230200 becomes 0x230000
  // and is stored as 00 00 E3.
  const std::uint32_t cartridge = static_cast<std::uint32_t>(target - kCopierHeaderSize);
  image.Put(WorldPointerEntry(entry), {static_cast<std::uint8_t>(cartridge & 0xFF),
                                       static_cast<std::uint8_t>((cartridge >> 8) & 0xFF),
                                       static_cast<std::uint8_t>(0xC0 + (cartridge >> 16))});
}

// The colour word stored for palette colour i counted from 0x12EE00: unique,
// with blue set so that a red/blue mix-up shows.
std::uint16_t PaletteWord(int i) { return static_cast<std::uint16_t>(i | 0x4000); }

// An image holding both worlds: the first rows of each world map, a graphics
// block each and the 384 colour words of the two overlapping palettes.
struct TwoWorldImage {
  TwoWorldImage() : world1Gfx(kGfxLength, 0), world2Gfx(kGfxLength, 0) {
    // The second world has its two entries the other way round: graphics at 5 and map at 6, where
    // the first world has its map at 0 and its graphics at 1.
    PutWorldPointer(synthetic, 0, kWorld1Map);
    PutWorldPointer(synthetic, 1, kWorld1Gfx);
    PutWorldPointer(synthetic, 5, kWorld2Gfx);
    PutWorldPointer(synthetic, 6, kWorld2Map);
    // Entries 2 to 4 point at nothing useful and must not be used.
    for (int entry = 2; entry <= 4; ++entry) PutWorldPointer(synthetic, entry, 0x100200);
    // 768 bytes are three rows of 256 chunks. The two worlds use different steps and starts, so a
    // mix-up of their blocks is noticed.
    for (int i = 0; i < 768; ++i) {
      world1Rows.push_back(static_cast<std::uint8_t>(i * 3 + 1));
      world2Rows.push_back(static_cast<std::uint8_t>(i * 5 + 2));
    }
    for (int i = 0; i < kGfxLength; ++i) {
      world1Gfx[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
      world2Gfx[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 11 + 5);
    }
    // Each palette has 256 words and the second starts 128 words after the first, so 384 words
    // cover both.
    for (int i = 0; i < 384; ++i) synthetic.PutWord(kVerdancePaletteStart + 2 * i, PaletteWord(i));
  }

  // Packs the blocks and opens the file, so a test that alters the graphics must do so before this
  // call. The ASSERT_TRUE leaves only this method when opening fails; the test itself goes on.
  void Place() {
    world1BlockLength = synthetic.PutLzssBlock(kWorld1Map, world1Rows);
    world2BlockLength = synthetic.PutLzssBlock(kWorld2Map, world2Rows);
    synthetic.PutLzssBlock(kWorld1Gfx, world1Gfx);
    synthetic.PutLzssBlock(kWorld2Gfx, world2Gfx);
    ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  }

  SyntheticImage synthetic;
  std::vector<std::uint8_t> world1Rows, world2Rows, world1Gfx, world2Gfx;
  std::size_t world1BlockLength = 0, world2BlockLength = 0;
  ImageFile image;
};

TEST(WorldMapPointers, ReadsEntriesZeroOneFiveAndSixAsHiRomPositions) {
  SyntheticImage synthetic(0x2EB500);
  // The pointer 0xEEB20F less 0xC00000 plus the header of 0x200 gives 0x2EB40F, which is the
  // position of the pointer table itself.
  synthetic.Put(WorldPointerEntry(0), {0x0F, 0xB2, 0xEE});
  synthetic.Put(WorldPointerEntry(1), {0x00, 0x00, 0xC0});
  // A decoy: it lies right after the first world's entries and must not turn up in any of the four
  // positions.
  synthetic.Put(WorldPointerEntry(2), {0x11, 0x11, 0xD1});
  synthetic.Put(WorldPointerEntry(5), {0x34, 0x12, 0xFF});
  synthetic.Put(WorldPointerEntry(6), {0xFF, 0xFF, 0xD0});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  auto state = std::make_unique<WorldMapState>();
  ReadWorldMapPointers(image, *state);
  EXPECT_EQ(state->World1MapPos, 0x2EB40F);
  EXPECT_EQ(state->World1GfxPos, 0x200);
  EXPECT_EQ(state->World2GfxPos, 0x3F1434);
  EXPECT_EQ(state->World2MapPos, 0x1101FF);
  EXPECT_EQ(WorldPointerEntry(6), 0x2EB421);
  EXPECT_EQ(WorldMapPointerEntry(World::Cinder), 0x2EB421);
  EXPECT_EQ(WorldMapPointerEntry(World::Verdance), 0x2EB40F);

  // The data-location text of the first world's map block.
  EXPECT_EQ(LoadWorldMap(image, World::Verdance, *state), "2EB40F");
}

struct WorldCase {
  World world;
  ImagePosition paletteStart;
  int firstPaletteColour;  // counted from 0x12EE00
  int mapListEntry;
};
// GoogleTest finds this function by its argument type and uses it to show the parameter by name in
// its output.
void PrintTo(const WorldCase& c, std::ostream* os) { *os << (c.world == World::Verdance ? "Verdance" : "Cinder"); }

class LoadWorldMapTest : public ::testing::TestWithParam<WorldCase> {};

TEST_P(LoadWorldMapTest, TakesTheBlocksAndPaletteOfTheWorld) {
  const WorldCase& c = GetParam();
  TwoWorldImage fixture;
  fixture.Place();
  auto state = std::make_unique<WorldMapState>();
  const bool first = c.world == World::Verdance;

  const std::string text = LoadWorldMap(fixture.image, c.world, *state);

  EXPECT_EQ(text, first ? "200200" : "230200");
  EXPECT_EQ(state->ShownWorld, c.world);
  EXPECT_EQ(WorldPaletteStart(c.world), c.paletteStart);
  EXPECT_EQ(WorldMapListEntry(c.world), c.mapListEntry);
  // All four entries are read whichever world is shown.
  EXPECT_EQ(state->World1MapPos, kWorld1Map);
  EXPECT_EQ(state->World1GfxPos, kWorld1Gfx);
  EXPECT_EQ(state->World2GfxPos, kWorld2Gfx);
  EXPECT_EQ(state->World2MapPos, kWorld2Map);

  // The size kept belongs to the block as it lies in the image, so it is compared with what
  // PutLzssBlock returned and not with the 768 decoded bytes.
  EXPECT_EQ(state->WorldMapOrigSize,
            static_cast<std::int32_t>(first ? fixture.world1BlockLength : fixture.world2BlockLength));
  const std::vector<std::uint8_t>& rows = first ? fixture.world1Rows : fixture.world2Rows;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(state->WorldTiles.at(x, y), rows[static_cast<std::size_t>(256 * y + x)]) << x << "," << y;
  // Beyond the decoded rows the world is chunk 0.
  EXPECT_EQ(state->WorldTiles.at(255, 255), 0);
  EXPECT_EQ(state->WorldTiles.at(10, 3), 0);

  const std::vector<std::uint8_t>& gfx = first ? fixture.world1Gfx : fixture.world2Gfx;
  EXPECT_TRUE(std::equal(gfx.begin(), gfx.end(), state->WorldGfxBuffer.begin()));

  // Palette entry i of the second world is word 128 + i, so reading from the wrong start shifts
  // the colours by half a palette.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(state->WorldPalette[static_cast<std::size_t>(i)],
              Bgr555ToToolkitColour(PaletteWord(c.firstPaletteColour + i)))
        << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, LoadWorldMapTest,
                         ::testing::Values(WorldCase{World::Verdance, 0x12EE00, 0, 0},
                                           WorldCase{World::Cinder, 0x12EF00, 128, 1}));

TEST(WorldMapLoad, AnotherWorldReplacesTheLastOne) {
  TwoWorldImage fixture;
  fixture.Place();
  auto state = std::make_unique<WorldMapState>();
  LoadWorldMap(fixture.image, World::Verdance, *state);
  state->WorldTiles.at(0, 200) = 0x77;  // an unsaved edit
  LoadWorldMap(fixture.image, World::Cinder, *state);
  // Row 200 lies beyond the three rows that the new block decodes to, so the edit disappears only
  // if the old tiles are cleared before decoding.
  EXPECT_EQ(state->WorldTiles.at(0, 200), 0);
  EXPECT_EQ(state->WorldTiles.at(1, 0), fixture.world2Rows[1]);
  EXPECT_EQ(state->WorldMapOrigSize, static_cast<std::int32_t>(fixture.world2BlockLength));
  EXPECT_EQ(state->ShownWorld, World::Cinder);
}

TEST(WorldMapLoad, ImageWithoutWorldDataGivesZerosAndNoFault) {
  // Zero pointers lie far before the image; every read there gives 0.
  SyntheticImage synthetic(0x1000);
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  auto state = std::make_unique<WorldMapState>();
  // Old contents are planted in the tiles and in the sheet, so the zeros found below must come
  // from the load.
  state->WorldTiles.at(5, 5) = 9;
  state->ChunkSheet.Fill(0x123456);

  const std::string text = LoadWorldMap(image, World::Cinder, *state);

  // Three zero bytes give 0 - 0xC00000 + 0x200 = -0xBFFE00. The location text writes the same
  // number as 32 unsigned bits, hence FF400200.
  EXPECT_EQ(state->World2MapPos, -0xBFFE00);
  EXPECT_EQ(text, "FF400200");
  EXPECT_EQ(state->WorldMapOrigSize, 0);
  EXPECT_EQ(state->WorldTiles.at(5, 5), 0);
  // The whole sheet is redrawn in palette colour 0, black.
  for (Pixel p : state->ChunkSheet.Pixels()) ASSERT_EQ(p, 0u);
}

TEST(WorldMapLoad, BlockRunningPastTheImageEndDecodesWhatIsThere) {
  SyntheticImage synthetic(0x2EB500);
  // Both pointers name the same block, so the map and the graphics decode to the same bytes and
  // one short block checks both ways of reading.
  PutWorldPointer(synthetic, 0, 0x2EB4F0);
  PutWorldPointer(synthetic, 1, 0x2EB4F0);
  // A length word far beyond the image's end, a flag of literals, three bytes.
  synthetic.Put(0x2EB4F0, {0xFF, 0x7F, 0xFF, 0x01, 0x02, 0x03});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  auto state = std::make_unique<WorldMapState>();
  LoadWorldMap(image, World::Verdance, *state);
  EXPECT_EQ(state->WorldMapOrigSize, 0x7FFF);
  EXPECT_EQ(state->WorldTiles.at(0, 0), 1);
  EXPECT_EQ(state->WorldTiles.at(2, 0), 3);
  EXPECT_EQ(state->WorldGfxBuffer[1], 2);
}

TEST(WorldTilePalettes, EachGraphicsByteGivesTwoTiles) {
  TwoWorldImage fixture;
  // Byte n of this part serves tile 2n with its low half and tile 2n + 1 with its high half: 0x53
  // gives tile 0 palette 3 and tile 1 palette 5. The last byte, at 0x247F, is n = 127 and serves
  // tiles 254 and 255.
  fixture.world1Gfx[0x2400] = 0x53;
  fixture.world1Gfx[0x2401] = 0xF0;
  fixture.world1Gfx[0x247F] = 0xA4;
  fixture.Place();
  auto state = std::make_unique<WorldMapState>();
  LoadWorldMap(fixture.image, World::Verdance, *state);
  EXPECT_EQ(state->WorldTilePalettes[0], 3);
  EXPECT_EQ(state->WorldTilePalettes[1], 5);
  EXPECT_EQ(state->WorldTilePalettes[2], 0);
  EXPECT_EQ(state->WorldTilePalettes[3], 15);
  EXPECT_EQ(state->WorldTilePalettes[254], 4);
  EXPECT_EQ(state->WorldTilePalettes[255], 10);
}

// One colour at each step of its conversion. The components stand in the order blue, green, red,
// five bits each below an unused top bit, and each is multiplied by 8: 0x1234 splits into 4, 17
// and 20, which give 0x20, 0x88 and 0xA0.
struct ColourCase {
  std::uint16_t word;
  const char* bits;
  ColorComponents components;
  ToolkitColour colour;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "word 0x" << std::hex << c.word; }

class WorldPaletteColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(WorldPaletteColourTest, WordBecomesToolkitColour) {
  const ColourCase& c = GetParam();
  SyntheticImage synthetic(0x12F200);
  // Offsets count bytes, so 0x1FE is word 255, the last of the palette.
  synthetic.PutWord(0x12EF00 + 0x1FE, c.word);
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));

  const std::string bits = ReadColorBits(image, 0x1FE, 0x12EF00);
  EXPECT_EQ(bits, c.bits);
  const ColorComponents parts = SplitColorBits(bits);
  EXPECT_EQ(parts.blue, c.components.blue);
  EXPECT_EQ(parts.green, c.components.green);
  EXPECT_EQ(parts.red, c.components.red);
  WorldPalette palette{};
  // The neighbouring entry gets a marker, so a store at the wrong index or one that is too wide is
  // noticed.
  palette[254] = 0x777777;
  StorePaletteColor(parts.blue, parts.green, parts.red, 0x1FE, palette);
  EXPECT_EQ(palette[255], c.colour);
  EXPECT_EQ(palette[254], 0x777777u);
}

INSTANTIATE_TEST_SUITE_P(
    Words, WorldPaletteColourTest,
    ::testing::Values(ColourCase{0x7FFF, "0111111111111111", {31, 31, 31}, 0xF8F8F8},
                      ColourCase{0x001F, "0000000000011111", {0, 0, 31}, 0x0000F8},
                      ColourCase{0x8000, "1000000000000000", {0, 0, 0}, 0x000000},
                      ColourCase{0x7C00, "0111110000000000", {31, 0, 0}, 0xF80000},
                      ColourCase{0x03E0, "0000001111100000", {0, 31, 0}, 0x00F800},
                      ColourCase{0x1234, "0001001000110100", {4, 17, 20}, 0x2088A0}));

TEST(WorldPaletteColour, OffsetOutsideThePaletteStoresNothing) {
  WorldPalette palette{};
  // As byte offsets, 512 would be entry 256, one past the end, and -2 would be entry -1.
  StorePaletteColor(31, 31, 31, 512, palette);
  StorePaletteColor(31, 31, 31, -2, palette);
  for (ToolkitColour c : palette) EXPECT_EQ(c, 0u);
}

TEST(TilePixelColours, LowNibbleIsLeftAndHighNibbleRight) {
  auto state = std::make_unique<WorldMapState>();
  for (int i = 0; i < 256; ++i) state->WorldPalette[static_cast<std::size_t>(i)] = 0x010000u * static_cast<unsigned>(i) + 7;
  // Tile pixels start at 0x400 with 32 bytes a tile, two pixels a byte. In 0x5A the low half A is
  // the left pixel, and with palette 2 it becomes entry 0x2A.
  state->WorldGfxBuffer[0x400 + 32 * 4 + 0] = 0x5A;
  // Byte 31 of tile 255 is the last byte of the tile pixels, and palette 15 reaches the end of the
  // colour table.
  state->WorldGfxBuffer[0x400 + 32 * 255 + 31] = 0xF0;

  const TilePixelColors a = GetTilePixelColors(*state, 4, 0, 2);
  EXPECT_EQ(a.left, state->WorldPalette[0x2A]);
  EXPECT_EQ(a.right, state->WorldPalette[0x25]);
  const TilePixelColors b = GetTilePixelColors(*state, 255, 31, 15);
  EXPECT_EQ(b.left, state->WorldPalette[0xF0]);
  EXPECT_EQ(b.right, state->WorldPalette[0xFF]);
}

TEST(ChunkSheetWalk, PlotsLandInTileQuarterAndChunkOrder) {
  struct Point {
    int plot, x, y;
  };
  // Plots run through 8 pixels a row, 8 rows a tile, 4 tiles a chunk and 16 chunks a sheet row.
  // Plot 79 x 64 = 5056 is 4096 + 3 x 256 + 3 x 64: second chunk row, chunk 3, lower right tile,
  // hence (48 + 8, 16 + 8).
  const Point points[] = {
      {0, 0, 0},       {7, 7, 0},       {8, 0, 1},        {63, 7, 7},       {64, 8, 0},
      {128, 0, 8},     {192, 8, 8},     {255, 15, 15},    {256, 16, 0},     {4095, 255, 15},
      {4096, 0, 16},   {79 * 64, 56, 24}, {65535, 255, 255},
  };
  PixelCanvas sheet(kChunkSheetSide, kChunkSheetSide);
  ChunkSheetWalk walk;
  int width = 1;
  std::set<Pixel> seen;
  for (int i = 0; i < 65536; ++i) {
    // Colours are toolkit order; the sheet holds bitmap pixels.
    const ToolkitColour colour = static_cast<ToolkitColour>(i + 1);
    // Left and right plots have to alternate. The width passes the turn between them: it is 2
    // after a left pixel and 1 again after a right one.
    if (i % 2 == 0) {
      PlotLeftPixel(colour, walk, sheet, width);
      ASSERT_EQ(width, 2);
    } else {
      PlotRightPixel(colour, walk, sheet, width);
      ASSERT_EQ(width, 1);
    }
  }
  for (const Point& p : points) {
    EXPECT_EQ(sheet.PixelAt(p.x, p.y), SwapRedBlue(static_cast<ToolkitColour>(p.plot + 1)))
        << "plot " << p.plot;
  }
  seen.insert(sheet.Pixels().begin(), sheet.Pixels().end());
  // As many different colours as the sheet has points means that no plot landed on top of another.
  EXPECT_EQ(seen.size(), 65536u);
  EXPECT_EQ(seen.count(0), 0u);  // every point was plotted
  EXPECT_EQ(walk.chunkRow, 16);
  EXPECT_EQ(walk.chunkColumn, 0);

  // A walk past the sheet draws nothing more.
  const std::vector<Pixel> before = sheet.Pixels();
  // The walk now stands at chunk row 16, just below the sheet, so even white must not change a
  // pixel.
  PlotLeftPixel(0xFFFFFF, walk, sheet, width);
  EXPECT_EQ(sheet.Pixels(), before);
}

TEST(ChunkSheet, ChunkQuartersComeFromTheChunkTable) {
  TwoWorldImage fixture;
  std::vector<std::uint8_t>& gfx = fixture.world1Gfx;
  // With the block cleared, the other chunks consist of tile 0 in palette 0, which gives a plain
  // surrounding to compare with.
  std::fill(gfx.begin(), gfx.end(), 0);
  // Chunk 0x13 is made of tiles 1, 2, 3 and 4.
  gfx[76] = 1;
  // The chunk table has four bytes a chunk, so chunk 0x13 (19) starts at 76. Its tiles go upper
  // left, upper right, lower left, lower right.
  gfx[77] = 2;
  gfx[78] = 3;
  gfx[79] = 4;
  for (int t = 1; t <= 3; ++t) gfx[static_cast<std::size_t>(0x400 + 32 * t)] = static_cast<std::uint8_t>(0x10 * t + t);
  gfx[0x400 + 32 * 4 + 0] = 0x5A;  // row 0, pixels 0 and 1
  gfx[0x400 + 32 * 4 + 5] = 0xC3;  // row 1, pixels 2 and 3
  gfx[0x400 + 32 * 4 + 31] = 0x9E; // row 7, pixels 6 and 7
  gfx[0x2400] = 0x10;              // tile 0 palette 0, tile 1 palette 1
  gfx[0x2401] = 0x32;              // tile 2 palette 2, tile 3 palette 3
  gfx[0x2402] = 0x02;              // tile 4 palette 2
  fixture.Place();
  auto state = std::make_unique<WorldMapState>();
  LoadWorldMap(fixture.image, World::Verdance, *state);

  // The first world's palette starts at word 0, so the palette entry, 16 x tile palette + pixel
  // value, is also the number of its colour word.
  auto colour = [](int entry) { return Bgr555ToPixel(PaletteWord(entry)); };
  const PixelCanvas& sheet = state->ChunkSheet;
  // Chunk 19 is 16 + 3, so it stands at column 3, row 1 of the sheet and its corner is at (48,
  // 16).
  EXPECT_EQ(sheet.PixelAt(48, 16), colour(16 * 1 + 1));
  EXPECT_EQ(sheet.PixelAt(56, 16), colour(16 * 2 + 2));
  EXPECT_EQ(sheet.PixelAt(48, 24), colour(16 * 3 + 3));
  EXPECT_EQ(sheet.PixelAt(56, 24), colour(0x2A));
  EXPECT_EQ(sheet.PixelAt(57, 24), colour(0x25));
  // Byte 5 of tile 4 is row 1, pixels 2 and 3, and the tile itself starts at (56, 24). The low
  // half of 0xC3 comes first, so 0x23 is on the left.
  EXPECT_EQ(sheet.PixelAt(58, 25), colour(0x23));
  EXPECT_EQ(sheet.PixelAt(59, 25), colour(0x2C));
  EXPECT_EQ(sheet.PixelAt(62, 31), colour(0x2E));
  EXPECT_EQ(sheet.PixelAt(63, 31), colour(0x29));
  // Next to chunk 0x13 lie chunks of tile 0, palette 0, colour 0.
  EXPECT_EQ(sheet.PixelAt(47, 16), colour(0));
  EXPECT_EQ(sheet.PixelAt(64, 31), colour(0));
  EXPECT_EQ(sheet.PixelAt(56, 32), colour(0));
  // The sheet ends with a right pixel, which leaves the width at 1, ready for the left pixel that
  // the next sheet starts with.
  EXPECT_EQ(state->MapViewDrawWidth, 1);
}

// A sheet whose every pixel is different, none of them black or white.
void FillPatternSheet(PixelCanvas& sheet) {
  // The row goes into the middle byte and the column into the low byte, so each point has a colour
  // of its own; the 1 in the high byte keeps point (0, 0) from being black.
  for (int y = 0; y < kChunkSheetSide; ++y)
    for (int x = 0; x < kChunkSheetSide; ++x) sheet.SetPixel(x, y, static_cast<Pixel>(0x010000 + (y << 8) + x));
}

// The sum wraps at 256. Neighbours differ by 7 across and 13 down, so a view that is one cell off
// or has its axes swapped does not match.
std::uint8_t PatternChunk(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13); }

struct ViewCase {
  int hScroll, vScroll;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << "scroll " << c.hScroll << "," << c.vScroll; }

class WorldMapViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(WorldMapViewTest, EveryCellShowsItsChunkFromTheSheet) {
  const ViewCase& c = GetParam();
  auto state = std::make_unique<WorldMapState>();
  FillPatternSheet(state->ChunkSheet);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) state->WorldTiles.at(x, y) = PatternChunk(x, y);
  PixelCanvas view(kWorldViewSide, kWorldViewSide);

  DrawWorldMapView(*state, c.hScroll, c.vScroll, false, view);

  for (int py = 0; py < kWorldViewSide; ++py) {
    for (int px = 0; px < kWorldViewSide; ++px) {
      // With scroll 17, 3 the view pixel (20, 5) lies in world cell (18, 3). The pattern gives 126
      // + 39 = 165 there, chunk column 5 and row 10, so the pixel comes from sheet point (84,
      // 165).
      const int n = PatternChunk(c.hScroll + px / 16, c.vScroll + py / 16);
      ASSERT_EQ(view.PixelAt(px, py), state->ChunkSheet.PixelAt(16 * (n % 16) + px % 16, 16 * (n / 16) + py % 16))
          << px << "," << py;
    }
  }
}

// The view holds 32 cells of 16 pixels each way, so 256 - 32 = 224 is the last position at which
// it is still filled.
INSTANTIATE_TEST_SUITE_P(Scrolls, WorldMapViewTest,
                         ::testing::Values(ViewCase{0, 0}, ViewCase{224, 224}, ViewCase{17, 3}, ViewCase{0, 224}));

TEST(WorldMapView, LastScrollPositionShowsTheWorldsLastChunks) {
  auto state = std::make_unique<WorldMapState>();
  FillPatternSheet(state->ChunkSheet);
  state->WorldTiles.at(224, 224) = 0x13;
  state->WorldTiles.at(255, 255) = 0xFF;
  // This cell lies just outside the view's upper left corner; a view that started one cell too
  // early would show chunk 1 there.
  state->WorldTiles.at(223, 223) = 0x01;
  PixelCanvas view(kWorldViewSide, kWorldViewSide);
  DrawWorldMapView(*state, kWorldScrollMax, kWorldScrollMax, false, view);
  EXPECT_EQ(view.PixelAt(0, 0), state->ChunkSheet.PixelAt(48, 16));
  EXPECT_EQ(view.PixelAt(15, 15), state->ChunkSheet.PixelAt(63, 31));
  EXPECT_EQ(view.PixelAt(496, 496), state->ChunkSheet.PixelAt(240, 240));
  EXPECT_EQ(view.PixelAt(511, 511), state->ChunkSheet.PixelAt(255, 255));
}

TEST(WorldMapView, GridDrawsWhiteLinesEverySixteenPixels) {
  auto state = std::make_unique<WorldMapState>();
  FillPatternSheet(state->ChunkSheet);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) state->WorldTiles.at(x, y) = PatternChunk(x, y);
  PixelCanvas plain(kWorldViewSide, kWorldViewSide), grid(kWorldViewSide, kWorldViewSide);
  DrawWorldMapView(*state, 5, 9, false, plain);
  DrawWorldMapView(*state, 5, 9, true, grid);
  for (int py = 0; py < kWorldViewSide; ++py) {
    for (int px = 0; px < kWorldViewSide; ++px) {
      const bool onLine = px % 16 == 0 || py % 16 == 0;
      // The pattern has no white, so white in the other picture can only come from the grid.
      ASSERT_NE(plain.PixelAt(px, py), 0xFFFFFFu);
      ASSERT_EQ(grid.PixelAt(px, py), onLine ? 0xFFFFFFu : plain.PixelAt(px, py)) << px << "," << py;
    }
  }
}

TEST(WorldMapView, CellsBeyondTheWorldAreLeftAlone) {
  auto state = std::make_unique<WorldMapState>();
  FillPatternSheet(state->ChunkSheet);
  PixelCanvas view(kWorldViewSide, kWorldViewSide);
  view.Fill(0xABCDEF);
  // World columns 240 to 255 fill the left half of the view and the right half has no cells. Row
  // -1 takes the top 16 pixels, so world row 0 starts at view row 16.
  DrawWorldMapView(*state, 240, -1, false, view);
  EXPECT_EQ(view.PixelAt(0, 0), 0xABCDEFu);       // row -1
  EXPECT_EQ(view.PixelAt(0, 16), state->ChunkSheet.PixelAt(0, 0));  // chunk 0
  EXPECT_EQ(view.PixelAt(255, 16), state->ChunkSheet.PixelAt(15, 0));
  EXPECT_EQ(view.PixelAt(256, 16), 0xABCDEFu);    // column 256
}

TEST(ChunkCopies, PreviewShowsOneChunkFourTimesLarger) {
  PixelCanvas sheet(kChunkSheetSide, kChunkSheetSide);
  FillPatternSheet(sheet);
  PixelCanvas preview(80, 80);
  preview.Fill(0x445566);
  CopyChunkToPreview(sheet, 0x13, preview);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      // The chunk covers 64 x 64 pixels, and the margin around it turns black instead of keeping
      // the old colour. View pixel (63, 63) comes from sheet point (63, 31), the chunk's last.
      const Pixel expected = x < 64 && y < 64 ? sheet.PixelAt(48 + x / 4, 16 + y / 4) : 0u;
      ASSERT_EQ(preview.PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ChunkCopies, ChooserShowsTheWholeSheetTwiceAsLarge) {
  PixelCanvas sheet(kChunkSheetSide, kChunkSheetSide);
  FillPatternSheet(sheet);
  // Each sheet pixel becomes a block of 2 x 2, so the chooser's side has to be twice that of the
  // sheet for the division below to stay inside it.
  PixelCanvas chooser(kChunkChooserSide, kChunkChooserSide);
  CopyChunkSheetToChooser(sheet, chooser);
  for (int y = 0; y < kChunkChooserSide; ++y)
    for (int x = 0; x < kChunkChooserSide; ++x) ASSERT_EQ(chooser.PixelAt(x, y), sheet.PixelAt(x / 2, y / 2));
  // Chunk 35 fills chooser cell (3, 2).
  EXPECT_EQ(chooser.PixelAt(96, 64), sheet.PixelAt(48, 32));
}

}  // namespace
}  // namespace ombrivale
