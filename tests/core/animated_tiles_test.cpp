/*
 * Checks how a tileset number leads to a table of graphics positions. A signed word picked by the
 * set number shifts the start of the 10-byte entries, and the first four words of an entry become
 * table positions. Loading refills indices 0 to 63 and the layer 3 position, while filling covers
 * 64 to 255 as well. The tests put known words into a synthetic image, open it, then compare
 * positions.
 */
#include "core/animated_tiles.h"

#include <gtest/gtest.h>

#include "core/in_memory_image.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::InMemoryImage;
using testing::SyntheticImage;

TEST(AnimatedTiles, TheSetOffsetWordIsSigned) {
  SyntheticImage s;
  // The entries start at 0x9401, so -10 leads to 0x93F7. Taken as unsigned, the word would lead to
  // 0x193F7.
  s.PutWord(kAnimatedTilesetTable + 2 * 4, 0xFFF6);  // -10
  InMemoryImage opened(s);
  EXPECT_EQ(AnimatedTileEntryPosition(opened.image, 4, 0), 0x93F7);
  EXPECT_EQ(AnimatedTileEntryPosition(opened.image, 4, 3), 0x93F7 + 30);
  // Set 31 has its offset word at 0x9413, beyond any table.
  SyntheticImage t;
  t.PutWord(0x9413, 0x0100);
  InMemoryImage opened31(t);
  EXPECT_EQ(AnimatedTileEntryPosition(opened31.image, 31, 0), 0x9501);
}

TEST(LoadAnimatedTilePositions, RefillsTheFirstFrameAndSetsTheLayer3Position) {
  SyntheticImage s;
  s.PutWord(kAnimatedTilesetTable + 2 * 2, 0x0020);
  const ImagePosition entries = kAnimatedTileEntries + 0x20;
  s.PutWord(entries + 10 * 0, 0x8000);  // -32768
  s.PutWord(entries + 10 * 1, 0x0100);
  s.PutWord(entries + 10 * 1 + 2, 0x7777);  // word 1 is not used by a build
  s.Put24(kLayer3GfxPointerTable + 3 * 63, 0x012345);
  InMemoryImage opened(s);

  AnimTilePositions table{};
  // The -5 marks slots the call must not touch, which the loop over 64 to 256 checks below.
  table.fill(-5);
  std::int32_t layer3Pos = 0;
  LoadAnimatedTilePositions(opened.image, 2, 63, table, layer3Pos);
  // Word 0 is signed: 0x260200 - 0x8000 = 0x258200. The entry's four slots then follow 32 bytes
  // apart.
  EXPECT_EQ(table[0], 0x258200);
  EXPECT_EQ(table[1], 0x258220);
  EXPECT_EQ(table[2], 0x258240);
  EXPECT_EQ(table[3], 0x258260);
  EXPECT_EQ(table[4], 0x260300);
  EXPECT_EQ(table[7], 0x260360);
  EXPECT_EQ(table[63], 0x260200 + 32 * 3);  // entry 15 holds word 0 = 0
  for (std::size_t i = 64; i < 257; ++i) EXPECT_EQ(table[i], -5) << i;
  EXPECT_EQ(layer3Pos, 0x268980 + 0x012345);  // pointer read at 0x26D01D

  LoadAnimatedTilePositions(opened.image, 2, 0, table, layer3Pos);
  EXPECT_EQ(layer3Pos, 0x268980);  // "0" reads the pointer at 0x26CF60, here 0
}

TEST(FillAnimatedTilePositions, BuildsEntries64To255FromWords1To3) {
  SyntheticImage s;
  // This word shares its place with bytes 8-9 of entry 1, which are not read, so it disturbs no
  // result.
  s.PutWord(kAnimatedTilesetTable + 2 * 31, 0x0000);
  const ImagePosition entry5 = kAnimatedTileEntries + 10 * 5;
  s.PutWord(entry5 + 0, 0x0040);
  s.PutWord(entry5 + 2, 0x0010);
  s.PutWord(entry5 + 4, 0xFFFF);  // -1
  s.PutWord(entry5 + 6, 0x0300);
  s.PutWord(entry5 + 8, 0x1234);  // bytes 8-9 are not read
  InMemoryImage opened(s);
  AnimTilePositions table{};
  FillAnimatedTilePositions(opened.image, 31, table);
  // Word 0 steps by 32 for each q, but words 1 to 3 give the same position in all four slots.
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(table[static_cast<std::size_t>(20 + q)], 0x260240 + 32 * q);
    EXPECT_EQ(table[static_cast<std::size_t>(64 + 20 + q)], 0x624FF + 0x10);
    EXPECT_EQ(table[static_cast<std::size_t>(128 + 20 + q)], 0x624FF - 1);
    EXPECT_EQ(table[static_cast<std::size_t>(192 + 20 + q)], 0x624FF + 0x300);
  }
  // Words 1 to 3 equal to 0 give 0x624FF.
  for (std::size_t i : {64u, 100u, 191u, 255u}) EXPECT_EQ(table[i], 0x624FF) << i;
}

TEST(LoadAnimatedTilePositions, NumbersFarOutsideTheImageReadZeros) {
  SyntheticImage s(0x1000);
  InMemoryImage opened(s);
  AnimTilePositions table{};
  std::int32_t layer3Pos = -1;
  // The image ends at 0x1000, below both tables and the entries, so just the base positions
  // remain.
  LoadAnimatedTilePositions(opened.image, 0x7FFFFFFF, 0x7FFFFFFF, table, layer3Pos);
  EXPECT_EQ(table[0], 0x260200);
  EXPECT_EQ(layer3Pos, 0x268980);
  LoadAnimatedTilePositions(opened.image, -0x7FFFFFFF, -1, table, layer3Pos);
  EXPECT_EQ(layer3Pos, 0x268980);
}

}  // namespace
}  // namespace ombrivale
