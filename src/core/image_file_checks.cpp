#include "core/image_file_checks.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/file_operations.h"
#include "core/hex_text.h"
#include "core/resolved_path.h"
#include "core/rom_expansion.h"

namespace ombrivale {

namespace fs = std::filesystem;

std::string SystemReason() {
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

std::optional<std::string> ImageFileRefusal(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status) || fs::is_directory(status)) return std::nullopt;
  if (!fs::is_regular_file(status))
    return "The file " + path + " is not a regular file (it is a device, pipe or socket), so it cannot be a "
           "cartridge image. It was not opened.";
  const std::uintmax_t length = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  if (length < static_cast<std::uintmax_t>(kLeastImageLength))
    return ShortImageMessage(path, static_cast<std::int64_t>(length));
  return std::nullopt;
}

std::optional<std::string> ReplaceRefusal(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return std::nullopt;
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::is_regular_file(status) && (status.permissions() & kWrite) == fs::perms::none)
    return std::string("the file is read-only");
  // Opened for reading and writing without truncating or creating: what the
  // system refuses here it would refuse to a write in place.
  errno = 0;
  std::fstream probe(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!probe.is_open()) return SystemReason();
  return std::nullopt;
}

std::optional<std::string> FolderWriteRefusal(const std::string& path) {
  const fs::path folder = fs::path(ResolvedPath(path)).parent_path();
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::nullopt;
  const std::string reason = SystemReason();
  return "the folder " + folder.string() + " cannot be written to: " + reason;
}

}  // namespace ombrivale
