/*
 * Checks the answers given before an image is opened or a file replaced. A refusal is an optional
 * text, where no value means there is no objection, and a failed open gives its reason through a
 * string. The tests make files of chosen length and permissions in a temporary folder, ask for the
 * verdict and compare whole messages. Several also check that asking changed or created nothing.
 */
#include "core/image_file_checks.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_file.h"
#include "support/image/synthetic_image.h"
#include "support/without_root.h"

namespace ombrivale {
namespace {

namespace fs = std::filesystem;
using testing::CanRunWithoutRoot;
using testing::MakeTempDirectory;
using testing::ReadWholeFile;
using testing::RunWithoutRoot;

// A folder of files the tests make, readable by a user without root rights.
class FileCheckTest : public ::testing::Test {
 protected:
  // Another user needs the right to enter the folder before the permissions of a file inside it
  // count at all.
  FileCheckTest() : dir(MakeTempDirectory()) { fs::permissions(dir, fs::perms(0755)); }
  ~FileCheckTest() override { fs::remove_all(dir); }

  // A file of `length` bytes of a pattern, with the given permission bits.
  std::string MakeFile(const std::string& name, std::size_t length, fs::perms perms = fs::perms(0644)) {
    const fs::path path = dir / name;
    std::vector<char> bytes(length);
    // The pattern runs through all 256 byte values before it repeats, starting 7, 38, 69, so
    // changed or shifted bytes show up in a comparison.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
    // Set last, because a read-only file could not be opened for the writing above. Setting the
    // bits explicitly also keeps the umask out of the result.
    fs::permissions(path, perms);
    return path.string();
  }

  fs::path dir;
};

using ImageFileOpenError = FileCheckTest;

TEST_F(ImageFileOpenError, SaysWhyTheFileCouldNotBeOpened) {
  const std::string missing = (dir / "missing.smc").string();
  const std::string folder = (dir / "folder.smc").string();
  fs::create_directory(folder);
  struct Case {
    // A reference, so the strings named in the cases must outlive the loop; both are locals of the
    // test.
    const std::string& path;
    const char* reason;
  };
  for (const Case& c : {Case{missing, "No such file or directory"}, Case{folder, "Is a directory"}}) {
    ImageFile image;
    std::string error;
    EXPECT_FALSE(image.Open(c.path, &error));
    EXPECT_EQ(error, "The file " + c.path + " could not be opened for reading and writing: " + c.reason + ".");
    EXPECT_FALSE(image.IsOpen());
  }
  EXPECT_FALSE(fs::exists(missing)) << "a failed open creates nothing";
}

TEST_F(ImageFileOpenError, AFileTheUserMayNotWriteGivesThePermissionReason) {
  // Root may write whatever the permission bits say, so the refusal shows up just for a plain
  // user.
  if (!CanRunWithoutRoot()) GTEST_SKIP() << "no user without root rights to run as";
  // Readable by everyone, writable by its owner (root) only.
  const std::string path = MakeFile("theirs.smc", 64, fs::perms(0644));
  const std::vector<std::uint8_t> before = ReadWholeFile(path);
  const std::string error = RunWithoutRoot([&] {
    ImageFile image;
    std::string why;
    // Both returns must have the same type for the lambda's result to be deduced, hence the
    // explicit string.
    if (image.Open(path, &why)) return std::string("opened");
    return why;
  });
  EXPECT_EQ(error, "The file " + path + " could not be opened for reading and writing: Permission denied.");
  EXPECT_EQ(ReadWholeFile(path), before);
}

using ImageLengthRefusal = FileCheckTest;

TEST_F(ImageLengthRefusal, AFileShorterThanTheMapTablesIsRefusedAndSaysWhatItIs) {
  struct Case {
    const char* name;
    std::size_t length;
    const char* what;  // how the message names the file
  };
  // The lengths run from nothing up to 0x3000E1, one byte below the shortest accepted length. The
  // last flag byte is at position 0x3000E1, so a file needs 0x3000E1 + 1 bytes to hold it.
  const Case cases[] = {
      {"empty", 0, " is empty (0 bytes), not a cartridge image."},
      {"100 bytes", 100, " is 100 bytes (0x64) long, too short to be a cartridge image."},
      // Cut off inside the map properties table.
      {"truncated image", 0x2D97E0, " is 2988000 bytes (0x2D97E0) long, too short to be a cartridge image."},
      // Holds the first patch-flag byte but not the second.
      {"one byte short", 0x3000E1, " is 3145953 bytes (0x3000E1) long, too short to be a cartridge image."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeFile(std::string(c.name) + ".smc", c.length);
    const std::optional<std::string> refusal = ImageFileRefusal(path);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "The file " + path + c.what +
                            " A cartridge image holds a 512-byte copier header and then the cartridge data, 3146240 "
                            "bytes (0x300200) for a 24-Mbit cartridge. Its map tables and patch flags reach to "
                            "0x3000E1, so a file shorter than 3145954 bytes (0x3000E2) cannot be one. It was not "
                            "opened.");
    // The message built from a path and a length alone must match the one found by looking at the
    // file.
    EXPECT_EQ(ShortImageMessage(path, static_cast<std::int64_t>(c.length)), *refusal);
  }
}

TEST_F(ImageLengthRefusal, AFileLongEnoughPassesWhateverItHolds) {
  // The shortest accepted length, a 24-Mbit image with its header, and a longer one. The files
  // hold just the byte pattern, so length alone decides.
  for (const std::size_t length : {std::size_t{0x3000E2}, std::size_t{0x300200}, std::size_t{0x400200}}) {
    EXPECT_EQ(ImageFileRefusal(MakeFile("long" + std::to_string(length) + ".smc", length)), std::nullopt) << length;
  }
}

TEST_F(ImageLengthRefusal, WhatIsNoFileIsLeftToTheOpeningAndDevicesAreRefused) {
  fs::create_directory(dir / "folder");
  // No refusal here does not mean the path can be opened: for a missing file or a folder, the open
  // itself gives the reason.
  EXPECT_EQ(ImageFileRefusal((dir / "missing.smc").string()), std::nullopt);
  EXPECT_EQ(ImageFileRefusal((dir / "folder").string()), std::nullopt);
  // The device has length 0 but is not called empty, so the kind of file is judged before its
  // length.
  const std::optional<std::string> device = ImageFileRefusal("/dev/null");
  ASSERT_TRUE(device.has_value());
  EXPECT_EQ(*device,
            "The file /dev/null is not a regular file (it is a device, pipe or socket), so it cannot be a cartridge "
            "image. It was not opened.");
}

using ReplaceCheck = FileCheckTest;

TEST_F(ReplaceCheck, OnlyAFileThatCouldBeWrittenInPlaceMayBeReplaced) {
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    fs::perms perms;
    std::optional<std::string> refusal;
  };
  // Root can open a 0444 file for writing, so when the tests run as root the refusal has to come
  // from the permission bits, not from a trial open.
  const Case cases[] = {
      {"writable", fs::perms(0644), std::nullopt},
      {"read-only", fs::perms(0444), std::string("the file is read-only")},
      {"no rights at all", fs::perms(0000), std::string("the file is read-only")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeFile(std::string(c.name) + ".smc", 256, c.perms);
    const std::vector<std::uint8_t> before = ReadWholeFile(path);
    // The modification time is taken before and after the check, which would reveal a write even
    // if the bytes stayed equal. Seconds and nanoseconds are both compared, since either alone
    // could match by chance.
    struct stat stamp {};
    ASSERT_EQ(::stat(path.c_str(), &stamp), 0);
    EXPECT_EQ(ReplaceRefusal(path), c.refusal);
    EXPECT_EQ(ReadWholeFile(path), before);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_nsec, stamp.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, stamp.st_mtim.tv_sec);
  }
  // A missing target is free to be written, and asking must not create it.
  EXPECT_EQ(ReplaceRefusal((dir / "missing.smc").string()), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "missing.smc"));
  EXPECT_EQ(ReplaceRefusal((dir / "folder").string()), std::string("Is a directory"));
}

TEST_F(ReplaceCheck, AFileTheUserMayNotWriteIsRefusedWithTheSystemsReason) {
  if (!CanRunWithoutRoot()) GTEST_SKIP() << "no user without root rights to run as";
  // Writable by its owner, root, and so not by the plain user.
  const std::string theirs = MakeFile("theirs.smc", 256, fs::perms(0644));
  const std::vector<std::uint8_t> before = ReadWholeFile(theirs);
  // The optional is turned into plain text, so an unexpected permission shows up as a readable
  // mismatch.
  EXPECT_EQ(RunWithoutRoot([&] { return ReplaceRefusal(theirs).value_or("may be replaced"); }), "Permission denied");
  EXPECT_EQ(ReadWholeFile(theirs), before);
}

}  // namespace
}  // namespace ombrivale
