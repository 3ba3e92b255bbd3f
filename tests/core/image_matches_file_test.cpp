// What the file and the editor's copy of it hold after a failed save, a
// journal put back, a reload, and another program's change, whole files
// compared before and after.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/image_opening.h"
#include "core/rom_expansion.h"
#include "logged_image_on_disk.h"
#include "support/faulty_file_operations.h"
#include "support/recording_message_boxes.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ImageMatchesFile : public LoggedImageOnDisk {
 protected:
  explicit ImageMatchesFile(std::size_t size = 0x10000) : LoggedImageOnDisk(size) {}
  // A save of `value` at `at` that fails at the image's sync (EIO), after
  // its bytes were written: the file holds them, the editor reads as before.
  void FailSaveAtTheImagesSync(std::size_t at, std::uint8_t value, FlushJournal journal) {
    image.WriteByte(static_cast<ImagePosition>(at), value);
    // With a journal the image's sync comes after the journal's and its folder's.
    ops.FailNth(Call::FSync, journal == FlushJournal::Skip ? 1 : 3, EIO);
    ASSERT_EQ(image.Flush(journal, nullptr), FlushResult::Failed);
    ops.FailNth(Call::FSync, 0, 0);
  }
  // The editor reads what the file holds.
  void ExpectImageIsTheFile() {
    const Bytes file = OnDisk();
    const Bytes copy(image.Bytes().begin(), image.Bytes().end());
    EXPECT_EQ(copy.size(), file.size());
    const std::vector<std::size_t> differ = DifferingPositions(copy, file);
    EXPECT_TRUE(differ.empty()) << "the editor's copy differs from the file first at 0x" << std::hex << differ.front();
  }
  const Bytes& Before() { return synthetic.bytes(); }
  // A save of two ranges far apart (0x20, 0x8000) fails at the `nth` call
  // of kind `call` (EIO) and leaves its journal; another program changes a
  // byte elsewhere (0x4000); the command then writes a byte of its own
  // (0xC000). The file and the journal as they are then.
  struct OwnJournalScene {
    Bytes theirs;
    Bytes journal;
  };
  OwnJournalScene FailTwoRangesThenAnotherProgramChanges(FaultyFileOperations& ops, ImageFile& image, Call call,
                                                         int nth) {
    fs::remove(JournalPathOf(path));
    const std::string partials = fs::path(JournalPathOf(path)).filename().string() + ".partial";
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
      if (entry.path().filename().string().starts_with(partials)) fs::remove(entry.path());
    RewriteAsAnotherProgram(path, Before());
    EXPECT_TRUE(image.Open(path));
    image.WriteByte(0x20, 0xAA);
    image.WriteByte(0x8000, 0xBB);
    ops.FailNth(call, nth, EIO);
    EXPECT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
    ops.FailNth(call, 0, 0);
    EXPECT_TRUE(image.LeftJournal());
    OwnJournalScene scene{ChangeByteAsAnotherProgram(path, 0x4000, 0x55), ReadWholeFile(JournalPathOf(path))};
    image.WriteByte(0xC000, 0x77);
    ops.ClearLog();
    return scene;
  }
  // The file before the failed save with the other program's byte, and
  // with the command's byte too.
  Bytes PutBackBesideTheirs() {
    Bytes bytes = Before();
    bytes[0x4000] = 0x55;
    return bytes;
  }
  Bytes SavedBesideTheirs() {
    Bytes bytes = PutBackBesideTheirs();
    bytes[0xC000] = 0x77;
    return bytes;
  }
  // The file holds `expected`, whole; a difference is shown by its place.
  void ExpectFile(const Bytes& expected) {
    const Bytes file = OnDisk();
    EXPECT_EQ(file.size(), expected.size());
    const std::vector<std::size_t> differ = DifferingPositions(file, expected);
    EXPECT_TRUE(differ.empty()) << "the file differs first at 0x" << std::hex << differ.front();
  }
};

// A put-back after a reload leaves the editor knowing the old bytes are in
// the file: the failed save's value, saved again, is written again, and a
// save of bytes around it does not carry it into the file.
TEST_F(ImageMatchesFile, AfterItsJournalWasPutBackAFailedSavesValueIsNotTakenForTheFiles) {
  struct Write {
    std::size_t at;
    std::uint8_t value;
  };
  struct Case {
    const char* what;
    std::vector<Write> writes;
  };
  const Case cases[] = {
      {"the failed value saved again", {{0x20, 0xAA}}},
      {"bytes around it saved", {{0x1E, 0x22}, {0x22, 0x11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailSaveAtTheImagesSync(0x20, 0xAA, FlushJournal::Write);
    ASSERT_EQ(OnDisk()[0x20], 0xAA);
    ASSERT_TRUE(image.LeftJournal());
    RewriteAsAnotherProgram(path, OnDisk());  // rewritten as it was: only its times change

    Bytes expected = Before();
    for (const Write& w : c.writes) {
      image.WriteByte(static_cast<ImagePosition>(w.at), w.value);
      expected[w.at] = w.value;
    }
    RecordingMessageBoxes boxes;  // OK to the question about the changed file
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(Contains(boxes.shown[0].prompt, "has changed on disk"));
    ExpectFile(expected);
    EXPECT_FALSE(fs::exists(JournalPathOf(path)));
    ExpectImageIsTheFile();
    RewriteAsAnotherProgram(path, Before());
    ASSERT_TRUE(image.ReloadFromDisk(nullptr));
  }
}

// The journal this image left no longer fits the file only because of
// another program's change elsewhere, which the user chose to write over:
// its old bytes go back all the same, and the other program's byte stays.
// Changed inside the journal's ranges, or the journal itself changed, it
// is not put back, and neither file is touched.
TEST_F(ImageMatchesFile, ItsOwnJournalIsPutBackBesideAnotherProgramsChangeElsewhere) {
  struct Case {
    const char* what;
    std::size_t theirs;
    bool journalChanged;
    CommandOutcome outcome;
  };
  const Case cases[] = {
      {"a byte elsewhere changed", 0x40, false, CommandOutcome::Done},
      {"the byte the failed save wrote changed", 0x20, false, CommandOutcome::WriteFailed},
      {"the journal changed too", 0x40, true, CommandOutcome::WriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailSaveAtTheImagesSync(0x20, 0xAA, FlushJournal::Write);
    const Bytes theirs = ChangeByteAsAnotherProgram(path, c.theirs, 0x55);
    if (c.journalChanged) {  // a whole journal still, but not the one this image wrote
      DecodedJournal other = DecodeJournal(ReadWholeFile(JournalPathOf(path)));
      ASSERT_EQ(other.state, JournalState::Valid);
      other.journal.fingerprint ^= 1;
      RewriteAsAnotherProgram(JournalPathOf(path), EncodeJournal(other.journal));
    }
    const Bytes journal = ReadWholeFile(JournalPathOf(path));

    image.WriteByte(0x20, 0xAA);
    RecordingMessageBoxes boxes;  // OK to the question
    EXPECT_EQ(FlushCommandWrites(image, boxes), c.outcome);
    if (c.outcome == CommandOutcome::Done) {
      Bytes expected = Before();
      expected[c.theirs] = 0x55;
      expected[0x20] = 0xAA;
      ExpectFile(expected);
      EXPECT_FALSE(fs::exists(JournalPathOf(path)));
      ExpectImageIsTheFile();
    } else {
      ASSERT_EQ(boxes.shown.size(), 2u);
      EXPECT_TRUE(Contains(boxes.shown[1].prompt, "not put back")) << boxes.shown[1].prompt;
      ExpectFile(theirs);
      EXPECT_EQ(ReadWholeFile(JournalPathOf(path)), journal);
    }
    fs::remove(JournalPathOf(path));
    RewriteAsAnotherProgram(path, Before());
    ASSERT_TRUE(image.ReloadFromDisk(nullptr));
    ASSERT_TRUE(image.Flush());
    ASSERT_EQ(OnDisk(), Before());
  }
}

// The same put-back, killed at any call of the command that makes it: the
// next Open (OK to putting a journal back) leaves the file whole, as it was
// before the failed save with the other program's byte (and the command's
// own, once its save is through), or, killed before the journal is bound to
// the file as it now is, refuses the journal that no longer fits, with the
// file untouched and the journal as the failed save left it.
TEST_F(ImageMatchesFile, ItsOwnJournalPutBackBesideAnotherProgramsChangeIsWholeAfterAKillAtAnyCall) {
  struct Case {
    const char* what;
    Call call;
    int nth;
  };
  const Case cases[] = {
      {"the failed save wrote both its ranges", Call::FSync, 3},
      {"the failed save wrote its first range only", Call::PWrite, 3},
  };
  image.Close();
  const Bytes putBack = PutBackBesideTheirs(), saved = SavedBesideTheirs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto setUp = [&](FaultyFileOperations& ops, ImageFile& image) {
      return FailTwoRangesThenAnotherProgramChanges(ops, image, c.call, c.nth);
    };

    std::size_t calls = 0;
    {
      FaultyFileOperations measured;
      ImageFile image(measured);
      setUp(measured, image);
      RecordingMessageBoxes boxes;  // OK to the question
      ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
      calls = measured.log.size();
      ExpectFile(saved);
      EXPECT_FALSE(fs::exists(JournalPathOf(path)));
      EXPECT_FALSE(fs::exists(JournalPathOf(path) + ".partial"));
    }

    int refused = 0, restored = 0, whole = 0;
    for (std::size_t n = 1; n <= calls; ++n) {
      const std::string where = "killed at call " + std::to_string(n) + " of " + std::to_string(calls);
      OwnJournalScene scene;
      {
        FaultyFileOperations killed;
        ImageFile image(killed);
        scene = setUp(killed, image);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          killed.EndAtCall(static_cast<int>(n));
          RecordingMessageBoxes boxes;
          FlushCommandWrites(image, boxes);
          _exit(2);  // the command ended before call n
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FaultyFileOperations::kEndedStatus) << where;
      }  // the image closed here, as the killed editor's was

      RecordingMessageBoxes boxes;  // OK to putting a journal back
      const JournalCheck check = CheckLeftJournal(SystemFileOperations(), path, boxes);
      const Bytes now = OnDisk();
      if (check == JournalCheck::DontOpen) {
        ++refused;
        ASSERT_EQ(boxes.shown.size(), 1u) << where;
        EXPECT_TRUE(Contains(boxes.shown[0].prompt, "does not belong")) << where << ": " << boxes.shown[0].prompt;
        EXPECT_TRUE(now == scene.theirs) << where << ": the file is not as the failed save and the other program "
                                                      "left it";
        EXPECT_TRUE(ReadWholeFile(JournalPathOf(path)) == scene.journal) << where << ": the journal was changed";
        continue;
      }
      EXPECT_FALSE(fs::exists(JournalPathOf(path))) << where;
      if (now == putBack) {
        ++restored;
      } else if (now == saved) {
        ++whole;
      } else {
        // Only a journal bound to the file, whose save had written all its
        // bytes, keeps the file as that save left it.
        EXPECT_TRUE(now == scene.theirs && c.call == Call::FSync)
            << where << ": the file is neither as it was, nor put back, nor saved";
      }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(restored, 0);
    EXPECT_GT(whole, 0);
  }
}

// The same put-back, failing at any call of the command that makes it
// (EIO): the command is not reported done unless the file holds its byte;
// otherwise the file is untouched beside the journal the failed save left,
// or it is put back, or the journal beside it fits it; and the next command
// puts back what is left and saves, whole.
TEST_F(ImageMatchesFile, ItsOwnJournalPutBackBesideAnotherProgramsChangeIsMendedAfterAFailureAtAnyCall) {
  image.Close();
  const Bytes putBack = PutBackBesideTheirs(), saved = SavedBesideTheirs();
  std::vector<FaultyFileOperations::Logged> calls;
  {
    FaultyFileOperations measured;
    ImageFile image(measured);
    FailTwoRangesThenAnotherProgramChanges(measured, image, Call::PWrite, 3);
    RecordingMessageBoxes boxes;
    ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
    calls = measured.log;
  }
  std::map<Call, int> made;
  for (const FaultyFileOperations::Logged& call : calls) {
    const int nth = ++made[call.call];
    // A lock or a duplicate is not failed: the system gives no EIO for them.
    if (call.call == Call::Lock || call.call == Call::Duplicate) continue;
    const std::string where = "EIO at the " + std::to_string(nth) + ". call of kind " +
                              std::to_string(static_cast<int>(call.call)) + " (" + call.path + ")";
    FaultyFileOperations ops;
    ImageFile image(ops);
    const OwnJournalScene scene = FailTwoRangesThenAnotherProgramChanges(ops, image, Call::PWrite, 3);
    ops.FailNth(call.call, nth, EIO);
    RecordingMessageBoxes boxes;
    const CommandOutcome outcome = FlushCommandWrites(image, boxes);
    ops.FailNth(call.call, 0, 0);
    if (outcome == CommandOutcome::Done) {
      EXPECT_TRUE(OnDisk() == saved) << where << ": reported done, but the file does not hold the save";
      continue;
    }
    const Bytes now = OnDisk();
    if (!fs::exists(JournalPathOf(path))) {
      EXPECT_TRUE(now == putBack) << where << ": no journal, and the file is not put back";
    } else if (ReadWholeFile(JournalPathOf(path)) != scene.journal) {
      const int fd = ::open(path.c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(InspectLeftJournal(SystemFileOperations(), fd, path).outcome, JournalRestore::Restored)
          << where << ": the journal beside the file does not fit it";
      ::close(fd);
    } else {
      EXPECT_TRUE(now == scene.theirs) << where << ": the journal the failed save left is beside a changed file";
    }

    image.WriteByte(0xC000, 0x77);
    RecordingMessageBoxes again;
    EXPECT_EQ(FlushCommandWrites(image, again), CommandOutcome::Done)
        << where << (again.shown.empty() ? "" : ": " + again.shown.back().prompt);
    EXPECT_TRUE(OnDisk() == saved) << where << ": the next command did not mend the file";
    EXPECT_FALSE(fs::exists(JournalPathOf(path))) << where;
    EXPECT_FALSE(fs::exists(JournalPathOf(path) + ".partial")) << where;
  }
}

// What a failed save without a journal left in the file (its bytes, or a
// length it added) is mended by the next command even when the file was
// read again in between, and the other program's change stays.
TEST_F(ImageMatchesFile, AReloadKeepsWhatAFailedSaveWithoutAJournalLeftToMend) {
  struct Case {
    const char* what;
    std::size_t at;
  };
  for (const Case c : {Case{"a byte inside the file", 0x20}, Case{"a byte past its end", 0x10010}}) {
    SCOPED_TRACE(c.what);
    RewriteAsAnotherProgram(path, Before());
    ASSERT_TRUE(image.ReloadFromDisk(nullptr));
    FailSaveAtTheImagesSync(c.at, 0xAA, FlushJournal::Skip);
    ASSERT_NE(OnDisk(), Before());
    const Bytes theirs = ChangeByteAsAnotherProgram(path, 0x40, 0x99);

    image.WriteByte(0x9000, 0x77);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
    EXPECT_EQ(boxes.shown.size(), 1u);  // the question
    Bytes expected = Before();
    expected[0x40] = 0x99;
    expected[0x9000] = 0x77;
    ExpectFile(expected);
    ExpectImageIsTheFile();
    EXPECT_FALSE(image.HasUnflushedWrites());
  }
}

// Whichever call of a save fails, and whatever another program then
// changes elsewhere, the next command leaves the file as it was before the
// failed save, with the other program's change and its own write, and the
// editor's copy is that file.
TEST_F(ImageMatchesFile, AfterASaveFailedAtAnyCallTheNextCommandLeavesOnlyItsOwnAndTheOtherProgramsChanges) {
  struct Case {
    const char* what;
    FlushJournal journal;
    Call call;
    int nth;
  };
  const Case cases[] = {
      {"journal: the first range's write", FlushJournal::Write, Call::PWrite, 2},
      {"journal: the last range's write", FlushJournal::Write, Call::PWrite, 4},
      {"journal: the image's sync", FlushJournal::Write, Call::FSync, 3},
      {"journal: its removal", FlushJournal::Write, Call::Unlink, 1},
      {"journal: the folder's sync after its removal", FlushJournal::Write, Call::FSync, 4},
      {"no journal: the first range's write", FlushJournal::Skip, Call::PWrite, 1},
      {"no journal: the last range's write", FlushJournal::Skip, Call::PWrite, 3},
      {"no journal: the image's sync", FlushJournal::Skip, Call::FSync, 1},
  };
  for (const Case& c : cases) {
    for (const bool bytesChanged : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (bytesChanged ? ", a byte changed elsewhere" : ", only the times changed"));
      image.WriteByte(0x20, 0xAA);
      image.WriteByte(0x8000, 0xBB);
      image.WriteByte(0x10004, 0xCC);  // and longer
      ops.FailNth(c.call, c.nth, EIO);
      ASSERT_EQ(image.Flush(c.journal, nullptr), FlushResult::Failed);
      ops.FailNth(c.call, 0, 0);
      EXPECT_EQ(image.Size(), 0x10000);
      Bytes expected = OnDisk();
      if (bytesChanged) expected[0x40] = 0x55;
      RewriteAsAnotherProgram(path, expected);

      image.WriteByte(0x9000, 0x77);
      RecordingMessageBoxes boxes;  // OK to the question
      EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
      expected = Before();
      if (bytesChanged) expected[0x40] = 0x55;
      expected[0x9000] = 0x77;
      ExpectFile(expected);
      ExpectImageIsTheFile();
      EXPECT_FALSE(fs::exists(JournalPathOf(path)));
      EXPECT_FALSE(image.HasUnflushedWrites());
      RewriteAsAnotherProgram(path, Before());
      ASSERT_TRUE(image.ReloadFromDisk(nullptr));
    }
  }
}

// A flush that only cuts back what a failed one added, and fails itself
// after the cut, is no change of another program's, and the next flush
// still ends with the file as it was.
TEST_F(ImageMatchesFile, AFailedCutBackIsMendedByTheNextFlush) {
  FailSaveAtTheImagesSync(0x10004, 0xCC, FlushJournal::Skip);
  ASSERT_EQ(OnDisk().size(), 0x10005u);
  ops.FailNth(Call::FSync, 3, EIO);  // the journal's, its folder's, then the image's
  ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
  ops.FailNth(Call::FSync, 0, 0);
  EXPECT_FALSE(image.ChangedOnDisk());
  EXPECT_TRUE(image.HasUnflushedWrites());
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  EXPECT_TRUE(boxes.shown.empty());
  ExpectFile(Before());
  ExpectImageIsTheFile();
}

// Where another program has written since, into the bytes the failed save
// left, its bytes stand: they are no longer the editor's to mend.
TEST_F(ImageMatchesFile, AnotherProgramsBytesWhereAFailedSaveWroteStand) {
  FailSaveAtTheImagesSync(0x20, 0xAA, FlushJournal::Skip);
  const Bytes theirs = ChangeByteAsAnotherProgram(path, 0x20, 0x55);  // the byte just written

  image.WriteByte(0x9000, 0x77);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  Bytes expected = theirs;
  expected[0x9000] = 0x77;
  ExpectFile(expected);
  ExpectImageIsTheFile();
}

// A failed save and a put-back leave the editor's copy as the file, so that
// what a later command leaves out is what the file holds.
TEST_F(ImageMatchesFile, AfterAFailedSaveAndItsPutBackTheEditorReadsTheFile) {
  FailSaveAtTheImagesSync(0x20, 0xAA, FlushJournal::Write);
  EXPECT_EQ(image.ReadByte(0x20), Before()[0x20]);  // not saved
  ASSERT_TRUE(image.RestoreLeftJournal(nullptr));
  ExpectFile(Before());
  ExpectImageIsTheFile();
  ASSERT_TRUE(image.Flush());
  ExpectFile(Before());
}

// No program can set the status change time back: a change that keeps the
// file's size and its access and modification times is still asked about,
// and the merged write of two near changes does not carry the editor's old
// value of the byte between them over the other program's.
TEST_F(ImageMatchesFile, AChangeThatKeepsTheFilesSizeAndTimesIsSeen) {
  Bytes theirs = Before();
  theirs[0x28] = 0x99;
  RewriteKeepingTimes(path, theirs);
  EXPECT_TRUE(image.ChangedOnDisk());

  image.WriteByte(0x20, 0xAA);
  image.WriteByte(0x30, 0xBB);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(Contains(boxes.shown[0].prompt, "has changed on disk"));
  theirs[0x20] = 0xAA;
  theirs[0x30] = 0xBB;
  ExpectFile(theirs);
  EXPECT_FALSE(image.ChangedOnDisk());  // its own save is no change of someone else
}

// The removal of the journal is the save's last step: when it cannot be
// made to last, the journal could come back and undo the save, so the old
// bytes go back, and the save is reported as not made, with the file as
// it was.
TEST_F(ImageMatchesFile, AJournalRemovalThatDoesNotLastMakesTheSaveNotMade) {
  struct Case {
    const char* what;
    Call call;
    int nth, error;
    bool journalStays;
  };
  const Case cases[] = {
      // the journal's, its folder's, the image's, then the folder's after the removal
      {"the folder's sync after the removal fails", Call::FSync, 4, EIO, false},
      {"the removal fails", Call::Unlink, 1, EBUSY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.WriteByte(0x20, 0xAA);
    image.WriteByte(0x10004, 0xCC);  // and longer
    ops.FailNth(c.call, c.nth, c.error);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
    ops.FailNth(c.call, 0, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& prompt = boxes.shown[0].prompt;
    EXPECT_TRUE(Contains(prompt, "The save did not go through.")) << prompt;
    EXPECT_TRUE(Contains(prompt, "put back the bytes the file held before")) << prompt;
    EXPECT_FALSE(Contains(prompt, "were written")) << prompt;
    EXPECT_TRUE(Contains(prompt, SystemReason(c.error))) << prompt;
    ExpectFile(Before());
    ExpectImageIsTheFile();
    EXPECT_EQ(fs::exists(JournalPathOf(path)), c.journalStays);

    image.WriteByte(0x30, 0xDD);  // the next save holds only its own change
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
    Bytes expected = Before();
    expected[0x30] = 0xDD;
    ExpectFile(expected);
    EXPECT_FALSE(fs::exists(JournalPathOf(path)));
    RewriteAsAnotherProgram(path, Before());
    ASSERT_TRUE(image.ReloadFromDisk(nullptr));
  }
}

// The journal a save could not remove, once that save put its old bytes
// back itself, has nothing left to put back: the next save removes it and
// leaves whatever another program did since, even bytes it appended that
// look like the zeros a longer save would leave.
TEST_F(ImageMatchesFile, AJournalLeftAfterItsBytesWereBackIsRemovedWithoutTouchingTheFile) {
  image.WriteByte(0x20, 0xAA);
  image.WriteByte(0x10007, 0xCC);  // and longer, with zeros before it
  ops.FailNth(Call::Unlink, 1, EBUSY);
  RecordingMessageBoxes boxes;
  ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ops.FailNth(Call::Unlink, 0, 0);
  ASSERT_TRUE(fs::exists(JournalPathOf(path)));
  Bytes theirs = Before();
  theirs.resize(theirs.size() + 3, 0);
  RewriteAsAnotherProgram(path, theirs);

  image.WriteByte(0x30, 0xDD);
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  theirs[0x30] = 0xDD;
  ExpectFile(theirs);
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  ExpectImageIsTheFile();
}

// When the old bytes cannot be put back either, the save still reports
// one outcome, not made, and the next save mends what it left.
TEST_F(ImageMatchesFile, AJournalRemovalThatDoesNotLastAndAFailedPutBackLeaveTheFileToMend) {
  image.WriteByte(0x20, 0xAA);
  ops.FailNth(Call::FSync, 4, EIO);
  ops.AlsoFailNth(Call::PWrite, 3, EIO);  // the journal, the image, then the put-back
  RecordingMessageBoxes boxes;
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ops.FailNth(Call::PWrite, 0, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(Contains(boxes.shown[0].prompt, "could not put back")) << boxes.shown[0].prompt;
  EXPECT_TRUE(Contains(boxes.shown[0].prompt, "The save did not go through.")) << boxes.shown[0].prompt;
  EXPECT_EQ(image.ReadByte(0x20), Before()[0x20]);
  EXPECT_TRUE(image.HasUnflushedWrites());
  ASSERT_TRUE(image.Flush());
  ExpectFile(Before());
}

// An expanded image, open, and a shorter image put in its place.
class ShorterReplacement : public ImageMatchesFile {
 protected:
  ShorterReplacement() : ImageMatchesFile(static_cast<std::size_t>(kExpandedImageSize)) {}
};

// A write inside the file as the editor knew it, past the end of the one
// now there, would grow that file with a gap of zeros before it: it is
// refused before anything is written, and the editor then reads the file
// as it is. A write inside the shorter file goes in.
TEST_F(ShorterReplacement, AWritePastItsEndIsRefusedBeforeAnyByteIsWritten) {
  Bytes unexpanded = Before();
  unexpanded.resize(static_cast<std::size_t>(kExpansionAreaStart));
  RewriteAsAnotherProgram(path, unexpanded);
  ops.ClearLog();
  image.WriteByte(0x3F0000, 0xAA);
  image.WriteByte(0x100, 0xBB);
  RecordingMessageBoxes boxes;  // OK to the question
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ASSERT_EQ(boxes.shown.size(), 2u);
  const std::string& prompt = boxes.shown[1].prompt;
  EXPECT_TRUE(Contains(prompt, "is now 3146240 bytes (0x300200) long, shorter than")) << prompt;
  EXPECT_TRUE(Contains(prompt, "0x3F0000")) << prompt;
  EXPECT_TRUE(Contains(prompt, "Nothing was written to it")) << prompt;
  EXPECT_TRUE(Contains(prompt, "The save did not go through.")) << prompt;
  ExpectFile(unexpanded);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  EXPECT_FALSE(image.HasUnflushedWrites());
  EXPECT_EQ(image.Size(), kExpansionAreaStart);
  ExpectImageIsTheFile();

  image.WriteByte(0x100, 0xBB);  // the file as it is now: no question
  EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  Bytes expected = unexpanded;
  expected[0x100] = 0xBB;
  ExpectFile(expected);
}

// Expand grows the file on purpose, also after another program's change
// that kept its length.
TEST(ExpandAfterAnotherProgramsChange, GrowsTheFileAndKeepsTheChange) {
  FaultyFileOperations ops;
  SyntheticImage synthetic(static_cast<std::size_t>(kExpansionAreaStart));
  const std::string path = synthetic.WriteToTempFile();
  ImageFile image(ops);
  ASSERT_TRUE(image.Open(path));
  Bytes expected = ChangeByteAsAnotherProgram(path, 0x40, 0x99);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(ExpandRom(image, boxes), CommandOutcome::Done);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(Contains(boxes.shown[0].prompt, "has changed on disk"));
  expected.resize(static_cast<std::size_t>(kExpandedImageSize), 0);
  EXPECT_EQ(ReadWholeFile(path), expected);
}

}  // namespace
}  // namespace ombrivale::testing
