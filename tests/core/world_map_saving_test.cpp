/*
 * Saves a world map into an image file and compares the file on disk with its state before. A save
 * that succeeds changes two ranges, the compressed block at the typed address and the 3-byte
 * pointer of the chosen world, and sets origSize to the new block's length. A refused or cancelled
 * save leaves file and origSize as they were. The block each test expects comes from running
 * EncodeWorldMap on the fixture's own tiles.
 */
#include "core/world_map_saving.h"

#include <gtest/gtest.h>

#include <random>

#include "core/file_changes.h"
#include "core/lzss.h"
#include "support/image/image_on_disk.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::ExpectChangesOnlyIn;
using testing::ImageOnDisk;
using testing::RecordingMessageBoxes;
using testing::Slice;
using testing::SyntheticImage;

// An image with both world pointers set, opened from a file.
struct WorldFixture : ImageOnDisk {
  explicit WorldFixture(std::size_t size = 0x400200) : synthetic(size) {
    // Both pointers get values that no test saves, so a changed or untouched pointer can be told
    // apart.
    synthetic.Put(kWorldPointerTable, {0x11, 0x22, 0xD3});
    synthetic.Put(kWorldPointerTable + 18, {0x44, 0x55, 0xD6});
    WriteAndOpen(synthetic);
    // Squares of 16x16 equal cells, with five values in all, keep the compressed block short.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) tiles.at(x, y) = static_cast<std::uint8_t>((x / 16 + y / 16) % 5);
    block = EncodeWorldMap(tiles.cells);
  }
  SyntheticImage synthetic;
  WorldTiles tiles;
  std::vector<std::uint8_t> block;
};

TEST(SaveShownWorldMap, World1InTheExpansionAreaWritesTheBlockAndItsPointer) {
  WorldFixture f;
  RecordingMessageBoxes boxes;
  std::int32_t origSize = static_cast<std::int32_t>(f.block.size());
  const SaveMapResult result = SaveShownWorldMap(f.image, boxes, f.tiles, "300200", 1, origSize);
  EXPECT_TRUE(result.Saved());
  EXPECT_TRUE(boxes.shown.empty());
  const auto after = f.OnDisk();
  ExpectChangesOnlyIn(f.before, after, {{0x300200, 0x300200 + f.block.size()}, {0x2EB40F, 0x2EB412}});
  EXPECT_EQ(Slice(after, 0x300200, f.block.size()), f.block);
  // The pointer is the address less 0x200, low byte first, with 0xC0 added to the top byte:
  // 0x300200 gives 00 00 F0, and 0x123456 in the next test gives 56 32 D2.
  EXPECT_EQ(Slice(after, 0x2EB40F, 3), (std::vector<std::uint8_t>{0x00, 0x00, 0xF0}));
}

TEST(SaveShownWorldMap, World2WritesEntry6AndLeavesWorld1Alone) {
  WorldFixture f;
  RecordingMessageBoxes boxes;
  // Larger than the block, so no question about the length comes up.
  std::int32_t origSize = 0x7FFF;
  ASSERT_TRUE(SaveShownWorldMap(f.image, boxes, f.tiles, "123456", 2, origSize).Saved());
  const auto after = f.OnDisk();
  ExpectChangesOnlyIn(f.before, after, {{0x123456, 0x123456 + f.block.size()}, {0x2EB421, 0x2EB424}});
  EXPECT_EQ(Slice(after, 0x2EB421, 3), (std::vector<std::uint8_t>{0x56, 0x32, 0xD2}));
  EXPECT_EQ(origSize, static_cast<std::int32_t>(f.block.size()));
}

TEST(SaveShownWorldMap, ALongerBlockAsksOnceThenTheNewLengthCounts) {
  WorldFixture f;
  RecordingMessageBoxes boxes;
  // One byte less than the block needs, which is the "1 larger" in the prompt. The save stores the
  // new length in origSize, so the second save finds nothing longer and does not ask.
  std::int32_t origSize = static_cast<std::int32_t>(f.block.size()) - 1;
  ASSERT_TRUE(SaveShownWorldMap(f.image, boxes, f.tiles, "300200", 1, origSize).Saved());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "The map youre trying to save is 1 larger than the original map saving this map to the oringal memory "
            "location will undoubtably mess something up. Continue?");
  EXPECT_EQ(boxes.shown[0].title, std::nullopt);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(origSize, static_cast<std::int32_t>(f.block.size()));
  boxes.Clear();
  EXPECT_TRUE(SaveShownWorldMap(f.image, boxes, f.tiles, "300200", 1, origSize).Saved());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(SaveShownWorldMap, CancelWritesNeitherBlockNorPointer) {
  WorldFixture f;
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  std::int32_t origSize = 10;
  const SaveMapResult result = SaveShownWorldMap(f.image, boxes, f.tiles, "300200", 1, origSize);
  EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
  EXPECT_EQ(result.saveStatus, 2);
  EXPECT_EQ(origSize, 10);
  EXPECT_EQ(f.OnDisk(), f.before);
}

TEST(SaveShownWorldMap, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    std::size_t imageSize;
    const char* text24;
    bool noise;
    const char* message;
  };
  // Each case passes the checks before its own. "3002OO" has six characters, but two are the
  // letter O; 4001F0 leaves only 16 bytes before the end at 0x400200; and the 0x500200 image is
  // big enough for 400200, so only the cartridge limit can refuse it.
  const Case cases[] = {
      {"five digits", 0x400200, "80000", false, "Map Data Location must be 6 digits long"},
      {"seven digits", 0x400200, "1000200", false, "Map Data Location must be 6 digits long"},
      {"below the header", 0x400200, "100", false, "Map Data Location must be 6 digits long"},
      {"bad hex", 0x400200, "3002OO", false, "The number 3002OO you've entered is not valid hex"},
      {"past a 24-Mbit image", 0x300200, "300200", false, "The world map ("},
      {"runs past the end", 0x400200, "4001F0", false, "The world map ("},
      {"beyond the cartridge", 0x500200, "400200", false, "The world map's Map Data Location must lie below 0x400200"},
      {"too long for a length word", 0x400200, "300200", true, "The world map compresses to "},
  };
  for (const Case& c : cases) {
    WorldFixture f(c.imageSize);
    if (c.noise) {
      // Random cells hardly compress, so 65536 of them outgrow a 16-bit length. The fixed seed
      // makes each run use the same map.
      std::mt19937 random(9);
      for (auto& cell : f.tiles.cells) cell = static_cast<std::uint8_t>(random());
    }
    RecordingMessageBoxes boxes;
    std::int32_t origSize = 0x7FFF;
    EXPECT_EQ(SaveShownWorldMap(f.image, boxes, f.tiles, c.text24, 1, origSize).outcome, CommandOutcome::Refused)
        << c.name;
    ASSERT_FALSE(boxes.shown.empty()) << c.name;
    // Only the last box is compared, and only its beginning, since some messages go on with
    // numbers.
    EXPECT_EQ(boxes.shown.back().prompt.rfind(c.message, 0), 0u) << c.name << ": " << boxes.shown.back().prompt;
    EXPECT_EQ(origSize, 0x7FFF) << c.name;
    EXPECT_EQ(f.OnDisk(), f.before) << c.name;
  }
}

TEST(SaveShownWorldMap, SixDigitsMessageHasTheErrorTitle) {
  WorldFixture f;
  RecordingMessageBoxes boxes;
  std::int32_t origSize = 0x7FFF;
  SaveShownWorldMap(f.image, boxes, f.tiles, "80000", 1, origSize);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Error");
}

}  // namespace
}  // namespace ombrivale
