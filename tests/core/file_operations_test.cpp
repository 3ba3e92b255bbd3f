#include "core/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/synced_copy.h"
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

// Each call made once through the retrying calls, over calls that a signal
// interrupts before each first try: every one is made again and goes
// through, and a close that reports EINTR is not made again.
TEST(InterruptRetryingFileOperations, MakesEveryCallAgainAfterASignal) {
  const fs::path dir = MakeTempDirectory();
  const std::string file = (dir / "f").string(), link = (dir / "l").string();
  WriteWholeFile(file, Bytes(8, 1));
  fs::create_symlink("f", link);
  InterruptingFileOperations interrupting;
  InterruptRetryingFileOperations ops(interrupting);
  struct stat status {};
  char buffer[4] = {};
  const int fd = ops.Open(file, O_RDWR, 0);
  ASSERT_GE(fd, 0);
  const std::pair<const char*, std::function<long()>> calls[] = {
      {"PRead", [&] { return ops.PRead(fd, buffer, 4, 0); }},
      {"PWrite", [&] { return ops.PWrite(fd, "abcd", 4, 2); }},
      {"FSync", [&] { return ops.FSync(fd); }},
      {"FTruncate", [&] { return ops.FTruncate(fd, 6); }},
      {"FStat", [&] { return ops.FStat(fd, &status); }},
      {"Stat", [&] { return ops.Stat(file, &status); }},
      {"LStat", [&] { return ops.LStat(link, &status); }},
      {"ReadLink", [&] { return ops.ReadLink(link, buffer, sizeof buffer); }},
      {"FChmod", [&] { return ops.FChmod(fd, 0640); }},
      {"FChown", [&] { return ops.FChown(fd, static_cast<uid_t>(-1), getegid()); }},
      {"LockForWriting", [&] { return ops.LockForWriting(fd); }},
      {"Duplicate", [&] { const int copy = ops.Duplicate(fd); if (copy >= 0) ::close(copy); return copy; }},
      {"Rename", [&] { return ops.Rename(file, file + "2"); }},
      {"Unlink", [&] { return ops.Unlink(link); }},
      {"Close", [&] { return ops.Close(fd); }},
  };
  for (const auto& [name, call] : calls) {
    const int before = interrupting.interrupted;
    EXPECT_GE(call(), 0) << name << ": " << std::strerror(errno);
    EXPECT_GE(interrupting.interrupted, before + 1) << name << " was not interrupted";
  }
  EXPECT_EQ(ReadWholeFile(file + "2"), (Bytes{1, 1, 'a', 'b', 'c', 'd'}));
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"f2"});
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
    // Fails the first call of the given kind. The three cases stop the copy while writing, while
    // syncing and at the rename.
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
