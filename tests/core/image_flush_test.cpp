// Flushing the image: which bytes reach the file, in what order, and what a
// failure, a missing journal or another program's change does.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/image_opening.h"
#include "core/map_saving.h"
#include "logged_image_on_disk.h"
#include "map_save_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"
#include "support/save_marks.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

TEST(MergeNearRanges, JoinsRangesCloserThanTheGap) {
  struct Case {
    const char* what;
    std::vector<FileRange> in, out;
  };
  const Case cases[] = {
      {"63 bytes apart: one write", {{0, 1}, {64, 65}}, {{0, 65}}},
      {"64 bytes apart: two", {{0, 1}, {65, 66}}, {{0, 1}, {65, 66}}},
      {"touching", {{0, 4}, {4, 8}}, {{0, 8}}},
      {"out of order and overlapping", {{100, 300}, {0, 10}, {250, 260}}, {{0, 10}, {100, 300}}},
      {"empty ranges dropped", {{5, 5}, {200, 201}}, {{200, 201}}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeNearRanges(c.in, 64), c.out) << c.what;
}

using Flush = LoggedImageOnDisk;

TEST_F(Flush, WritesOnlyTheChangedBytesMergingNearOnes) {
  const std::uint8_t a[3] = {1, 2, 3};
  image.WriteBlock(0x100, a);
  image.WriteByte(0x100 + 3 + 62, 4);  // 62 unchanged bytes between: one write
  image.WriteByte(0x8000, 5);          // far away: a write of its own
  EXPECT_EQ(image.RangesToFlush(), (std::vector<FileRange>{{0x100, 0x142}, {0x8000, 0x8001}}));
  ASSERT_TRUE(image.Flush());
  EXPECT_EQ(Writes(), 2u);
  EXPECT_EQ(ops.BytesWrittenTo(path), 0x42u + 1u);
  Bytes expected = synthetic.bytes();
  expected[0x100] = 1;
  expected[0x101] = 2;
  expected[0x102] = 3;
  expected[0x141] = 4;
  expected[0x8000] = 5;
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
}

TEST_F(Flush, RewritingTheBytesAFileHoldsWritesNothingAtAll) {
  image.WriteBlock(0x40, std::span(synthetic.bytes()).subspan(0x40, 0x800));
  EXPECT_TRUE(image.RangesToFlush().empty());
  ASSERT_TRUE(image.Flush());
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(ops.Count(Call::Open, JournalPathOf(path)), 0u);
  EXPECT_FALSE(image.HasUnflushedWrites());
}

// Only the bytes that differ go: a layer block rewritten with one cell
// painted changes a few bytes, not the block, let alone the span from the
// layer to the record.
TEST(FlushOfAMapSave, WritesNoMoreThanTheChangedBytesAndTheirSmallGaps) {
  FaultyFileOperations ops;  // outlives the image that uses it
  MapSaveFixture f;
  f.image.UseFileOperations(ops);
  ASSERT_TRUE(f.image.Open(f.path));
  f.layer3.at(5, 7) = 0x3C;
  f.texts.Text44 = "42";
  RecordingMessageBoxes boxes;
  ASSERT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  const std::vector<std::size_t> changed = DifferingPositions(f.before, f.OnDisk());
  ASSERT_FALSE(changed.empty());
  const std::size_t written = ops.BytesWrittenTo(f.path);
  EXPECT_GE(written, changed.size());
  // Every write begins and ends with a changed byte, with gaps under 64.
  EXPECT_LE(written, changed.size() + 63 * (changed.size() - 1));
  EXPECT_LE(ops.Count(Call::PWrite, f.path), 3u);  // the layer, the record
  EXPECT_LT(written, 200u);
}

TEST_F(Flush, TheJournalIsSyncedBeforeTheFileIsWrittenAndRemovedAfterItIsSynced) {
  image.WriteByte(0x10, 0xEE);
  ASSERT_TRUE(image.Flush());
  std::vector<std::string> steps;
  const std::string journal = JournalPathOf(path);
  for (const auto& l : ops.log) {
    const std::string who = l.path == path ? "image" : l.path == journal ? "journal" : "folder";
    if (l.call == Call::PWrite) steps.push_back("write " + who);
    if (l.call == Call::FSync) steps.push_back("sync " + who);
    if (l.call == Call::Unlink) steps.push_back("remove " + who);
    if (l.call == Call::SetXattr) steps.push_back("mark " + who);
  }
  std::vector<std::string> expected = {"write journal", "sync journal", "sync folder", "write image",
                                       "mark image",    "sync image",   "remove journal", "sync folder"};
  if (!KeepsSaveMarks(path)) expected.erase(expected.begin() + 4);  // a file system that keeps no mark
  EXPECT_EQ(steps, expected);
}

// Every save gives the file a new save mark, and its journal holds the mark
// from before and the new one.
TEST_F(Flush, EverySaveGivesTheFileANewSaveMarkThatItsJournalHolds) {
  if (!KeepsSaveMarks(path)) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  const auto markOfFile = [&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const std::optional<std::uint64_t> mark = ReadSaveMark(SystemFileOperations(), fd);
    ::close(fd);
    return mark;
  };
  ASSERT_EQ(markOfFile(), std::uint64_t{0});  // a new file has none
  image.WriteByte(0x10, 0xEE);
  ASSERT_TRUE(image.Flush());
  const std::optional<std::uint64_t> first = markOfFile();
  ASSERT_TRUE(first.has_value());
  EXPECT_NE(*first, 0u);
  image.WriteByte(0x20, 0xAA);
  ops.FailNth(Call::FSync, 3, EIO);  // journal, folder, then the image
  ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
  const DecodedJournal left = DecodeJournal(ReadWholeFile(JournalPathOf(path)));
  ASSERT_EQ(left.state, JournalState::Valid);
  EXPECT_EQ(left.journal.markBefore, *first);
  EXPECT_EQ(std::optional<std::uint64_t>(left.journal.mark), markOfFile());
  EXPECT_NE(left.journal.mark, *first);
}

TEST_F(Flush, AFailedWriteDropsTheWritesAndLeavesAJournalOfTheOldBytes) {
  image.WriteByte(0x20, 0xAA);
  image.WriteByte(0x9000, 0xBB);
  image.WriteByte(0x10000, 0xCC);  // one past the end: the file grows
  ops.FailNth(Call::PWrite, 3, ENOSPC);  // the journal, the first range, then this
  std::string error;
  EXPECT_EQ(image.Flush(FlushJournal::Write, &error), FlushResult::Failed);
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(image.LeftJournal());
  // The image reads as the file did before.
  EXPECT_EQ(image.ReadByte(0x20), synthetic.bytes()[0x20]);
  EXPECT_EQ(image.Size(), 0x10000);

  const DecodedJournal left = DecodeJournal(ReadWholeFile(JournalPathOf(path)));
  ASSERT_EQ(left.state, JournalState::Valid);
  EXPECT_EQ(left.journal.lengthBefore, 0x10000);
  EXPECT_EQ(left.journal.lengthAfter, 0x10001);
  ASSERT_EQ(left.journal.records.size(), 3u);
  EXPECT_EQ(left.journal.records[0].position, 0x20);
  EXPECT_EQ(left.journal.records[0].original, Bytes{synthetic.bytes()[0x20]});
  EXPECT_EQ(left.journal.records[0].replacement, Bytes{0xAA});
  EXPECT_EQ(left.journal.records[1].original, Bytes{synthetic.bytes()[0x9000]});
  EXPECT_EQ(left.journal.records[1].replacement, Bytes{0xBB});
  EXPECT_EQ(left.journal.records[2].position, 0x10000);  // past the old end: only new bytes
  EXPECT_TRUE(left.journal.records[2].original.empty());
  EXPECT_EQ(left.journal.records[2].replacement, Bytes{0xCC});
}

// A write past the end of the file, with a gap before it, is journaled as
// new bytes only. At the next Open, a file that lost part of that flush is
// put back to its old bytes and length; one that holds all of it is kept as
// the flush left it, and nothing is asked.
TEST_F(Flush, AJournalOfAWritePastTheEndIsPutBackAtOpenUnlessItWasAllWritten) {
  struct Case {
    const char* what;
    bool lost;  // the write at 0x20 did not reach the disk
  };
  for (const Case c : {Case{"all written", false}, Case{"the first write lost", true}}) {
    synthetic.WriteToTempFile();
    ASSERT_TRUE(image.Open(path)) << c.what;
    image.WriteByte(0x20, 0xAA);
    image.WriteByte(0x10008, 0xCC);
    ops.FailNth(Call::FSync, 3, EIO);  // journal, folder, then the image
    ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed) << c.what;
    image.Close();
    ASSERT_EQ(OnDisk().size(), 0x10009u) << c.what;
    if (c.lost) ChangeBehindTheEditor(0x20, synthetic.bytes()[0x20]);
    const Bytes left = OnDisk();
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open) << c.what;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes.shown[0].buttons, c.lost ? MessageButtons::OkCancel : MessageButtons::Ok)
        << c.what << ": " << boxes.shown[0].prompt;
    EXPECT_EQ(OnDisk(), c.lost ? synthetic.bytes() : left) << c.what;
    EXPECT_FALSE(fs::exists(JournalPathOf(path))) << c.what;
  }
}

// The next flush of the same image first puts the failed one's bytes back,
// so that only its own writes reach the file.
TEST_F(Flush, TheNextFlushMendsAFailedOneFirst) {
  image.WriteByte(0x20, 0xAA);
  ops.FailNth(Call::FSync, 3, EIO);  // journal, folder, then the image
  EXPECT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
  ASSERT_EQ(OnDisk()[0x20], 0xAA);  // written, not synced
  image.WriteByte(0x30, 0xDD);
  ASSERT_TRUE(image.Flush());
  Bytes expected = synthetic.bytes();
  expected[0x30] = 0xDD;
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_FALSE(image.LeftJournal());
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
}

// The journal a failed flush left is put back by the next one only while
// the file still holds, in its ranges, the bytes from before or from that
// flush: not over another program's change to them.
TEST_F(Flush, ItsOwnLeftJournalIsNotPutBackOverAnotherProgramsChange) {
  image.WriteByte(0x20, 0xAA);
  ops.FailNth(Call::FSync, 3, EIO);  // journal, folder, then the image
  ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
  ASSERT_TRUE(image.LeftJournal());
  ChangeBehindTheEditor(0x20, 0x55);
  const Bytes theirs = OnDisk();
  const Bytes journal = ReadWholeFile(JournalPathOf(path));

  image.WriteByte(0x30, 0xDD);
  RecordingMessageBoxes boxes;  // OK to writing over the changed file
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].prompt.find("does not belong to the file as it is now"), std::string::npos)
      << boxes.shown[1].prompt;
  // Nor does the next Open put it back: no such promise is made.
  EXPECT_EQ(boxes.shown[1].prompt.find("the next time the file is opened"), std::string::npos)
      << boxes.shown[1].prompt;
  EXPECT_EQ(OnDisk(), theirs);
  EXPECT_EQ(ReadWholeFile(JournalPathOf(path)), journal);

  std::string error;  // nor by a flush that asks nothing
  image.WriteByte(0x30, 0xDD);
  EXPECT_EQ(image.Flush(FlushJournal::Write, &error), FlushResult::Failed);
  EXPECT_NE(error.find("does not belong"), std::string::npos) << error;
  EXPECT_EQ(OnDisk(), theirs);
}

// Without a journal a failed flush leaves nothing to put back: its ranges are
// written again, with the bytes the file held, by the next one; a file it
// made longer is cut back.
TEST_F(Flush, AFailedFlushWithoutAJournalIsMendedByTheNextOne) {
  image.WriteByte(0x20, 0xAA);
  image.WriteByte(0x10004, 0xCC);
  ops.FailNth(Call::FSync, 1, EIO);
  EXPECT_EQ(image.Flush(FlushJournal::Skip, nullptr), FlushResult::Failed);
  EXPECT_FALSE(image.LeftJournal());
  ASSERT_EQ(OnDisk().size(), 0x10005u);
  EXPECT_TRUE(image.HasUnflushedWrites());
  ASSERT_TRUE(image.Flush());
  EXPECT_EQ(OnDisk(), synthetic.bytes());
}

TEST_F(Flush, AJournalThatCannotBeMadeLeavesTheFileUntouchedAndTheWritesPending) {
  ops.FailOpensOf(JournalPathOf(path), EACCES);
  image.WriteByte(0x20, 0xAA);
  std::string error;
  EXPECT_EQ(image.Flush(FlushJournal::Write, &error), FlushResult::JournalNotWritten);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(image.ReadByte(0x20), 0xAA);
  EXPECT_EQ(image.Flush(FlushJournal::Skip, &error), FlushResult::Done);
  EXPECT_EQ(OnDisk()[0x20], 0xAA);
}

TEST_F(Flush, AJournalThatCannotBeSyncedIsRemovedAndTheFileUntouched) {
  ops.FailNth(Call::FSync, 1, EIO);
  image.WriteByte(0x20, 0xAA);
  EXPECT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::JournalNotWritten);
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  EXPECT_EQ(Writes(), 0u);
}

// A file at the journal's name that this image did not write is neither
// used nor replaced.
TEST_F(Flush, AnotherFileAtTheJournalsNameIsLeftAloneAndNothingIsWritten) {
  const Bytes theirs = {1, 2, 3};
  std::ofstream(JournalPathOf(path), std::ios::binary).write("\1\2\3", 3);
  image.WriteByte(0x20, 0xAA);
  std::string error;
  EXPECT_EQ(image.Flush(FlushJournal::Write, &error), FlushResult::Failed);
  EXPECT_NE(error.find("Nothing was written"), std::string::npos) << error;
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(ReadWholeFile(JournalPathOf(path)), theirs);
  EXPECT_FALSE(image.LeftJournal());
}

TEST_F(Flush, AChangeOnDiskIsSeenUntilTheFileIsReadAgain) {
  EXPECT_FALSE(image.ChangedOnDisk());
  image.WriteByte(0x20, 0xAA);
  ASSERT_TRUE(image.Flush());
  EXPECT_FALSE(image.ChangedOnDisk());  // its own save is not someone else's change

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a byte changed", [&] { ChangeBehindTheEditor(0x40, 0x99); }},
      {"bytes added", [&] { std::ofstream(path, std::ios::binary | std::ios::app).put(0); }},
      {"replaced by another file of the same bytes", [&] {
         const std::string other = path + ".other";
         const Bytes same = OnDisk();
         std::ofstream(other, std::ios::binary)
             .write(reinterpret_cast<const char*>(same.data()), static_cast<std::streamsize>(same.size()));
         fs::rename(other, path);
       }},
      {"removed", [&] { fs::remove(path); }},
  };
  image.Close();  // each case is a fresh opening of the file
  for (const Case& c : cases) {
    ImageFile fresh(ops);
    synthetic.WriteToTempFile();
    ASSERT_TRUE(fresh.Open(path)) << c.what;
    c.change();
    EXPECT_TRUE(fresh.ChangedOnDisk()) << c.what;
  }
}

// The shared end of every writing command.
TEST_F(Flush, WhenTheFileChangedOnDiskCancelWritesNothing) {
  ChangeBehindTheEditor(0x40, 0x99);
  const Bytes theirs = OnDisk();
  image.WriteByte(0x20, 0xAA);
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Cancelled);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_NE(boxes.shown[0].prompt.find("The file " + path + " has changed on disk"), std::string::npos);
  EXPECT_EQ(OnDisk(), theirs);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_FALSE(image.HasUnflushedWrites());
  EXPECT_EQ(image.ReadByte(0x20), synthetic.bytes()[0x20]);
}

TEST_F(Flush, WhenTheFileChangedOnDiskOkWritesTheCommandsBytesOverItAndKeepsTheRest) {
  ChangeBehindTheEditor(0x40, 0x99);
  image.WriteByte(0x20, 0xAA);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  Bytes expected = synthetic.bytes();
  expected[0x40] = 0x99;
  expected[0x20] = 0xAA;
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(image.ReadByte(0x40), 0x99);  // the image reads what the file holds
  EXPECT_FALSE(image.ChangedOnDisk());
}

// Values written as they were read are still the user's save: when another
// program has changed those bytes since, the command asks, and OK puts the
// values back over the other program's change.
TEST_F(Flush, ACommandThatChangesNoByteStillAsksAboutAChangedFileAndWritesItsValues) {
  struct Case {
    MessageAnswer answer;
    CommandOutcome outcome;
    std::uint8_t onDisk;
  };
  const std::uint8_t mine = synthetic.bytes()[0x20];
  for (const Case c : {Case{MessageAnswer::Cancel, CommandOutcome::Cancelled, 0x99},
                       Case{MessageAnswer::Ok, CommandOutcome::Done, mine}}) {
    ChangeBehindTheEditor(0x20, 0x99);
    image.WriteByte(0x20, mine);
    RecordingMessageBoxes boxes;
    boxes.AnswerNext(c.answer);
    EXPECT_EQ(FlushCommandWrites(image, boxes), c.outcome);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].prompt.find("has changed on disk"), std::string::npos);
    EXPECT_EQ(OnDisk()[0x20], c.onDisk);
  }
}

// A command that writes nothing at all leaves a file another program made
// longer as long as it is (a 24-Mbit image expanded elsewhere keeps its
// expansion), after asking, since the file is not the one the editor read.
TEST_F(Flush, ACommandThatWritesNothingLeavesALongerFileWhole) {
  Bytes longer = synthetic.bytes();
  longer.resize(longer.size() + 0x1000, 0x5E);
  RewriteAsAnotherProgram(path, longer);
  for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    RecordingMessageBoxes boxes;
    boxes.AnswerNext(answer);
    FlushCommandWrites(image, boxes);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(OnDisk(), longer);
  }
  EXPECT_EQ(image.Size(), static_cast<std::int32_t>(longer.size()));  // OK read it afresh
  EXPECT_EQ(Writes(), 0u);
  // The flush itself, asked nothing, cuts nothing either.
  RewriteAsAnotherProgram(path, synthetic.bytes());
  ASSERT_TRUE(image.ReloadFromDisk(nullptr));
  longer = synthetic.bytes();
  longer.resize(longer.size() + 0x1000, 0x5E);
  RewriteAsAnotherProgram(path, longer);
  ASSERT_TRUE(image.Flush());
  image.WriteByte(0x20, 0xAA);
  ASSERT_TRUE(image.Flush());
  longer[0x20] = 0xAA;
  EXPECT_EQ(OnDisk(), longer);
}

// Only what a failed flush of this image added is cut back.
TEST_F(Flush, WhatAFailedFlushAddedIsCutBackAndNoMore) {
  image.WriteByte(0x10010, 0xCC);
  ops.FailNth(Call::FSync, 1, EIO);
  ASSERT_EQ(image.Flush(FlushJournal::Skip, nullptr), FlushResult::Failed);
  ASSERT_EQ(OnDisk().size(), 0x10011u);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(OnDisk(), synthetic.bytes());
}

// A file replaced by one too short to be an image is not written into, let
// alone made longer to take the command's writes.
TEST_F(Flush, AFileThatBecameTooShortIsNotGrown) {
  const Bytes tiny(0x100, 0x11);
  RewriteAsAnotherProgram(path, tiny);
  image.WriteByte(0x2000, 0xAA);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ASSERT_EQ(boxes.shown.size(), 2u);  // the question, then why nothing was written
  EXPECT_NE(boxes.shown[1].prompt.find("256 bytes (0x100) long, too short to be a cartridge image"),
            std::string::npos)
      << boxes.shown[1].prompt;
  EXPECT_NE(boxes.shown[1].prompt.find("Nothing was written to it."), std::string::npos);
  EXPECT_EQ(OnDisk(), tiny);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_FALSE(image.HasUnflushedWrites());
}

TEST_F(Flush, WithoutAJournalTheUserIsAskedFirst) {
  ops.FailOpensOf(JournalPathOf(path), EACCES);
  struct Case {
    MessageAnswer answer;
    CommandOutcome outcome;
    std::uint8_t onDisk;
  };
  for (const Case c : {Case{MessageAnswer::Cancel, CommandOutcome::Cancelled, synthetic.bytes()[0x20]},
                       Case{MessageAnswer::Ok, CommandOutcome::Done, 0xAA}}) {
    image.WriteByte(0x20, 0xAA);
    RecordingMessageBoxes boxes;
    boxes.AnswerNext(c.answer);
    EXPECT_EQ(FlushCommandWrites(image, boxes), c.outcome);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_NE(boxes.shown[0].prompt.find("Permission denied"), std::string::npos) << boxes.shown[0].prompt;
    EXPECT_NE(boxes.shown[0].prompt.find("OK saves without a journal"), std::string::npos);
    EXPECT_EQ(OnDisk()[0x20], c.onDisk);
  }
}

TEST_F(Flush, AFailureIsShownWithTheSystemsReasonAndWhereTheOldBytesAre) {
  image.WriteByte(0x20, 0xAA);
  ops.FailNth(Call::PWrite, 2, ENOSPC);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  const std::string& prompt = boxes.shown[0].prompt;
  EXPECT_EQ(boxes.shown[0].title, "Error");
  EXPECT_NE(prompt.find("No space left on device"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("The save did not go through"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find(JournalPathOf(path)), std::string::npos) << prompt;
  EXPECT_TRUE(fs::exists(JournalPathOf(path)));
}

}  // namespace
}  // namespace ombrivale::testing
