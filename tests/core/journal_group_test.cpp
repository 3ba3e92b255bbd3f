// The journal holds the image's bytes: only those who may read the image
// may read it. It takes the image's group where its user may give it that
// group, and has no group permission where not.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_file.h"
#include "core/image_journal.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/without_root.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

// Groups given as numbers only: root may give a file any group, whether the
// system names it or not.
constexpr gid_t kUsersGroup = 4242;
constexpr gid_t kOtherGroup = 4343;

// A save of one byte of the image at `path`: "<group> <bits>" of its journal
// as it was while the image was written, or what went wrong.
std::string SaveAndDescribeTheJournal(const std::string& path) {
  FaultyFileOperations ops;
  ImageFile image(ops);
  std::string error;
  if (!image.Open(path, &error)) return "not opened: " + error;
  std::optional<struct stat> seen;
  ops.BeforeNth(Call::PWrite, path, 1, [&] {
    struct stat status {};
    if (::stat(JournalPathOf(path).c_str(), &status) == 0) seen = status;
  });
  image.WriteByte(0x20, 0xAA);
  if (!image.Flush(&error)) return "not saved: " + error;
  if (!seen) return "no journal while the image was written";
  char bits[8];
  std::snprintf(bits, sizeof bits, "%o", static_cast<unsigned>(seen->st_mode & 07777));
  return std::to_string(seen->st_gid) + " " + bits;
}

// A supplementary group of this process other than its own, for a run as a
// plain user.
std::optional<gid_t> SupplementaryGroup() {
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  if (::getgroups(static_cast<int>(groups.size()), groups.data()) < 0) return std::nullopt;
  for (const gid_t g : groups)
    if (g != ::getegid()) return g;
  return std::nullopt;
}

class JournalGroup : public ::testing::Test {
 protected:
  JournalGroup() : synthetic(0x4000) {
    synthetic.FillCounting(3);
  }
  ~JournalGroup() override { fs::remove_all(dir); }

  // The image in a folder of the user that saves it, of group `group`, with
  // the bits 0660.
  std::string ImageOfGroup(gid_t group) {
    GiveToPlainUser(dir);
    const std::string path = (dir / "image.smc").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(synthetic.bytes().data()),
               static_cast<std::streamsize>(synthetic.bytes().size()));
    const std::optional<PlainUser> user = UserToBecome();
    EXPECT_EQ(::chown(path.c_str(), user ? user->uid : static_cast<uid_t>(-1), group), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0660), 0);
    return path;
  }
  Bytes Saved() const {
    Bytes saved = synthetic.bytes();
    saved[0x20] = 0xAA;
    return saved;
  }

  SyntheticImage synthetic;
  fs::path dir = MakeTempDirectory();
};

TEST_F(JournalGroup, AJournalTakesTheImagesGroupWhenItsUserBelongsToIt) {
  if (!CanRunWithoutRoot()) GTEST_SKIP() << "no user without root rights to save as";
  const bool root = ::geteuid() == 0;
  const std::optional<gid_t> group = root ? std::optional<gid_t>(kUsersGroup) : SupplementaryGroup();
  if (!group) GTEST_SKIP() << "this user belongs to no group besides its own";
  const std::string path = ImageOfGroup(*group);
  EXPECT_EQ(RunWithoutRoot([&] { return SaveAndDescribeTheJournal(path); }, {kUsersGroup}),
            std::to_string(*group) + " 660");
  EXPECT_EQ(ReadWholeFile(path), Saved());
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
}

TEST_F(JournalGroup, AJournalHasNoGroupPermissionWhenItsUserMayNotGiveItTheImagesGroup) {
  // Only root can make a file of a group its user does not belong to.
  const std::optional<PlainUser> user = UserToBecome();
  if (!user) GTEST_SKIP() << "needs root, to give the image a group its user is not in";
  const std::string path = ImageOfGroup(kOtherGroup);
  EXPECT_EQ(RunWithoutRoot([&] { return SaveAndDescribeTheJournal(path); }, {kUsersGroup}),
            std::to_string(user->gid) + " 600");
  EXPECT_EQ(ReadWholeFile(path), Saved());
  EXPECT_FALSE(fs::exists(JournalPathOf(path)));
}

}  // namespace
}  // namespace ombrivale::testing
