// A signal may interrupt any file call on a network or FUSE file system
// (EINTR). The call is made again, and a save goes on as if nothing had
// happened; a close it interrupts has closed the descriptor all the same,
// and is neither made again nor taken for a failure.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_file_checks.h"
#include "core/image_journal.h"
#include "core/resolved_path.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

// How many calls of kind `call` `run` makes through `ops`.
template <typename Run>
int CallsOf(FaultyFileOperations& ops, Call call, Run run) {
  ops.ClearLog();
  run();
  int n = 0;
  for (const auto& logged : ops.log) n += logged.call == call;
  return n;
}

class InterruptedClose : public ::testing::Test {
 protected:
  InterruptedClose() : synthetic(0x4000) {
    synthetic.FillCounting(11);
    path = synthetic.WriteToTempFile();
    EXPECT_TRUE(image.Open(path));
  }
  ~InterruptedClose() override { fs::remove(JournalPathOf(path)); }

  // A save of `value` at 0x40 through the command's flush, with the `n`th
  // close of it failing with `error`.
  CommandOutcome SaveWithNthCloseFailing(std::uint8_t value, int n, int error) {
    image.WriteByte(0x40, value);
    ops.FailNth(Call::Close, n, error);
    return FlushCommandWrites(image, boxes);
  }
  Bytes Saved(std::uint8_t value) const {
    Bytes saved = synthetic.bytes();
    saved[0x40] = value;
    return saved;
  }

  SyntheticImage synthetic;
  std::string path;
  FaultyFileOperations ops;
  ImageFile image{ops};
  RecordingMessageBoxes boxes;
};

// The journal's own close, and those of its folder after each of its syncs.
TEST_F(InterruptedClose, ASaveIsDoneWhicheverOfItsClosesASignalInterrupts) {
  std::uint8_t value = 0x80;
  const int closes = CallsOf(ops, Call::Close, [&] { ASSERT_EQ(SaveWithNthCloseFailing(value, 0, 0), CommandOutcome::Done); });
  ASSERT_GE(closes, 3) << "the journal and its folder twice";
  for (int n = 1; n <= closes; ++n) {
    ++value;
    boxes.Clear();
    EXPECT_EQ(SaveWithNthCloseFailing(value, n, EINTR), CommandOutcome::Done) << "close " << n;
    EXPECT_TRUE(boxes.shown.empty()) << "close " << n << ": " << boxes.shown.at(0).prompt;
    EXPECT_EQ(ReadWholeFile(path), Saved(value)) << "close " << n;
    EXPECT_FALSE(fs::exists(fs::symlink_status(JournalPathOf(path)))) << "close " << n;
    EXPECT_FALSE(image.HasUnflushedWrites()) << "close " << n;
  }
}

// A close of the journal that truly fails may have lost what was written
// into it: the journal is removed, and the user is asked to save without one.
TEST_F(InterruptedClose, AJournalWhoseCloseFailsIsRemovedAndTheUserAsked) {
  boxes.AnswerNext(MessageAnswer::Cancel);
  EXPECT_EQ(SaveWithNthCloseFailing(0x80, 1, EIO), CommandOutcome::Cancelled);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("could not be closed"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
}

// Links on the way to the image: `name` -> `link`/image.smc, `link` ->
// real (relative), so that both a folder and the last name are links.
class InterruptedLooks : public ::testing::Test {
 protected:
  InterruptedLooks() {
    fs::create_directory(dir / "real");
    fs::copy_file(synthetic.WriteToTempFile(), dir / "real" / "image.smc");
    fs::create_directory_symlink("real", dir / "link");
    fs::create_symlink(dir / "link" / "image.smc", dir / "name.smc");
  }
  ~InterruptedLooks() override { fs::remove_all(dir); }

  SyntheticImage synthetic{0x100};
  fs::path dir = MakeTempDirectory();
  std::string name = (dir / "name.smc").string();
  std::string real = (dir / "real" / "image.smc").string();
  FaultyFileOperations ops;
};

TEST_F(InterruptedLooks, ResolvingLinksGoesOnWhicheverLookASignalInterrupts) {
  ASSERT_EQ(ResolvedPath(name), real);
  for (const Call call : {Call::LStat, Call::ReadLink}) {
    const int calls = CallsOf(ops, call, [&] { ResolvedPath(name, ops); });
    ASSERT_GE(calls, 2) << static_cast<int>(call);
    for (int n = 1; n <= calls; ++n) {
      ops.FailNth(call, n, EINTR);
      EXPECT_EQ(ResolvedPath(name, ops), real) << static_cast<int>(call) << " " << n;
    }
  }
}

TEST_F(InterruptedLooks, TheLookAtTheFoldersRightsGoesOnAfterASignal) {
  ops.FailNth(Call::Access, 1, EINTR);
  EXPECT_EQ(FolderWriteRefusal(name, ops), std::nullopt);
  ops.FailNth(Call::Access, 1, EACCES);
  EXPECT_EQ(FolderWriteRefusal(name, ops),
            "the folder " + (dir / "real").string() + " cannot be written to: Permission denied");
}

}  // namespace
}  // namespace ombrivale::testing
