/*
 * Tests two commands on an image file: ExpandRom, which zero-fills a 24-Mbit image up to 0x400200
 * bytes, and ApplyDialoguePatch, which writes a table of three-byte dialogue pointers into the
 * area gained. The patch therefore refuses an image that has not been expanded. The tests build a
 * SyntheticImage, open it from disk through Opened, run a command with RecordingMessageBoxes in
 * place of a user, and look at the file afterwards. Both commands ask before they overwrite other
 * data in that area, and RunAnsweringItsQuestion covers the exchange for either.
 */
#include "core/rom_expansion.h"

#include <gtest/gtest.h>

#include "core/dialogue_patch.h"
#include "core/file_changes.h"
#include "core/patch_flags.h"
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

// Writes and opens the image on construction, so that before holds the file's starting bytes for
// later comparison.
struct Opened : ImageOnDisk {
  explicit Opened(SyntheticImage& s) { WriteAndOpen(s); }
};

// Runs `command` on the image of `s`, which asks one OK/Cancel question
// and is answered with `answer`. After Cancel it reports so and the file is
// as it was; after OK it is done. Returns the file as the command leaves it.
std::vector<std::uint8_t> RunAnsweringItsQuestion(CommandOutcome (*command)(ImageFile&, MessageBoxes&),
                                                  SyntheticImage& s, MessageAnswer answer) {
  SCOPED_TRACE(answer == MessageAnswer::Ok ? "answered OK" : "answered Cancel");
  Opened o(s);
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(answer);
  const CommandOutcome outcome = command(o.image, boxes);
  EXPECT_EQ(boxes.shown.size(), 1u);
  // The function returns a value, which rules out gtest's ASSERT macros; this check keeps a
  // missing question from indexing an empty list.
  if (!boxes.shown.empty()) {
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  }
  const std::vector<std::uint8_t> after = o.OnDisk();
  if (answer == MessageAnswer::Cancel) {
    EXPECT_EQ(outcome, CommandOutcome::Cancelled);
    EXPECT_EQ(after, o.before);
  } else {
    EXPECT_EQ(outcome, CommandOutcome::Done);
  }
  return after;
}

// Fills n bytes with a fixed pattern: 7, 138, 13 and so on, modulo 256. As 131 is odd, 256 bytes
// in a row are all different, so data shifted by a few bytes shows up in a comparison.
std::vector<std::uint8_t> Noise(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return bytes;
}

TEST(ExpandRom, Grows24MbitTo32MbitWithZeros) {
  SyntheticImage s;
  s.Put(0, Noise(0x1000));
  // This block ends exactly at 0x300200, so the old last bytes border the new zeros.
  s.Put(0x2FF000, Noise(0x1200));
  Opened o(s);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ExpandRom(o.image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  const auto after = o.OnDisk();
  ASSERT_EQ(after.size(), 0x400200u);
  EXPECT_EQ(Slice(after, 0, 0x300200), o.before);
  EXPECT_EQ(Slice(after, 0x300200, 0x100000), std::vector<std::uint8_t>(0x100000, 0));

  // Again: the area is empty, so nothing is asked and nothing changes.
  EXPECT_EQ(ExpandRom(o.image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(o.OnDisk(), after);
}

TEST(ExpandRom, DataInTheExpansionAreaIsErasedOnlyAfterOk) {
  for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    SyntheticImage s(0x400200);
    // One nonzero byte near the end of the area 0x300200 to 0x4001FF is enough to bring up the
    // question.
    s.Put(0x3FFFF0, {1});
    const std::vector<std::uint8_t> after = RunAnsweringItsQuestion(ExpandRom, s, answer);
    if (answer == MessageAnswer::Ok) {
      EXPECT_EQ(after, std::vector<std::uint8_t>(0x400200, 0));
    }
  }
}

TEST(ExpandRom, NeverTruncatesALongerFile) {
  SyntheticImage s(0x400300);
  s.Put(0x400200, Noise(0x100));
  Opened o(s);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ExpandRom(o.image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());  // bytes past 0x4001FF are not erased, so not asked about
  EXPECT_EQ(o.OnDisk(), o.before);
}

TEST(ExpandRom, AShortImageIsRefused) {
  SyntheticImage s(0x2000);
  s.Put(0, Noise(0x2000));
  Opened o(s);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ExpandRom(o.image, boxes), CommandOutcome::Refused);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(boxes.shown[0].prompt,
            "The image is 0x2000 bytes long, shorter than a 24-Mbit image (0x300200 bytes with its header). It was "
            "not expanded.");
  EXPECT_EQ(o.OnDisk(), o.before);
}

// An expanded image whose 16-bit dialogue table holds known offsets.
void PutDialogueTable(SyntheticImage& s) {
  // Each entry gets its own value; the largest, 3326 * 17 + 3 = 56545, still fits in 16 bits.
  for (int i = 0; i < kDialogueCount; ++i)
    s.PutWord(kDialoguePointerTable + 2 * i, static_cast<std::uint16_t>(i * 17 + 3));
  s.Put(kPatchFlagByteA, {0xFF, 0xFF});
}

TEST(DialoguePatch, RelocatesTheTableAndPatchesTheLookup) {
  SyntheticImage s(0x400200);
  PutDialogueTable(s);
  Opened o(s);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ApplyDialoguePatch(o.image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  const auto after = o.OnDisk();
  // Ranges exclude their end: 3327 entries of 3 bytes fill 0x300200 to 0x3028FC, the lookup takes
  // 29 bytes and the flag one.
  ExpectChangesOnlyIn(o.before, after, {{0x300200, 0x3028FD}, {0x81BF, 0x81DC}, {0x3000E1, 0x3000E2}});

  auto entry = [&](int i) { return Slice(after, 0x300200 + 3 * static_cast<std::size_t>(i), 3); };
  EXPECT_EQ(entry(0), (std::vector<std::uint8_t>{0x03, 0x00, 0xCD}));
  // The third byte turns from 0xCD at entry 1591 to 0xCE at entry 1592. Entry 1591 sits at
  // 0x300200 + 3 * 1591 = 0x3014A5 and its word is 27050, or 0x69AA, so it is stored as AA 69 CD.
  const std::uint16_t w1591 = 1591 * 17 + 3, w1592 = 1592 * 17 + 3, w3326 = 3326 * 17 + 3;
  EXPECT_EQ(Slice(after, 0x3014A5, 3),
            (std::vector<std::uint8_t>{static_cast<std::uint8_t>(w1591), static_cast<std::uint8_t>(w1591 >> 8), 0xCD}));
  EXPECT_EQ(Slice(after, 0x3014A8, 3),
            (std::vector<std::uint8_t>{static_cast<std::uint8_t>(w1592), static_cast<std::uint8_t>(w1592 >> 8), 0xCE}));
  EXPECT_EQ(Slice(after, 0x3028FA, 3),
            (std::vector<std::uint8_t>{static_cast<std::uint8_t>(w3326), static_cast<std::uint8_t>(w3326 >> 8), 0xCE}));
  EXPECT_EQ(after[0x3028FD], 0);
  EXPECT_EQ(Slice(after, 0x81BF, 29),
            (std::vector<std::uint8_t>{0xC2, 0x20, 0xA5, 0xD0, 0xAA, 0xA8, 0xE8, 0xE8, 0x88, 0xC0,
                                       0x00, 0x00, 0xD0, 0xF8, 0xBF, 0x00, 0x00, 0xF0, 0x85, 0xC9,
                                       0x98, 0xE2, 0x20, 0xBF, 0x02, 0x00, 0xF0, 0x85, 0xCB}));
  // The byte was 0xFF; only bit 1 is cleared, which ReadPatchFlags reports below as
  // dialoguePatched.
  EXPECT_EQ(after[0x3000E1], 0xFD);
  // The 16-bit table is copied rather than moved, so its old bytes stay in place.
  EXPECT_EQ(Slice(after, 0xCE802, 2 * kDialogueCount), Slice(o.before, 0xCE802, 2 * kDialogueCount));

  PatchFlags flags;
  ReadPatchFlags(o.image, flags);
  EXPECT_TRUE(flags.dialoguePatched);

  // Twice: the table found is the one the patch writes, so nothing is asked.
  EXPECT_EQ(ApplyDialoguePatch(o.image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(o.OnDisk(), after);
}

TEST(DialoguePatch, KeepsTheOtherFlagBits) {
  SyntheticImage s(0x400200);
  s.Put(kPatchFlagByteB, {0x6A});
  Opened o(s);
  RecordingMessageBoxes boxes;
  ASSERT_EQ(ApplyDialoguePatch(o.image, boxes), CommandOutcome::Done);
  // 0x6A is 0110 1010 in binary; clearing bit 1 alone gives 0x68, so even the unread bits 5 and 6
  // stay set.
  EXPECT_EQ(o.OnDisk()[0x3000E1], 0x68);
}

TEST(DialoguePatch, AnUnexpandedImageIsRefused) {
  // The default image ends at 0x300200, just where the new table would begin.
  SyntheticImage s;
  PutDialogueTable(s);
  Opened o(s);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ApplyDialoguePatch(o.image, boxes), CommandOutcome::Refused);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "The dialogue patch puts its table into the expansion area, which this image does not have (it is "
            "0x300200 bytes long). Expand the image to 32 Mbit first.");
  EXPECT_EQ(o.OnDisk(), o.before);
}

TEST(DialoguePatch, OtherDataInTheTablesPlaceIsOverwrittenOnlyAfterOk) {
  for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    SyntheticImage s(0x400200);
    PutDialogueTable(s);
    s.Put(0x3028FC, {0x99});  // the last byte of the table's place
    const std::vector<std::uint8_t> after = RunAnsweringItsQuestion(ApplyDialoguePatch, s, answer);
    if (answer == MessageAnswer::Ok) {
      // The third byte of entry 3326 has replaced the 0x99.
      EXPECT_EQ(after.at(0x3028FC), 0xCE);
    }
  }
}

}  // namespace
}  // namespace ombrivale
