#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrivale {

// The system calls through which the image file, its journal and the copies
// of Save As are read and written. Each does what the POSIX call of its name
// does and returns what that returns (-1 with errno set on failure); the
// system's own go on after a signal interrupts them (EINTR), and a Close the
// system reports interrupted counts as done, since the descriptor is closed
// then. The editor uses SystemFileOperations(); tests put their own in front
// of it to count the calls, or to fail or stop at a chosen one.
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
  // Stat of the name itself: a symbolic link is not followed.
  virtual int LStat(const std::string& path, struct stat* status) = 0;
  // The target of the symbolic link `path`, `size` bytes at most, not
  // terminated; its length.
  virtual ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int FChmod(int fd, mode_t mode) = 0;
  virtual int FChown(int fd, uid_t owner, gid_t group) = 0;
  // Whether this process may reach `path` in the ways of `mode` (R_OK, W_OK,
  // X_OK, or F_OK for its being there), by its real user and groups.
  virtual int Access(const std::string& path, int mode) = 0;
  // A second descriptor of the same open file (fcntl F_DUPFD_CLOEXEC): it
  // shares the file's position, and the lock below, with `fd`.
  virtual int Duplicate(int fd) = 0;
  // Takes, without waiting, the write lock of the whole file that belongs to
  // the open file behind `fd` (an open-file-description lock: every
  // descriptor duplicated from it holds it, any other opening of the file
  // conflicts with it, and the system lets it go when the last of those
  // descriptors is closed, also when the process ends). -1 with EAGAIN (or
  // EACCES) when another opening holds a lock on the file.
  virtual int LockForWriting(int fd) = 0;
  // The extended attribute `name` of the file behind `fd` (fgetxattr): its
  // value into `value`, `size` bytes at most; its length. ENODATA when the
  // file has none of that name, ENOTSUP when its file system keeps none.
  virtual ssize_t FGetXattr(int fd, const std::string& name, void* value, std::size_t size) = 0;
  // Gives the file behind `fd` the extended attribute `name` (fsetxattr),
  // made or replaced.
  virtual int FSetXattr(int fd, const std::string& name, const void* value, std::size_t size) = 0;
};

// The operating system's own calls.
FileOperations& SystemFileOperations();

// Every call passed on to other calls (the system's, unless others are
// given); a class that puts itself in front of them overrides those it
// changes.
class PassedOnFileOperations : public FileOperations {
 public:
  explicit PassedOnFileOperations(FileOperations& to = SystemFileOperations()) : to_(to) {}
  int Open(const std::string& path, int flags, mode_t mode) override { return to_.Open(path, flags, mode); }
  int Close(int fd) override { return to_.Close(fd); }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    return to_.PRead(fd, buffer, count, offset);
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return to_.PWrite(fd, buffer, count, offset);
  }
  int FSync(int fd) override { return to_.FSync(fd); }
  int FTruncate(int fd, off_t length) override { return to_.FTruncate(fd, length); }
  int FStat(int fd, struct stat* status) override { return to_.FStat(fd, status); }
  int Stat(const std::string& path, struct stat* status) override { return to_.Stat(path, status); }
  int LStat(const std::string& path, struct stat* status) override { return to_.LStat(path, status); }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return to_.ReadLink(path, buffer, size);
  }
  int Rename(const std::string& from, const std::string& to) override { return to_.Rename(from, to); }
  int Unlink(const std::string& path) override { return to_.Unlink(path); }
  int FChmod(int fd, mode_t mode) override { return to_.FChmod(fd, mode); }
  int FChown(int fd, uid_t owner, gid_t group) override { return to_.FChown(fd, owner, group); }
  int Access(const std::string& path, int mode) override { return to_.Access(path, mode); }
  int Duplicate(int fd) override { return to_.Duplicate(fd); }
  int LockForWriting(int fd) override { return to_.LockForWriting(fd); }
  ssize_t FGetXattr(int fd, const std::string& name, void* value, std::size_t size) override {
    return to_.FGetXattr(fd, name, value, size);
  }
  int FSetXattr(int fd, const std::string& name, const void* value, std::size_t size) override {
    return to_.FSetXattr(fd, name, value, size);
  }

 protected:
  FileOperations& PassedTo() const { return to_; }

 private:
  FileOperations& to_;
};

// Makes `call`, a system call that returns -1 (or less) with errno set on
// failure, again for as long as a signal interrupts it (EINTR), as network
// and FUSE file systems may do to any call; its last result.
template <typename Call>
auto RetriedWhileInterrupted(Call call) {
  decltype(call()) result;
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

// The target of the symbolic link `path`, whatever its length; nothing when
// it cannot be read (errno says why). A read a signal interrupts is made
// again.
std::optional<std::string> LinkTarget(FileOperations& ops, const std::string& path);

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
// either the file it was or the whole copy. A name that is a symbolic link
// replaces the file it points to; a file that is replaced keeps its
// permission bits. A file of that name with a journal beside it (an
// unfinished save) is not replaced: the journal would be taken for the
// copy's at the next Open. False, with the reason, when anything fails; `to`
// is then as it was.
bool ReplaceWithSyncedCopy(FileOperations& ops, const std::string& from, const std::string& to,
                           std::string* reason);

}  // namespace ombrivale
