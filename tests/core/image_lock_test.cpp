// The lock an open image holds against other copies of the editor, and the
// image held under its own path when it is reached through a link.

#include "core/image_lock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/image_opening.h"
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

class ImageLock : public ::testing::Test {
 protected:
  ImageLock() : synthetic(0x4000) {
    synthetic.FillCounting(7);
    path = synthetic.WriteToTempFile();
  }
  ~ImageLock() override { fs::remove(JournalPathOf(path)); }

  SyntheticImage synthetic;
  std::string path;
};

TEST_F(ImageLock, ASecondEditorCannotOpenAnImageTheFirstHasOpenUntilItIsClosed) {
  ImageFile first, second;
  ASSERT_TRUE(first.Open(path));
  std::string error;
  EXPECT_FALSE(second.Open(path, &error));
  EXPECT_EQ(error, LockedByAnotherEditorMessage(path));
  EXPECT_NE(error.find("another copy of the editor"), std::string::npos);
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  EXPECT_TRUE(second.Open(path, &error)) << error;
}

// The image open now, opened again by the same editor (by its name or a
// link to it), keeps its lock all the while.
TEST_F(ImageLock, TheOpenImageOpenedAgainKeepsItsLock) {
  const fs::path dir = MakeTempDirectory();
  const std::string link = (dir / "link.smc").string();
  fs::create_symlink(path, link);
  ImageFile image, other;
  ASSERT_TRUE(image.Open(path));
  for (const std::string& name : {path, link}) {
    std::string error;
    ASSERT_TRUE(image.Open(name, &error)) << name << ": " << error;
    EXPECT_EQ(image.Path(), path);
    EXPECT_FALSE(other.Open(path, &error)) << name;
  }
  // A look at the open image that is given up again leaves the lock too.
  std::string error;
  ASSERT_TRUE(image.OpenLocked(path, &error));
  EXPECT_FALSE(other.Open(path, &error));
  fs::remove_all(dir);
}

// Reading the file again after another program replaced it takes the new
// file's lock; one that another copy of the editor holds is not taken.
TEST_F(ImageLock, ReadingAReplacedFileAgainMovesTheLockToIt) {
  ImageFile image;
  ASSERT_TRUE(image.Open(path));
  const std::string other = path + ".new";
  std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(synthetic.bytes().data()), 0x4000);
  fs::rename(other, path);
  ASSERT_TRUE(image.ReloadFromDisk(nullptr));
  ImageFile second;
  std::string error;
  EXPECT_FALSE(second.Open(path, &error));
  EXPECT_EQ(error, LockedByAnotherEditorMessage(path));

  std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(synthetic.bytes().data()), 0x4000);
  fs::rename(other, path);
  ASSERT_TRUE(second.Open(path, &error)) << error;  // the new file is no one's yet
  EXPECT_FALSE(image.ReloadFromDisk(&error));
  EXPECT_EQ(error, LockedByAnotherEditorMessage(path));
}

// One editor's save stopped between its writes and its sync; a second
// editor opening the image meanwhile is refused and leaves the journal
// alone, so the first one's save goes through.
TEST_F(ImageLock, ASecondEditorOpeningTheImageDuringASaveLeavesTheSaveWhole) {
  int paused[2], resume[2];
  ASSERT_EQ(pipe(paused), 0);
  ASSERT_EQ(pipe(resume), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    FaultyFileOperations ops;
    ImageFile image(ops);
    if (!image.Open(path)) _exit(10);
    ops.BeforeNth(Call::FSync, path, 1, [&] {
      char c = 'p';
      if (write(paused[1], &c, 1) != 1 || read(resume[0], &c, 1) != 1) _exit(11);
    });
    image.WriteByte(0x100, 0xAB);
    image.WriteByte(0x3000, 0xCD);
    RecordingMessageBoxes boxes;
    _exit(FlushCommandWrites(image, boxes) == CommandOutcome::Done && boxes.shown.empty() ? 0 : 12);
  }
  char c = 0;
  ASSERT_EQ(read(paused[0], &c, 1), 1);
  ASSERT_TRUE(fs::exists(JournalPathOf(path)));

  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{LockedByAnotherEditorMessage(path)});
  ImageFile second;
  std::string error;
  EXPECT_FALSE(second.Open(path, &error));
  EXPECT_TRUE(fs::exists(JournalPathOf(path)));

  ASSERT_EQ(write(resume[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the first editor's save did not report success";
  Bytes expected = synthetic.bytes();
  expected[0x100] = 0xAB;
  expected[0x3000] = 0xCD;
  EXPECT_EQ(ReadWholeFile(path), expected);
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  for (int fd : {paused[0], paused[1], resume[0], resume[1]}) close(fd);
}

// The journal holds the file's bytes, so no one may read it who may not
// read the file.
TEST_F(ImageLock, TheJournalHasNoMorePermissionThanTheImage) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}}) {
    ::chmod(path.c_str(), mode);
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(path));
    mode_t journalMode = 07777;
    ops.BeforeNth(Call::PWrite, path, 1, [&] {
      struct stat status {};
      if (::stat(JournalPathOf(path).c_str(), &status) == 0) journalMode = status.st_mode & 07777;
    });
    image.WriteByte(0x20, static_cast<std::uint8_t>(mode));
    ASSERT_TRUE(image.Flush());
    EXPECT_NE(journalMode, 07777u) << "no journal while the image was written";
    EXPECT_EQ(journalMode & ~mode, 0u) << std::oct << journalMode << " beside an image of " << mode;
  }
}

// An image opened through a link is the file the link points to: the
// journal of a save cut short lies beside that file, and an Open by either
// name finds it and puts it back.
TEST_F(ImageLock, ASaveThroughALinkCutShortIsPutBackByAnOpenOfEitherName) {
  const fs::path dir = MakeTempDirectory();
  const std::string link = (dir / "link.smc").string();
  fs::create_symlink(path, link);
  for (const std::string& name : {link, path}) {
    synthetic.WriteToTempFile();
    {
      FaultyFileOperations ops;
      ImageFile image(ops);
      ASSERT_TRUE(image.Open(link));
      EXPECT_EQ(image.Path(), path);
      image.WriteByte(0x40, 0xEE);
      image.WriteByte(0x2000, 0x99);
      ops.FailNth(Call::PWrite, 3, ENOSPC);  // the journal, the first range, then the second
      ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
    }
    ASSERT_EQ(ReadWholeFile(path)[0x40], 0xEE);  // torn
    EXPECT_TRUE(fs::exists(JournalPathOf(path)));
    EXPECT_FALSE(fs::exists(JournalPathOf(link)));

    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), name, boxes), JournalCheck::Open) << name;
    ASSERT_EQ(boxes.Questions().size(), 1u) << name;
    EXPECT_NE(boxes.shown[0].prompt.find(JournalPathOf(path)), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), synthetic.bytes()) << name;
    EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  }
  fs::remove_all(dir);
}

// The image a.smc, open in the editor, and another image b.smc beside it;
// another program then puts a link to b.smc in a.smc's place.
class LinkInTheImagesPlace : public ::testing::Test {
 protected:
  LinkInTheImagesPlace() : ours(0x4000), theirs(0x4000), folder(MakeTempDirectory()) {
    ours.FillCounting(7);
    theirs.FillCounting(11);
    a = (folder / "a.smc").string();
    b = (folder / "b.smc").string();
    WriteWholeFile(a, ours.bytes());
    WriteWholeFile(b, theirs.bytes());
  }
  ~LinkInTheImagesPlace() override { fs::remove_all(folder); }

  void PutLinkInPlace() {
    const std::string link = a + ".link";
    fs::create_symlink("b.smc", link);
    fs::rename(link, a);
  }

  SyntheticImage ours, theirs;
  fs::path folder;
  std::string a, b;
};

// On OK to the change on disk, the file the name now leads to is the
// image's, as an Open of the name would take it: the save's journal lies
// beside it, the messages name that journal, its lock is the image's, and
// a save of it cut short is put back by the next Open of either name.
TEST_F(LinkInTheImagesPlace, TheFileItLeadsToIsTheImagesWithItsJournalAndLock) {
  FaultyFileOperations ops;
  ImageFile image(ops);
  ASSERT_TRUE(image.Open(a));
  PutLinkInPlace();
  image.WriteByte(0x40, 0xEE);
  image.WriteByte(0x2000, 0x99);
  ops.FailNth(Call::PWrite, 3, EIO);  // the journal, the first range, then the second
  RecordingMessageBoxes boxes;
  ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  EXPECT_EQ(image.Path(), b);
  ASSERT_EQ(boxes.shown.size(), 2u);
  const std::string& said = boxes.shown[1].prompt;
  EXPECT_NE(said.find("The changes could not be written to " + b + ":"), std::string::npos) << said;
  EXPECT_NE(said.find("The journal " + JournalPathOf(b) + " keeps the bytes"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(JournalPathOf(b)));
  EXPECT_FALSE(fs::exists(JournalPathOf(a)));
  Bytes torn = theirs.bytes();
  torn[0x40] = 0xEE;
  ASSERT_EQ(ReadWholeFile(b), torn);
  EXPECT_EQ(ReadWholeFile(a), torn);

  ImageFile second;
  std::string error;
  EXPECT_FALSE(second.Open(b, &error));
  EXPECT_EQ(error, LockedByAnotherEditorMessage(b));
  image.Close();
  boxes.Clear();  // OK to putting the old bytes back
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), a, boxes), JournalCheck::Open);
  ASSERT_EQ(boxes.Questions().size(), 1u);
  EXPECT_EQ(ReadWholeFile(b), theirs.bytes());
  EXPECT_FALSE(fs::exists(JournalPathOf(b)));
}

// The file the link leads to is held by another copy of the editor: the
// command is refused as an Open would be, nothing is written to either
// file, and the image stays the one it was until that copy lets it go.
TEST_F(LinkInTheImagesPlace, ItIsNotTakenWhileAnotherEditorHoldsIt) {
  ImageFile image, other;
  ASSERT_TRUE(image.Open(a));
  ASSERT_TRUE(other.Open(b));
  PutLinkInPlace();
  image.WriteByte(0x40, 0xEE);
  RecordingMessageBoxes boxes;
  ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].prompt.find(LockedByAnotherEditorMessage(a)), std::string::npos) << boxes.shown[1].prompt;
  EXPECT_EQ(image.Path(), a);
  EXPECT_FALSE(image.HasUnflushedWrites());
  EXPECT_EQ(image.ReadByte(0x40), ours.bytes()[0x40]);
  EXPECT_EQ(ReadWholeFile(b), theirs.bytes());
  EXPECT_FALSE(fs::exists(JournalPathOf(a)));
  EXPECT_FALSE(fs::exists(JournalPathOf(b)));

  other.Close();
  image.WriteByte(0x40, 0xEE);
  boxes.Clear();
  ASSERT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done);
  EXPECT_EQ(image.Path(), b);
  Bytes saved = theirs.bytes();
  saved[0x40] = 0xEE;
  EXPECT_EQ(ReadWholeFile(b), saved);
  std::string error;
  EXPECT_FALSE(other.Open(a, &error));
  EXPECT_EQ(error, LockedByAnotherEditorMessage(a));
}

// One file under three names: a.smc and b.smc in one folder, c.smc in
// another; and a save through one of them cut short, after all its writes
// or with the second of its two writes lost.
class HardLinks : public ::testing::Test {
 protected:
  HardLinks() : synthetic(0x4000), folder(MakeTempDirectory()), elsewhere(MakeTempDirectory()) {
    synthetic.FillCounting(7);
    a = (folder / "a.smc").string();
    b = (folder / "b.smc").string();
    c = (elsewhere / "c.smc").string();
    WriteWholeFile(a, synthetic.bytes());  // written again in place below: the same file
    fs::create_hard_link(a, b);
    fs::create_hard_link(a, c);
    saved = synthetic.bytes();
    saved[0x40] = 0xEE;
    saved[0x41] = 0xEF;
    saved[0x2000] = 0x99;
  }
  ~HardLinks() override {
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
  }

  // The save that makes the file `saved`, made through `name`.
  static void Edit(ImageFile& image) {
    image.WriteBlock(0x40, Bytes{0xEE, 0xEF});
    image.WriteByte(0x2000, 0x99);
  }
  void CutShort(const std::string& name, bool allWritten) {
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(name));
    Edit(image);
    if (allWritten)
      ops.FailNth(Call::FSync, 3, EIO);  // the journal, its folder, then the image
    else
      ops.FailNth(Call::PWrite, 3, ENOSPC);  // the journal, the first range, then the second
    ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
    ASSERT_TRUE(fs::exists(JournalPathOf(name)));
    Bytes torn = saved;
    if (!allWritten) torn[0x2000] = synthetic.bytes()[0x2000];
    ASSERT_EQ(ReadWholeFile(name), torn);
  }

  SyntheticImage synthetic;
  fs::path folder, elsewhere;
  std::string a, b, c;
  Bytes saved;  // the file as the whole save leaves it
};

// A save cut short under one name is found by an Open of another name of
// the file in the same folder: its bytes are put back, or, all of them
// written, the file is kept as saved; one the file no longer fits keeps it
// from opening. A journal beside a file in that folder that is no name of
// it is not looked at.
TEST_F(HardLinks, AJournalBesideAnotherNameInTheSameFolderIsFound) {
  const std::string d = (folder / "d.smc").string();
  fs::copy_file(a, d);
  CutShort(d, false);
  const Bytes dBytes = ReadWholeFile(d), dJournal = ReadWholeFile(JournalPathOf(d));
  for (const bool allWritten : {false, true}) {
    const std::string what = allWritten ? "all written" : "a write lost";
    WriteWholeFile(a, synthetic.bytes());
    CutShort(a, allWritten);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), b, boxes), JournalCheck::Open) << what;
    ASSERT_EQ(boxes.shown.size(), 1u) << what;
    const std::string& said = boxes.shown[0].prompt;
    EXPECT_EQ(boxes.shown[0].buttons, allWritten ? MessageButtons::Ok : MessageButtons::OkCancel) << said;
    EXPECT_NE(said.find(JournalPathOf(a)), std::string::npos) << said;
    EXPECT_NE(said.find(a + ", another name of the file " + b), std::string::npos) << said;
    EXPECT_EQ(ReadWholeFile(b), allWritten ? saved : synthetic.bytes()) << what;
    EXPECT_FALSE(fs::exists(JournalPathOf(a))) << what;
    EXPECT_EQ(ReadWholeFile(d), dBytes) << what;
    EXPECT_EQ(ReadWholeFile(JournalPathOf(d)), dJournal) << what;
  }
  // Cancel at the question opens nothing and changes nothing.
  WriteWholeFile(a, synthetic.bytes());
  CutShort(a, false);
  const Bytes torn = ReadWholeFile(a), journal = ReadWholeFile(JournalPathOf(a));
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), b, boxes), JournalCheck::DontOpen);
  EXPECT_EQ(ReadWholeFile(a), torn);
  EXPECT_EQ(ReadWholeFile(JournalPathOf(a)), journal);
  // One the file no longer fits is reported, and neither is changed.
  const Bytes changed = ChangeByteAsAnotherProgram(b, 0x1000, 0x55);
  boxes.Clear();
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), b, boxes), JournalCheck::DontOpen);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("It does not belong to the file as it is now"), std::string::npos)
      << boxes.shown[0].prompt;
  EXPECT_EQ(ReadWholeFile(a), changed);
  EXPECT_EQ(ReadWholeFile(JournalPathOf(a)), journal);
}

// A name in another folder has a journal name of its own: a save cut short
// under one name is not found under the other. A save made since under the
// other name is not undone by the journal, found again under the first: a
// file that holds all the bytes that save wrote is kept as it is, and one
// that holds anything else outside the old and new bytes, or that the
// later save gave its own save mark, no longer fits.
TEST_F(HardLinks, AStaleJournalDoesNotUndoASaveMadeSinceUnderAnotherName) {
  struct Case {
    const char* what;
    bool allWritten;
    bool redone;     // the same save made again under the other name
    std::size_t at;  // 0: no byte changed under the other name
    int value;       // -1: the byte it held before the save cut short
    JournalCheck check;
    bool putBack;  // the old file back, asked first
  };
  const Case cases[] = {
      {"all written, nothing saved since", true, false, 0, 0, JournalCheck::Open, false},
      {"all written, the same save made again", true, true, 0, 0, JournalCheck::Open, false},
      {"a write lost, nothing saved since", false, false, 0, 0, JournalCheck::Open, true},
      {"a byte outside the journal's ranges", true, false, 0x1000, 0x55, JournalCheck::DontOpen, false},
      {"a byte of a range, to a third value", true, false, 0x41, 0x77, JournalCheck::DontOpen, false},
      {"a write lost, the same save made again", false, true, 0, 0, JournalCheck::Open, false},
      // Old and new bytes in the ranges, nothing else changed: the file's
      // save mark tells that save from the one cut short.
      {"a write lost, a byte of a range saved back to its old value", false, false, 0x41, -1, JournalCheck::DontOpen,
       false},
  };
  for (const Case& k : cases) {
    // Only the save mark tells a save that left old and new bytes.
    if (k.value < 0 && !KeepsSaveMarks(a)) continue;
    WriteWholeFile(a, synthetic.bytes());
    CutShort(a, k.allWritten);
    const Bytes journal = ReadWholeFile(JournalPathOf(a));
    RecordingMessageBoxes boxes;
    ASSERT_EQ(CheckLeftJournal(SystemFileOperations(), c, boxes), JournalCheck::Open) << k.what;
    EXPECT_TRUE(boxes.shown.empty()) << k.what << ": " << boxes.shown[0].prompt;
    if (k.redone || k.at != 0) {
      ImageFile other;
      ASSERT_TRUE(other.Open(c));
      if (k.redone) Edit(other);
      if (k.at != 0)
        other.WriteByte(static_cast<ImagePosition>(k.at),
                        k.value < 0 ? synthetic.bytes()[k.at] : static_cast<std::uint8_t>(k.value));
      ASSERT_EQ(FlushCommandWrites(other, boxes), CommandOutcome::Done) << k.what;
    }
    const Bytes before = ReadWholeFile(a);

    boxes.Clear();
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), a, boxes), k.check) << k.what;
    ASSERT_EQ(boxes.shown.size(), 1u) << k.what;
    const std::string& said = boxes.shown[0].prompt;
    EXPECT_EQ(boxes.shown[0].buttons, k.putBack ? MessageButtons::OkCancel : MessageButtons::Ok) << said;
    if (k.check == JournalCheck::DontOpen) {
      EXPECT_NE(said.find("It does not belong to the file as it is now"), std::string::npos) << k.what << ": " << said;
      if (k.value < 0) {
        EXPECT_NE(said.find("saved again since"), std::string::npos) << said;
      }
      EXPECT_EQ(ReadWholeFile(a), before) << k.what;
      EXPECT_EQ(ReadWholeFile(JournalPathOf(a)), journal) << k.what;
      fs::remove(JournalPathOf(a));
    } else {
      if (!k.putBack) {
        EXPECT_NE(said.find("kept as that save left it"), std::string::npos) << said;
      }
      EXPECT_EQ(ReadWholeFile(a), k.putBack ? synthetic.bytes() : before) << k.what;
      EXPECT_FALSE(fs::exists(JournalPathOf(a))) << k.what;
    }
  }
}

}  // namespace
}  // namespace ombrivale::testing
