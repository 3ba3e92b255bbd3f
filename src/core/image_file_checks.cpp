/*
 * Tests a path before an image is opened, replaced or created, and puts any objection into words.
 * Each check returns a text when it refuses and nullopt when it finds no objection; the first two
 * also return nullopt when the path cannot be examined. Reasons from the system travel through
 * errno, so they are fetched straight after the call that failed.
 */
#include "core/image_file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/file_operations.h"
#include "core/hex_text.h"
#include "core/resolved_path.h"
#include "core/rom_expansion.h"

namespace ombrivale {

namespace fs = std::filesystem;

std::string SystemReason() {
  // Copied first, because building a string may itself change errno.
  const int code = errno;
  return code != 0 ? SystemReason(code) : std::string("the system gave no reason");
}

namespace {
// "3146240 bytes (0x300200)"
std::string Bytes(std::int64_t length) {
  return std::to_string(length) + " bytes (" + MarkedHexText(length) + ")";
}
}  // namespace

std::string ShortImageDescription(const std::string& path, std::int64_t length) {
  const std::string what = length == 0 ? "The file " + path + " is empty (0 bytes), not a cartridge image."
                                       : "The file " + path + " is " + Bytes(length) +
                                             " long, too short to be a cartridge image.";
  // An unexpanded image ends where the expansion area would begin.
  return what + " A cartridge image holds a 512-byte copier header and then the cartridge data, " +
         Bytes(kExpansionAreaStart) + " for a 24-Mbit cartridge. Its map tables and patch flags reach to " +
         MarkedHexText(kLeastImageLength - 1) + ", so a file shorter than " + Bytes(kLeastImageLength) +
         " cannot be one.";
}

std::string ShortImageMessage(const std::string& path, std::int64_t length) {
  return ShortImageDescription(path, length) + " It was not opened.";
}

// The system's calls below go on after a signal interrupts them.

std::optional<std::string> ImageFileRefusal(const std::string& path) {
  struct stat status {};
  if (SystemFileOperations().Stat(path, &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
  if (!S_ISREG(status.st_mode))
    return "The file " + path + " is not a regular file (it is a device, pipe or socket), so it cannot be a "
           "cartridge image. It was not opened.";
  // The bound is the first length accepted: 0x3000E1 bytes end at offset 0x3000E0 and are refused,
  // 0x3000E2 bytes pass.
  if (status.st_size < kLeastImageLength) return ShortImageMessage(path, static_cast<std::int64_t>(status.st_size));
  return std::nullopt;
}

std::optional<std::string> ReplaceRefusal(const std::string& path) {
  FileOperations& ops = SystemFileOperations();
  struct stat status {};
  if (ops.Stat(path, &status) != 0) return std::nullopt;
  // Tested apart from the open below, which a privileged process can pass even when no write bit
  // is set.
  if (S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return std::string("the file is read-only");
  // Opened for reading and writing without truncating or creating: what the
  // system refuses here it would refuse to a write in place.
  const int probe = ops.Open(path, O_RDWR | O_NOCTTY | O_NONBLOCK, 0);
  if (probe < 0) return SystemReason();
  ops.Close(probe);
  return std::nullopt;
}

std::optional<std::string> FolderWriteRefusal(const std::string& path, FileOperations& ops) {
  // Links are resolved first, since a file made through a link lands in the folder of its target.
  const fs::path folder = fs::path(ResolvedPath(path, ops)).parent_path();
  // Making an entry in a folder takes both the right to write it and the right to search it.
  if (RetriedWhileInterrupted([&] { return ops.Access(folder.string(), W_OK | X_OK); }) == 0) return std::nullopt;
  // Taken before the message is built, while errno still belongs to the access test.
  const std::string reason = SystemReason();
  return "the folder " + folder.string() + " cannot be written to: " + reason;
}

}  // namespace ombrivale
