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
      ops.FailNth(Call::FSync, 3, EIO);  // the journal, its folder, then the image
      ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
    }
    ASSERT_EQ(ReadWholeFile(path)[0x40], 0xEE);  // torn
    EXPECT_TRUE(fs::exists(JournalPathOf(path)));
    EXPECT_FALSE(fs::exists(JournalPathOf(link)));

    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), name, boxes), JournalCheck::Open) << name;
    ASSERT_EQ(boxes.shown.size(), 1u) << name;
    EXPECT_NE(boxes.shown[0].prompt.find(JournalPathOf(path)), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), synthetic.bytes()) << name;
    EXPECT_FALSE(fs::exists(JournalPathOf(path)));
  }
  fs::remove_all(dir);
}

// A hard link is another name of the file, with a journal name of its own: a
// save cut short under one name is not found under the other. A save made
// since under the other name is not undone by the journal, found again under
// the first: the file no longer fits it.
TEST_F(ImageLock, AStaleJournalDoesNotUndoASaveMadeSinceUnderAnotherName) {
  const fs::path dir = MakeTempDirectory();
  const std::string hard = (dir / "hard.smc").string();
  fs::create_hard_link(path, hard);
  struct Case {
    const char* what;
    std::size_t at;  // 0: no save under the other name
    std::uint8_t value;
  };
  const Case cases[] = {
      {"nothing saved under the other name", 0, 0},
      {"a byte outside the journal's ranges", 0x1000, 0x55},
      {"a byte of a range, to a third value", 0x41, 0x77},
  };
  for (const Case& c : cases) {
    synthetic.WriteToTempFile();  // the same file, its bytes as at first
    {
      FaultyFileOperations ops;
      ImageFile image(ops);
      ASSERT_TRUE(image.Open(path));
      image.WriteBlock(0x40, Bytes{0xEE, 0xEF});
      ops.FailNth(Call::FSync, 3, EIO);  // the journal, its folder, then the image
      ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed) << c.what;
    }
    const Bytes journal = ReadWholeFile(JournalPathOf(path));
    RecordingMessageBoxes boxes;
    ASSERT_EQ(CheckLeftJournal(SystemFileOperations(), hard, boxes), JournalCheck::Open) << c.what;
    EXPECT_TRUE(boxes.shown.empty()) << c.what << ": " << boxes.shown[0].prompt;
    if (c.at != 0) {
      ImageFile other;
      ASSERT_TRUE(other.Open(hard));
      other.WriteByte(static_cast<ImagePosition>(c.at), c.value);
      ASSERT_EQ(FlushCommandWrites(other, boxes), CommandOutcome::Done) << c.what;
    }
    const Bytes saved = ReadWholeFile(path);

    const JournalCheck check = CheckLeftJournal(SystemFileOperations(), path, boxes);
    if (c.at == 0) {
      EXPECT_EQ(check, JournalCheck::Open) << c.what;
      EXPECT_EQ(ReadWholeFile(path), synthetic.bytes()) << c.what;
      EXPECT_FALSE(fs::exists(JournalPathOf(path))) << c.what;
    } else {
      EXPECT_EQ(check, JournalCheck::DontOpen) << c.what;
      ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
      EXPECT_NE(boxes.shown[0].prompt.find("It does not belong to the file as it is now"), std::string::npos)
          << c.what << ": " << boxes.shown[0].prompt;
      EXPECT_EQ(ReadWholeFile(path), saved) << c.what;
      EXPECT_EQ(ReadWholeFile(JournalPathOf(path)), journal) << c.what;
      fs::remove(JournalPathOf(path));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ombrivale::testing
