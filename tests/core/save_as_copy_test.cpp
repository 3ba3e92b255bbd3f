// Save As on real files: the checks and questions before the copy, the lock
// of the file it replaces and of the copy, a journal's name, and the name at
// every moment either the file it was or the whole copy.

#include "core/save_as_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_journal.h"
#include "core/image_lock.h"
#include "core/image_opening.h"
#include "core/lzss.h"
#include "core/map_save_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/interrupting_file_operations.h"
#include "support/recording_message_boxes.h"
#include "support/save_crash_points.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

fs::perms PermissionsOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }

Bytes Pattern(std::size_t n, int factor) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * static_cast<std::size_t>(factor));
  return bytes;
}

// The open image a.smc, and b.smc, the name Save As is given (a file another
// program made, unless a test removes it).
class SaveAsCopy : public ::testing::Test {
 protected:
  SaveAsCopy()
      : dir(fs::canonical(MakeTempDirectory())), from((dir / "a.smc").string()), to((dir / "b.smc").string()) {
    WriteWholeFile(from, original);
    ::chmod(from.c_str(), 0640);
    WriteWholeFile(to, theirs);
    expected[0x100] = 0xAB;
    expected[0x3000] = 0xCD;
  }
  ~SaveAsCopy() override { fs::remove_all(dir); }

  // A command that writes two bytes after one question.
  static SaveAsWrites TwoBytes() {
    return {[](MessageBoxes& boxes) { return boxes.Confirm(kQuestion); },
            [](ImageFile& image) {
              image.WriteByte(0x100, 0xAB);
              image.WriteByte(0x3000, 0xCD);
            }};
  }
  // The file calls of a Save As of TwoBytes() to b.smc with no fault, which
  // ends as `expected`.
  std::vector<FaultyFileOperations::Logged> CallsOfSaveAs(CommandOutcome expected) const {
    FaultyFileOperations ops;
    ImageFile image(ops);
    EXPECT_TRUE(image.Open(from));
    ops.ClearLog();
    RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveImageAs(image, boxes, to, TwoBytes()).outcome, expected);
    return ops.log;
  }
  std::string StillOpen() const { return " " + from + " is still the open image; nothing was saved."; }

  static constexpr const char* kQuestion = "Write two bytes?";
  fs::path dir;
  std::string from, to;
  Bytes original = Pattern(0x4000, 7);
  Bytes theirs = Pattern(0x4000, 3);
  Bytes expected = original;
};

TEST_F(SaveAsCopy, TheCopyWithTheWritesBecomesTheOpenImageLockedAgainstOtherEditors) {
  struct Case {
    const char* name;
    bool replacing;
    fs::perms perms;  // the copy's: a new file takes the image's, a replaced one keeps its own
  };
  for (const Case c : {Case{"a new name", false, fs::perms(0640)}, Case{"an older file", true, fs::perms(0604)}}) {
    SCOPED_TRACE(c.name);
    fs::remove(to);
    if (c.replacing) {
      WriteWholeFile(to, theirs);
      ::chmod(to.c_str(), 0604);
    }
    ImageFile image;
    ASSERT_TRUE(image.Open(from));
    RecordingMessageBoxes boxes;
    const SaveAsResult result = SaveImageAs(image, boxes, to, TwoBytes());
    EXPECT_EQ(result.outcome, CommandOutcome::Done);
    EXPECT_TRUE(result.chosenIsOpen);
    EXPECT_EQ(result.saveStatus, 1);
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(ReadWholeFile(to), expected);
    EXPECT_EQ(ReadWholeFile(from), original);
    EXPECT_EQ(PermissionsOf(to), c.perms);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.smc", "b.smc"}));
    EXPECT_EQ(image.Path(), to);
    EXPECT_EQ(Bytes(image.Bytes().begin(), image.Bytes().end()), expected);
    EXPECT_FALSE(image.HasUnflushedWrites());

    // The copy is this editor's; the image it was copied from is let go.
    ImageFile other;
    std::string error;
    EXPECT_FALSE(other.Open(to, &error));
    EXPECT_EQ(error, LockedByAnotherEditorMessage(to));
    EXPECT_TRUE(other.Open(from, &error)) << error;

    // Later saves go into the copy.
    image.WriteByte(0x200, 0x11);
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
    expected[0x200] = 0x11;
    EXPECT_EQ(ReadWholeFile(to), expected);
    EXPECT_EQ(ReadWholeFile(from), original);
    expected[0x200] = original[0x200];
  }
}

// Another copy of the editor has the file open, under any of its names: it
// is not replaced, nothing is asked or made, and that editor's saves still
// reach the file under its name.
TEST_F(SaveAsCopy, AFileAnotherEditorHasOpenIsRefusedUnderEveryNameAndKeepsItsSaves) {
  const std::string link = (dir / "link.smc").string();
  const std::string hard = (dir / "hard.smc").string();
  fs::create_symlink(to, link);
  fs::create_hard_link(to, hard);
  ImageFile other;
  ASSERT_TRUE(other.Open(to));
  ImageFile image;
  ASSERT_TRUE(image.Open(from));
  const std::vector<std::string> names = NamesIn(dir);
  for (const std::string& name : {to, link, hard}) {
    SCOPED_TRACE(name);
    RecordingMessageBoxes boxes;
    const SaveAsResult result = SaveImageAs(image, boxes, name, TwoBytes());
    EXPECT_EQ(result.outcome, CommandOutcome::Refused);
    EXPECT_FALSE(result.chosenIsOpen);
    EXPECT_EQ(result.saveStatus, 0);
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{LockedByAnotherEditorMessage(name) + StillOpen()});
    EXPECT_EQ(ReadWholeFile(to), theirs);
    EXPECT_EQ(NamesIn(dir), names);
    EXPECT_EQ(image.Path(), from);
    EXPECT_EQ(ReadWholeFile(from), original);
  }
  ASSERT_TRUE(other.WriteByte(5, 0x55));
  ASSERT_TRUE(other.Flush());
  Bytes saved = theirs;
  saved[5] = 0x55;
  EXPECT_EQ(ReadWholeFile(to), saved);
  EXPECT_EQ(ReadWholeFile(hard), saved);
}

// A look at the chosen name that fails (EIO) does not make it a free name:
// the file another editor has open is still not replaced, whichever look
// failed, and that editor keeps it.
TEST_F(SaveAsCopy, ALookAtTheNameThatFailsDoesNotTakeAFileAnotherEditorHasOpen) {
  ImageFile other;
  ASSERT_TRUE(other.Open(to));
  const std::vector<FaultyFileOperations::Logged> calls = CallsOfSaveAs(CommandOutcome::Refused);
  const auto looks = std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.call == Call::Stat; });
  ASSERT_GT(looks, 0);
  for (int k = 1; k <= looks; ++k) {
    SCOPED_TRACE("look " + std::to_string(k));
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(from));
    ops.FailNth(Call::Stat, k, EIO);
    RecordingMessageBoxes boxes;
    const SaveAsResult result = SaveImageAs(image, boxes, to, TwoBytes());
    EXPECT_FALSE(result.Saved());
    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_EQ(ReadWholeFile(to), theirs);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.smc", "b.smc"}));
    EXPECT_EQ(image.Path(), from);
  }
  ASSERT_TRUE(other.WriteByte(5, 0x55));
  ASSERT_TRUE(other.Flush());
  Bytes saved = theirs;
  saved[5] = 0x55;
  EXPECT_EQ(ReadWholeFile(to), saved);
}

// A second editor trying to open the name while Save As replaces it: before
// the rename it reaches the old file, whose lock Save As holds; after it,
// the copy, locked since it was made.
TEST_F(SaveAsCopy, NoOtherEditorCanTakeTheNameWhileTheCopyReplacesIt) {
  struct Moment {
    const char* name;
    Call call;
    std::string path;
  };
  const Moment moments[] = {{"before the rename", Call::Rename, to + ".partial"},
                            {"before the folder is synced", Call::Open, dir.string()}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    WriteWholeFile(to, theirs);
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(from));
    std::string seen = "no other editor tried";
    ops.BeforeNth(m.call, m.path, 1, [&] {
      ImageFile second;
      std::string error;
      seen = second.Open(to, &error) ? "the other editor opened it" : error;
    });
    RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveImageAs(image, boxes, to, TwoBytes()).outcome, CommandOutcome::Done);
    EXPECT_EQ(seen, LockedByAnotherEditorMessage(to));
    EXPECT_EQ(ReadWholeFile(to), expected);
    EXPECT_EQ(image.Path(), to);
  }
}

// A copy under a journal's name would be taken for an unfinished save of the
// image beside it, which then would not open.
TEST_F(SaveAsCopy, AJournalsNameIsRefusedAndTheImageBesideItStillOpens) {
  const std::string y = (dir / "y.smc").string();
  const std::string w = (dir / "w.smc").string();
  WriteWholeFile(y, theirs);
  WriteWholeFile(w, theirs);
  fs::create_symlink(w, dir / "z.smc-journal");
  fs::create_symlink(y + "-journal", dir / "ok.smc");
  struct Case {
    const char* what;
    std::string name;
    std::string beside;  // the image whose journal it would be
  };
  const Case cases[] = {
      {"the open image's journal", from + "-journal", from},
      {"another image's journal", y + "-journal", y},
      {"a link named like a journal", (dir / "z.smc-journal").string(), (dir / "z.smc").string()},
      {"a link to a journal's name", (dir / "ok.smc").string(), y},
  };
  ImageFile image;
  ASSERT_TRUE(image.Open(from));
  const std::vector<std::string> names = NamesIn(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveImageAs(image, boxes, c.name, TwoBytes()).outcome, CommandOutcome::Refused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& prompt = boxes.shown[0].prompt;
    EXPECT_EQ(prompt.rfind("Save As cannot save to ", 0), 0u) << prompt;
    EXPECT_NE(prompt.find("the journal that the editor keeps beside " + c.beside), std::string::npos) << prompt;
    EXPECT_EQ(prompt.substr(prompt.size() - StillOpen().size()), StillOpen());
    EXPECT_EQ(NamesIn(dir), names);
    EXPECT_EQ(ReadWholeFile(w), theirs);
    EXPECT_EQ(image.Path(), from);
  }
  image.Close();
  for (const std::string& path : {from, y}) {
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open) << path;
    EXPECT_TRUE(boxes.shown.empty()) << path;
  }
}

// A file beside which a save of it left its journal is not replaced: the
// copy would be taken for that save's file at the next Open. Nor is one
// whose journal's name cannot be looked at, where such a journal may lie,
// or holds something no save of the file could get past (a link there is
// not followed).
TEST_F(SaveAsCopy, AFileBesideAJournalOrAJournalsNameThatCannotBeLookedAtIsNotReplaced) {
  const std::string journal = JournalPathOf(to);
  // The calls of a Save As that replaces a file, as in every case below.
  WriteWholeFile(to, theirs);
  const std::vector<FaultyFileOperations::Logged> calls = CallsOfSaveAs(CommandOutcome::Done);
  const auto at = std::find_if(calls.begin(), calls.end(),
                               [&](const auto& c) { return c.call == Call::LStat && c.path == journal; });
  ASSERT_NE(at, calls.end());
  const int look = 1 + static_cast<int>(std::count_if(calls.begin(), at, [](const auto& c) { return c.call == Call::LStat; }));
  const std::string nowhere = (dir / "nowhere").string();
  struct Case {
    const char* what;
    bool journalThere;
    bool danglingLink;  // at the journal's name
    int error;  // of the look at the journal's name; 0: none
    std::string why;
  };
  const Case cases[] = {
      {"a journal there", true, false, 0,
       "an earlier save of that file did not finish and its journal " + journal +
           " is still beside it; open the file to put it back as it was, or choose another name"},
      {"the look fails", false, false, EIO,
       "the journal's name " + journal + " beside it could not be examined: " + SystemReason(EIO) +
           "; a save of that file that did not finish may have left its journal there"},
      {"a dangling link there", false, true, 0,
       "the name of its journal " + journal + " holds a symbolic link to " + nowhere +
           ", which does not exist, and no save of that file can be made while it is there; move or remove it, or "
           "choose another name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(to, theirs);
    if (c.journalThere) WriteWholeFile(journal, Pattern(0x40, 5));
    if (c.danglingLink) fs::create_symlink(nowhere, journal);
    const std::vector<std::string> names = NamesIn(dir);
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(from));
    if (c.error != 0) ops.FailNth(Call::LStat, look, c.error);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveImageAs(image, boxes, to, TwoBytes()).outcome, CommandOutcome::Refused);
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{"Save As cannot replace " + to + ": " + c.why + "." + StillOpen()});
    EXPECT_EQ(ReadWholeFile(to), theirs);
    EXPECT_EQ(NamesIn(dir), names);
    if (c.journalThere) {
      EXPECT_EQ(ReadWholeFile(journal), Pattern(0x40, 5));
    }
    if (c.danglingLink) {
      EXPECT_EQ(fs::read_symlink(journal).string(), nowhere);
    }
    EXPECT_EQ(image.Path(), from);
    fs::remove(journal);
  }
}

// The open image's own name, by any of its names, is written in place: no
// copy, and its question still comes before any write.
TEST_F(SaveAsCopy, TheOpenImagesOwnNameIsWrittenInPlaceAfterItsQuestion) {
  const std::string link = (dir / "link.smc").string();
  const std::string hard = (dir / "hard.smc").string();
  fs::create_symlink(from, link);
  fs::create_hard_link(from, hard);
  const std::vector<std::string> names = NamesIn(dir);
  for (const std::string& name : {from, link, hard}) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
      SCOPED_TRACE(name + (answer == MessageAnswer::Ok ? ", OK" : ", Cancel"));
      WriteWholeFile(from, original);
      ImageFile image;
      ASSERT_TRUE(image.Open(from));
      RecordingMessageBoxes boxes;
      boxes.AnswerNext(answer);
      const SaveAsResult result = SaveImageAs(image, boxes, name, TwoBytes());
      EXPECT_TRUE(result.chosenIsOpen);
      EXPECT_EQ(result.outcome, answer == MessageAnswer::Ok ? CommandOutcome::Done : CommandOutcome::Cancelled);
      EXPECT_EQ(result.saveStatus, answer == MessageAnswer::Ok ? 1 : 2);
      EXPECT_EQ(ReadWholeFile(from), answer == MessageAnswer::Ok ? expected : original);
      EXPECT_EQ(image.Path(), from);
      EXPECT_EQ(NamesIn(dir), names);
      EXPECT_TRUE(fs::is_symlink(link));
    }
  }
}

// The questions of putting the open image's own state on disk come before
// the copy too: Cancel at "changed on disk" makes nothing; OK copies the
// file as the other program left it.
TEST_F(SaveAsCopy, AChangeOnDiskIsAskedAboutBeforeTheCopy) {
  fs::remove(to);
  for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    SCOPED_TRACE(answer == MessageAnswer::Ok ? "OK" : "Cancel");
    WriteWholeFile(from, original);
    ImageFile image;
    ASSERT_TRUE(image.Open(from));
    const Bytes changed = ChangeByteAsAnotherProgram(from, 0x2000, 0x99);
    RecordingMessageBoxes boxes;
    boxes.AnswerNext(MessageAnswer::Ok);  // the command's own question
    boxes.AnswerNext(answer);
    const SaveAsResult result = SaveImageAs(image, boxes, to, TwoBytes());
    ASSERT_GE(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].prompt.find("has changed on disk"), std::string::npos) << boxes.shown[1].prompt;
    EXPECT_EQ(ReadWholeFile(from), changed);
    if (answer == MessageAnswer::Cancel) {
      EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
      EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"a.smc"});
      EXPECT_EQ(image.Path(), from);
    } else {
      EXPECT_EQ(result.outcome, CommandOutcome::Done);
      Bytes copy = expected;
      copy[0x2000] = 0x99;
      EXPECT_EQ(ReadWholeFile(to), copy);
      EXPECT_EQ(image.Path(), to);
      fs::remove(to);
    }
  }
}

// The copy is whole before it takes the name, so it needs no journal: a
// folder where none can be made asks nothing after the copy.
TEST_F(SaveAsCopy, ACopyNeedsNoJournal) {
  FaultyFileOperations ops;
  ops.FailOpensOf(JournalPathOf(to), EACCES);
  ops.FailOpensOf(JournalPathOf(from), EACCES);
  ImageFile image(ops);
  ASSERT_TRUE(image.Open(from));
  RecordingMessageBoxes boxes;
  EXPECT_EQ(SaveImageAs(image, boxes, to, TwoBytes()).outcome, CommandOutcome::Done);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(ReadWholeFile(to), expected);
  EXPECT_EQ(ops.Count(Call::Open, JournalPathOf(to)), 0u);
}

TEST_F(SaveAsCopy, InterruptedAndShortCallsStillMakeTheWholeCopy) {
  InterruptingFileOperations ops;
  ImageFile image;
  ASSERT_TRUE(image.Open(from));
  image.WriteByte(0x10, 0x42);  // a write not yet on disk: the flush before the copy is interrupted too
  expected[0x10] = 0x42;
  image.UseFileOperations(ops);
  RecordingMessageBoxes boxes;
  const SaveAsResult result = SaveImageAs(image, boxes, to, TwoBytes());
  image.UseFileOperations(SystemFileOperations());
  EXPECT_EQ(result.outcome, CommandOutcome::Done);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kQuestion});
  EXPECT_GT(ops.interrupted, 20);
  EXPECT_EQ(ReadWholeFile(to), expected);
  EXPECT_EQ(Bytes(image.Bytes().begin(), image.Bytes().end()), expected);
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.smc", "b.smc"}));
  ImageFile other;
  EXPECT_FALSE(other.Open(to));
}

// A kill, or a failure of the system, at any call of Save As: the name holds
// the file it was or the whole copy, never a part; the image copied from is
// never touched; a failure is said and leaves the image open as it was.
TEST_F(SaveAsCopy, AKillOrAFailureAtAnyCallLeavesTheNameTheOldFileOrTheWholeCopy) {
  const auto reset = [&] {
    WriteWholeFile(from, original);
    WriteWholeFile(to, theirs);
    for (const std::string& name : NamesIn(dir))
      if (name != "a.smc" && name != "b.smc") fs::remove(dir / name);
  };
  // 0: the file it was, 1: the whole copy.
  const auto oldOrNew = [&](const std::string& where) {
    EXPECT_EQ(ReadWholeFile(from), original) << where;
    const Bytes now = ReadWholeFile(to);
    if (now == theirs) return 0;
    if (now == expected) return 1;
    ADD_FAILURE() << where << ": " << to << " is neither the file it was nor the whole copy";
    return -1;
  };

  reset();
  const std::vector<FaultyFileOperations::Logged> calls = CallsOfSaveAs(CommandOutcome::Done);

  KillAtEachCall(
      static_cast<int>(calls.size()), reset, from,
      [&](ImageFile& image, MessageBoxes& boxes) {
        return SaveImageAs(image, boxes, to, TwoBytes()).outcome == CommandOutcome::Done;
      },
      [&](int n) { return oldOrNew("killed at call " + std::to_string(n)); });
  if (HasFatalFailure()) return;

  struct Failure {
    Call call;
    int error;
  };
  const Failure failures[] = {{Call::Open, EACCES}, {Call::PWrite, ENOSPC}, {Call::FSync, EIO},
                              {Call::Rename, EXDEV}, {Call::Stat, EIO},     {Call::FStat, EIO},
                              {Call::Lock, EAGAIN},  {Call::FChmod, EPERM}, {Call::PRead, EIO}};
  for (const Failure& f : failures) {
    const auto made = std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.call == f.call; });
    for (int k = 1; k <= made; ++k) {
      const std::string where = "failure " + std::to_string(k) + " of " + std::to_string(made) + " of kind " +
                                std::to_string(static_cast<int>(f.call));
      reset();
      FaultyFileOperations ops;
      ImageFile image(ops);
      ASSERT_TRUE(image.Open(from));
      ops.FailNth(f.call, k, f.error);
      RecordingMessageBoxes boxes;
      const SaveAsResult result = SaveImageAs(image, boxes, to, TwoBytes());
      const int outcome = oldOrNew(where);
      if (result.Saved()) {
        EXPECT_EQ(outcome, 1) << where << ": reported as saved";
        EXPECT_EQ(image.Path(), to) << where;
        continue;
      }
      std::vector<std::string> said = boxes.Prompts();
      std::erase(said, std::string(kQuestion));
      ASSERT_FALSE(said.empty()) << where << ": the failure was not said";
      EXPECT_EQ(image.Path(), from) << where;
      // Once the copy has the name only reading it back can fail; that is
      // said as it is.
      if (outcome == 1)
        EXPECT_NE(said.back().find("The copy " + to + " was made, with this command's changes, but it is not open"),
                  std::string::npos)
            << where << ": not saved, but the name holds the copy: " << said.back();
      else
        EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.smc", "b.smc"})) << where;
    }
  }
}

// The size warnings of a map (layers 1, 3, 2) are all asked before the copy:
// Cancel at any of them leaves no file and the image open as it was; with OK
// to all, the copy holds what Save As writes, and nothing more is asked.
TEST(SaveMapPlanAs, EverySizeWarningIsAskedBeforeTheCopy) {
  const fs::path dir = MakeTempDirectory();
  const std::string target = (dir / "copy.smc").string();
  const auto grown = [](MapSaveFixture& f) {
    MapSaveFixture::FillWithNoise(f.layer1, 1);
    MapSaveFixture::FillWithNoise(f.layer3, 3);
    MapSaveFixture::FillWithNoise(f.layer2, 2);
    f.texts.Text8 = "7";
  };
  const std::vector<std::string> questions = {"Layer 1 is ", "Layer 3 is ", "Layer 2 is "};
  for (std::size_t cancelAt = 0; cancelAt <= questions.size(); ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    MapSaveFixture f;
    grown(f);
    RecordingMessageBoxes boxes;
    const std::optional<MapSavePlan> plan = PrepareMapSave(f.image, boxes, f.Inputs(), MapSaveKind::SaveAs);
    ASSERT_TRUE(plan);
    for (std::size_t k = 0; k < cancelAt; ++k) boxes.AnswerNext(MessageAnswer::Ok);
    boxes.AnswerNext(MessageAnswer::Cancel);
    const SaveAsResult result = SaveMapPlanAs(f.image, boxes, target, *plan);

    const std::size_t asked = std::min(cancelAt + 1, questions.size());
    ASSERT_EQ(boxes.shown.size(), asked);
    for (std::size_t k = 0; k < asked; ++k)
      EXPECT_EQ(boxes.shown[k].prompt.rfind(questions[k], 0), 0u) << boxes.shown[k].prompt;
    EXPECT_EQ(f.OnDisk(), f.before);
    if (cancelAt < questions.size()) {
      EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
      EXPECT_EQ(result.saveStatus, 2);
      EXPECT_TRUE(fs::is_empty(dir));
      EXPECT_EQ(f.image.Path(), f.path);
      EXPECT_FALSE(f.image.HasUnflushedWrites());
      continue;
    }
    // The same writes made in place by the Save As writers.
    MapSaveFixture g;
    grown(g);
    RecordingMessageBoxes answers;
    ASSERT_TRUE(SaveMapAs(g.image, answers, g.Inputs()).Saved());
    EXPECT_EQ(result.outcome, CommandOutcome::Done);
    EXPECT_TRUE(ReadWholeFile(target) == g.OnDisk()) << DifferingPositions(ReadWholeFile(target), g.OnDisk()).size();
    EXPECT_EQ(f.image.Path(), target);
  }
  fs::remove_all(dir);
}

TEST(SaveWorldMapAs, TheSizeWarningIsAskedBeforeTheCopy) {
  SyntheticImage synthetic(0x400200);
  synthetic.Put(kWorldPointerTable, {0x11, 0x22, 0xD3});
  ImageOnDisk f;
  f.WriteAndOpen(synthetic);
  WorldTiles tiles;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) tiles.at(x, y) = static_cast<std::uint8_t>((x / 16 + y / 16) % 5);
  RecordingMessageBoxes boxes;
  const std::optional<WorldMapBlock> block = PrepareShownWorldMapSave(f.image, boxes, tiles, "300200", 1);
  ASSERT_TRUE(block);
  const auto length = static_cast<std::int32_t>(block->block.size());
  const fs::path dir = MakeTempDirectory();
  const std::string target = (dir / "copy.smc").string();

  std::int32_t origSize = length - 1;
  boxes.AnswerNext(MessageAnswer::Cancel);
  SaveAsResult result = SaveWorldMapAs(f.image, boxes, target, *block, 1, origSize);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{OversizeWorldMapPrompt(1)});
  EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
  EXPECT_EQ(result.saveStatus, 2);
  EXPECT_EQ(origSize, length - 1);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(f.image.Path(), f.path);

  boxes.Clear();
  result = SaveWorldMapAs(f.image, boxes, target, *block, 1, origSize);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{OversizeWorldMapPrompt(1)});
  EXPECT_EQ(result.outcome, CommandOutcome::Done);
  EXPECT_EQ(origSize, length);
  Bytes expected = f.before;
  std::copy(block->block.begin(), block->block.end(), expected.begin() + 0x300200);
  expected[kWorldPointerTable] = 0x00;  // cartridge offset 0x300000 in bank 0x30 + 0xC0
  expected[kWorldPointerTable + 1] = 0x00;
  expected[kWorldPointerTable + 2] = 0xF0;
  EXPECT_TRUE(ReadWholeFile(target) == expected);
  EXPECT_EQ(f.OnDisk(), f.before);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ombrivale::testing
