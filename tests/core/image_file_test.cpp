/*
 * Checks an image file held in memory while it is open. Reads and writes work on the held bytes,
 * and the file on disk changes just when the image is flushed; closing without a flush drops what
 * is pending. Reads outside the file give 0, while a write past the end makes the file longer.
 * Most tests write a small synthetic image to disk, open it and compare it with the file read
 * separately.
 */
#include "core/image_file.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::ReadWholeFile;
using testing::SyntheticImage;

TEST(ImageFile, ReadsBytesAndWordsAtPositions) {
  SyntheticImage synthetic(16);
  synthetic.Put(4, {0x34, 0x12, 0xFF, 0x80});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  EXPECT_EQ(image.ReadByte(4), 0x34);
  // Words are stored low byte first, so 0x34, 0x12 reads as 0x1234.
  EXPECT_EQ(image.ReadWord(4), 0x1234);
  // The bytes FF 80 make 0x80FF, which is -32513 when signed.
  EXPECT_EQ(image.ReadSignedWord(6), static_cast<std::int16_t>(0x80FF));
  EXPECT_EQ(image.Size(), 16);
}

TEST(ImageFile, ReadsOutsideTheFileGiveZero) {
  SyntheticImage synthetic(4);
  synthetic.Put(0, {1, 2, 3, 4});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  EXPECT_EQ(image.ReadByte(-1), 0);
  EXPECT_EQ(image.ReadByte(4), 0);
  EXPECT_EQ(image.ReadByte(0x7FFFFFFF), 0);
  EXPECT_EQ(image.ReadWord(3), 4);  // high byte past the end reads 0
  // Filled with 9 so that the zeros below can come just from the read.
  std::uint8_t block[4] = {9, 9, 9, 9};
  // Covers positions -2 to 1: two zeros for those before the file, then its first two bytes.
  image.ReadBlock(-2, block);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[1], 0);
  EXPECT_EQ(block[2], 1);
  EXPECT_EQ(block[3], 2);
}

TEST(ImageFile, OpeningChangesNothingOnDisk) {
  SyntheticImage synthetic(64);
  for (int i = 0; i < 64; ++i) synthetic.bytes()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
  const std::string path = synthetic.WriteToTempFile();
  {
    ImageFile image;
    ASSERT_TRUE(image.Open(path));
    image.Close();
  }
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
}

TEST(ImageFile, WritesAreSeenAtOnceAndOnDiskAfterFlush) {
  SyntheticImage synthetic(8);
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  ASSERT_TRUE(image.WriteWord(2, 0xBEEF));
  EXPECT_EQ(image.ReadByte(2), 0xEF);
  EXPECT_EQ(image.ReadByte(3), 0xBE);
  EXPECT_EQ(ReadWholeFile(path)[2], 0);  // not yet flushed
  ASSERT_TRUE(image.Flush());
  const auto disk = ReadWholeFile(path);
  EXPECT_EQ(disk[2], 0xEF);
  EXPECT_EQ(disk[3], 0xBE);
  EXPECT_EQ(disk.size(), 8u);
}

TEST(ImageFile, WritePastTheEndExtendsTheFile) {
  SyntheticImage synthetic(8);
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  // The valid positions are 0 to 7, so 8 appends directly and leaves no gap.
  ASSERT_TRUE(image.WriteByte(8, 0x55));  // one byte past the end
  ASSERT_TRUE(image.Flush());
  auto disk = ReadWholeFile(path);
  ASSERT_EQ(disk.size(), 9u);
  EXPECT_EQ(disk[8], 0x55);
  // The file has 9 bytes by now, so positions 9 to 11 become zeros and the length 13.
  ASSERT_TRUE(image.WriteByte(12, 0x66));  // a gap is zero-filled
  ASSERT_TRUE(image.Flush());
  disk = ReadWholeFile(path);
  ASSERT_EQ(disk.size(), 13u);
  EXPECT_EQ(disk[10], 0);
  EXPECT_EQ(disk[12], 0x66);
}

TEST(ImageFile, RefusesNegativeWritesAndWritesWithoutAnImage) {
  ImageFile closed;
  EXPECT_FALSE(closed.WriteByte(0, 1));
  EXPECT_EQ(closed.ReadByte(0), 0);

  SyntheticImage synthetic(8);
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  EXPECT_FALSE(image.WriteByte(-1, 1));
  // The low byte would land on the largest 32-bit position and the high byte beyond it. The write
  // is refused as a whole, and the file does not grow.
  EXPECT_FALSE(image.WriteWord(0x7FFFFFFF, 1));
  ASSERT_TRUE(image.Flush());
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
}

TEST(ImageFile, AFailedOpenKeepsTheImageThatWasOpen) {
  SyntheticImage synthetic(8);
  synthetic.Put(0, {42});
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  std::string error;
  // The path and bytes of the earlier image must survive, so a failed open may not close or clear
  // it first.
  EXPECT_FALSE(image.Open("/nonexistent/dir/file.smc", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(image.IsOpen());
  EXPECT_EQ(image.Path(), path);
  EXPECT_EQ(image.ReadByte(0), 42);
}

// A command flushes before it ends; what is still pending at Close is what
// a failed or cancelled flush left, and is not written behind the user's back.
TEST(ImageFile, CloseDropsWritesThatWereNotFlushed) {
  SyntheticImage synthetic(8);
  const std::string path = synthetic.WriteToTempFile();
  {
    ImageFile image;
    ASSERT_TRUE(image.Open(path));
    // The image is destroyed at the end of this block without a flush, and that must not write the
    // byte either.
    image.WriteByte(1, 7);
  }
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
}

}  // namespace
}  // namespace ombrivale
