#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrivale {

// The system calls through which the image file, its journal and the copies
// of Save As are read and written. Each does what the POSIX call of its name
// does and returns what that returns (-1 with errno set on failure). The
// editor uses SystemFileOperations(); tests put their own in front of it to
// count the calls, or to fail or stop at a chosen one.
class FileOperations {
 public:
  virtual ~FileOperations() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual int Close(int fd) = 0;
  virtual ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) = 0;
  virtual ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
  virtual int FSync(int fd) = 0;
  virtual int FTruncate(int fd, off_t length) = 0;
  virtual int FStat(int fd, struct stat* status) = 0;
  virtual int Stat(const std::string& path, struct stat* status) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
};

// The operating system's own calls.
FileOperations& SystemFileOperations();

// The system's text for an errno value ("No space left on device").
std::string SystemReason(int error);

// Writes all of `bytes` at `offset`, going on after short writes. False, with
// the system's reason, when a call fails.
bool WriteFully(FileOperations& ops, int fd, std::span<const std::uint8_t> bytes, std::int64_t offset,
                std::string* reason);
// Reads exactly `out.size()` bytes from `offset`; a file that ends before is
// a failure too.
bool ReadFully(FileOperations& ops, int fd, std::span<std::uint8_t> out, std::int64_t offset, std::string* reason);
// The whole file behind an open descriptor.
std::optional<std::vector<std::uint8_t>> ReadWholeDescriptor(FileOperations& ops, int fd, std::string* reason);

// Syncs the directory that holds `path`, so that a file created, renamed or
// removed there stays so after a crash.
bool SyncDirectoryOf(FileOperations& ops, const std::string& path, std::string* reason);

// Copies the file `from` to `to`, replacing a file of that name: the copy is
// written under a name of its own beside `to` and synced, and only then
// renamed to `to` and the directory synced, so that `to` is at every moment
// either the file it was or the whole copy. A file of that name with a
// journal beside it (an unfinished save) is not replaced: the journal would
// be taken for the copy's at the next Open. False, with the reason, when
// anything fails; `to` is then as it was.
bool ReplaceWithSyncedCopy(FileOperations& ops, const std::string& from, const std::string& to,
                           std::string* reason);

}  // namespace ombrivale
