/*
 * Tests three-byte pointers kept in an image, low byte first, and the conversion of a HiROM
 * address to an image position.
 */
#include "core/pointer24.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::ReadWholeFile;
using testing::SyntheticImage;

TEST(Pointer24, ReadsLowByteFirst) {
  SyntheticImage synthetic(16);
  synthetic.Put(3, {0x10, 0x20, 0x30});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  EXPECT_EQ(ReadPointer24(image, 3), 0x302010);
  EXPECT_EQ(ReadPointer24(image, 14), 0);  // partly past the end reads zeros
  EXPECT_EQ(ReadPointer24(image, 0x7FFFFFFF), 0);  // its last two bytes lie beyond any position
}

TEST(Pointer24, WritesOnlyTheLowThreeBytes) {
  SyntheticImage synthetic(8);
  synthetic.Put(0, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  // The top byte 0x7F is dropped, and the 0xAA on both sides of positions 1 to 3 reveals a write
  // that strays.
  ASSERT_TRUE(WritePointer24(image, 0x7F123456, 1));
  ASSERT_TRUE(image.Flush());
  const auto disk = ReadWholeFile(path);
  EXPECT_EQ(disk[0], 0xAA);
  EXPECT_EQ(disk[1], 0x56);
  EXPECT_EQ(disk[2], 0x34);
  EXPECT_EQ(disk[3], 0x12);
  EXPECT_EQ(disk[4], 0xAA);
}

TEST(HiRomPointer, BecomesTheImagePosition) {
  // Arguments run low, high, bank: 0xEEB20F less 0xC00000 is 0x2EB20F, and the 0x200-byte header
  // brings it to 0x2EB40F.
  EXPECT_EQ(HiRomToImagePosition(0x0F, 0xB2, 0xEE), 0x2EB40F);
  EXPECT_EQ(HiRomToImagePosition(0x00, 0x00, 0xC0), 0x200);
  EXPECT_EQ(HiRomToImagePosition(0xFF, 0xFF, 0xFF), 0x4001FF);
}

}  // namespace
}  // namespace ombrivale
