#include "core/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/interrupting_file_operations.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

// Writes at most three bytes per call, as a pipe or a full disk may.
class ShortWrites final : public PassedOnFileOperations {
 public:
  ssize_t PWrite(int fd, const void* b, std::size_t n, off_t o) override {
    ++calls;
    return PassedOnFileOperations::PWrite(fd, b, std::min<std::size_t>(n, 3), o);
  }
  int calls = 0;
};

TEST(WriteFully, GoesOnAfterShortWrites) {
  const fs::path dir = MakeTempDirectory();
  const std::string path = (dir / "f").string();
  WriteWholeFile(path, Bytes(4, 0));
  ShortWrites ops;
  const int fd = ops.Open(path, O_RDWR, 0);
  ASSERT_GE(fd, 0);
  const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::string reason;
  EXPECT_TRUE(WriteFully(ops, fd, bytes, 2, &reason)) << reason;
  ops.Close(fd);
  EXPECT_EQ(ops.calls, 4);
  EXPECT_EQ(ReadWholeFile(path), (Bytes{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  fs::remove_all(dir);
}

class SyncedCopy : public ::testing::Test {
 protected:
  SyncedCopy() : dir(MakeTempDirectory()), from((dir / "a.smc").string()), to((dir / "b.smc").string()) {
    WriteWholeFile(from, original);
    ::chmod(from.c_str(), 0640);
    WriteWholeFile(to, theirs);
  }
  ~SyncedCopy() override { fs::remove_all(dir); }
  std::vector<std::string> Names() const { return NamesIn(dir); }

  fs::path dir;
  std::string from, to;
  Bytes original = {1, 2, 3, 4, 5};
  Bytes theirs = {9};
};

TEST_F(SyncedCopy, ReplacesTheFileWithACopyOfTheSameBytesKeepingItsMode) {
  ::chmod(to.c_str(), 0604);
  std::string reason;
  ASSERT_TRUE(ReplaceWithSyncedCopy(SystemFileOperations(), from, to, &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(to), original);
  EXPECT_EQ(fs::status(to).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.smc", "b.smc"}));
}

TEST_F(SyncedCopy, ANewFileTakesTheSourcesMode) {
  const std::string fresh = (dir / "c.smc").string();
  std::string reason;
  ASSERT_TRUE(ReplaceWithSyncedCopy(SystemFileOperations(), from, fresh, &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(fresh), original);
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read));
}

// A name that is a link stands for the file it points to: that file is
// replaced, in its own folder, and the link stays a link.
TEST_F(SyncedCopy, ANameThatIsALinkReplacesTheFileItPointsTo) {
  const fs::path elsewhere = MakeTempDirectory();
  const std::string link = (elsewhere / "link.smc").string();
  fs::create_symlink(to, link);
  std::string reason;
  ASSERT_TRUE(ReplaceWithSyncedCopy(SystemFileOperations(), from, link, &reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), fs::path(to));
  EXPECT_EQ(ReadWholeFile(to), original);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.smc", "b.smc"}));
  fs::remove_all(elsewhere);
}

TEST_F(SyncedCopy, AFailureAnywhereLeavesTheChosenFileAsItWasAndNoPartialCopy) {
  struct Case {
    Call call;
    int error;
    const char* reason;
  };
  for (const Case c : {Case{Call::PWrite, ENOSPC, "No space left on device"},
                       Case{Call::FSync, EIO, "Input/output error"}, Case{Call::Rename, EXDEV, "link"}}) {
    FaultyFileOperations ops;
    ops.FailNth(c.call, 1, c.error);
    std::string reason;
    EXPECT_FALSE(ReplaceWithSyncedCopy(ops, from, to, &reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(ReadWholeFile(to), theirs);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.smc", "b.smc"}));
  }
}

// On a file system whose calls a signal interrupts, and whose reads and
// writes move a part of the bytes at a time, the copy is still made whole.
TEST_F(SyncedCopy, GoesOnAfterInterruptedAndShortCalls) {
  Bytes large(5000);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 13);
  WriteWholeFile(from, large);
  InterruptingFileOperations ops;
  std::string reason;
  ASSERT_TRUE(ReplaceWithSyncedCopy(ops, from, to, &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(to), large);
  EXPECT_GT(ops.interrupted, 10);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.smc", "b.smc"}));
}

// A copy left by a Save As that was stopped (killed, or the machine went
// down) is another program's file as far as this one knows: the copy takes
// the next free name.
TEST_F(SyncedCopy, AStalePartialCopyIsLeftAloneAndAnotherNameTaken) {
  WriteWholeFile(to + ".partial", {7, 7});
  ::chmod((to + ".partial").c_str(), 0400);
  FaultyFileOperations ops;
  ASSERT_TRUE(ReplaceWithSyncedCopy(ops, from, to, nullptr));
  EXPECT_EQ(ReadWholeFile(to), original);
  EXPECT_EQ(ReadWholeFile(to + ".partial"), (Bytes{7, 7}));
  EXPECT_EQ(ops.Count(Call::Rename, to + ".partial1"), 1u);
}

}  // namespace
}  // namespace ombrivale::testing
