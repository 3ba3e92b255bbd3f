/*
 * Tests how ReadPatchFlags turns the two flag bytes of an image into the fields of a PatchFlags.
 * Read writes both bytes into a temporary image file, opens it and returns the flags; CountSet
 * totals them, so a test can show that no flag besides the expected ones came on.
 */
#include "core/patch_flags.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;

int CountSet(const PatchFlags& f) {
  int n = f.dialoguePatched + f.b0 + f.b2 + f.b3 + f.b4;
  for (bool a : f.a) n += a;
  return n;
}

PatchFlags Read(std::uint8_t a, std::uint8_t b) {
  SyntheticImage synthetic;
  synthetic.Put(kPatchFlagByteA, {a, b});
  ImageFile image;
  EXPECT_TRUE(image.Open(synthetic.WriteToTempFile()));
  PatchFlags flags;
  ReadPatchFlags(image, flags);
  return flags;
}

TEST(ReadPatchFlags, ABitOfZeroMeansThePatchIsPresent) {
  EXPECT_EQ(CountSet(Read(0xFF, 0xFF)), 0);
  // 0xFD clears only bit 1 of the second byte, which is the dialogue patch's bit.
  const PatchFlags dialogue = Read(0xFF, 0xFD);
  EXPECT_TRUE(dialogue.dialoguePatched);
  EXPECT_EQ(CountSet(dialogue), 1);
  EXPECT_EQ(CountSet(Read(0x00, 0x00)), 13);
  // Bits 5-7 of the second byte are not read.
  EXPECT_EQ(CountSet(Read(0xFF, 0x1F)), 0);
  const PatchFlags mixed = Read(0xFE, 0xFA);  // a[0], b0, b2
  EXPECT_TRUE(mixed.a[0]);
  EXPECT_TRUE(mixed.b0);
  EXPECT_TRUE(mixed.b2);
  EXPECT_FALSE(mixed.dialoguePatched);
  EXPECT_EQ(CountSet(mixed), 3);
}

TEST(ReadPatchFlags, AReadingNeverClearsAFlag) {
  SyntheticImage synthetic;
  synthetic.Put(kPatchFlagByteA, {0xFF, 0xFF});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  PatchFlags flags;
  flags.dialoguePatched = true;
  flags.a[3] = true;
  ReadPatchFlags(image, flags);
  EXPECT_TRUE(flags.dialoguePatched);
  EXPECT_TRUE(flags.a[3]);
}

TEST(ReadPatchFlags, FlagBytesPastTheEndOfAShortImageMeanNoPatch) {
  SyntheticImage synthetic(0x1000);
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  PatchFlags flags;
  ReadPatchFlags(image, flags);
  // A zero bit means present, so bytes past the end that counted as zeros would set all 13 flags
  // instead of none.
  EXPECT_EQ(CountSet(flags), 0);
}

}  // namespace
}  // namespace ombrivale
