#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/file_operations.h"

namespace ombrivale {

// Every call passed on, and made again when a signal interrupted it (EINTR),
// as happens on network and FUSE file systems. A close that reports EINTR
// has closed the descriptor all the same (Linux), so it counts as done and
// is not made again. Short reads and writes are for ReadFully and WriteFully
// to go on after.
class InterruptRetryingFileOperations final : public PassedOnFileOperations {
 public:
  using PassedOnFileOperations::PassedOnFileOperations;
  int Open(const std::string& path, int flags, mode_t mode) override {
    return RetriedWhileInterrupted([&] { return PassedTo().Open(path, flags, mode); });
  }
  int Close(int fd) override {
    const int result = PassedTo().Close(fd);
    return result != 0 && errno == EINTR ? 0 : result;
  }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    return RetriedWhileInterrupted([&] { return PassedTo().PRead(fd, buffer, count, offset); });
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return RetriedWhileInterrupted([&] { return PassedTo().PWrite(fd, buffer, count, offset); });
  }
  int FSync(int fd) override {
    return RetriedWhileInterrupted([&] { return PassedTo().FSync(fd); });
  }
  int FTruncate(int fd, off_t length) override {
    return RetriedWhileInterrupted([&] { return PassedTo().FTruncate(fd, length); });
  }
  int FStat(int fd, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return PassedTo().FStat(fd, status); });
  }
  int Stat(const std::string& path, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return PassedTo().Stat(path, status); });
  }
  int LStat(const std::string& path, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return PassedTo().LStat(path, status); });
  }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return RetriedWhileInterrupted([&] { return PassedTo().ReadLink(path, buffer, size); });
  }
  int Rename(const std::string& from, const std::string& to) override {
    return RetriedWhileInterrupted([&] { return PassedTo().Rename(from, to); });
  }
  int Unlink(const std::string& path) override {
    return RetriedWhileInterrupted([&] { return PassedTo().Unlink(path); });
  }
  int FChmod(int fd, mode_t mode) override {
    return RetriedWhileInterrupted([&] { return PassedTo().FChmod(fd, mode); });
  }
  int FChown(int fd, uid_t owner, gid_t group) override {
    return RetriedWhileInterrupted([&] { return PassedTo().FChown(fd, owner, group); });
  }
  int Duplicate(int fd) override {
    return RetriedWhileInterrupted([&] { return PassedTo().Duplicate(fd); });
  }
  int LockForWriting(int fd) override {
    return RetriedWhileInterrupted([&] { return PassedTo().LockForWriting(fd); });
  }
};

// The permission bits of the file at `path`, or nothing when there is none
// (or it cannot be looked at).
std::optional<mode_t> PermissionsOf(FileOperations& ops, const std::string& path);

// Why a file must not be replaced under the name `path` (links followed):
// a journal lies beside it, left by a save of that file that did not finish,
// and it would be taken for the new file's at the next Open; or the
// journal's name cannot be looked at (for any reason but that nothing is
// there), and such a journal may lie there.
std::optional<std::string> UnfinishedSaveRefusal(FileOperations& ops, const std::string& path);

// Makes a new, empty file of its own beside `to`: the first of to.partial,
// to.partial1, ... that is free (a link at such a name is not followed),
// made with `mode` as the file-creation mask leaves it. Its descriptor, open
// for reading and writing, and its name in `partial`; -1 (errno set) when
// none could be made.
int CreatePartialBeside(FileOperations& ops, const std::string& to, mode_t mode, std::string* partial);

// A copy written by WriteLockedCopy.
struct LockedCopy {
  // The copy under its new name, open for reading and writing and locked
  // against other copies of the editor; -1 when it failed.
  int fd = -1;
  // Set when the copy has its name, but the folder could not be synced
  // after the rename: why. After a crash the name may still be the old file.
  std::string notDurable;
};

// Writes `bytes` as a file of its own beside `to` (`to` a path with its links
// followed), made by CreatePartialBeside, or with `keptMode` exactly
// (the permission bits of the file it replaces). The copy is locked as soon
// as it is made, so that no other copy of the editor can take it from then
// on; it is written whole and synced, and only then renamed to `to`, and
// the folder synced. `to` is at every moment either the file it was or the
// whole copy. On failure the partial file is removed, `to` is as it was, and
// `reason` says why.
LockedCopy WriteLockedCopy(FileOperations& ops, const std::string& to, std::span<const std::uint8_t> bytes,
                           mode_t mode, std::optional<mode_t> keptMode, std::string* reason);

}  // namespace ombrivale
