#include "core/file_operations.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "core/resolved_path.h"
#include "core/synced_copy.h"

namespace ombrivale {

namespace {

class PosixFileOperations final : public FileOperations {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    return RetriedWhileInterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
  }
  // Never made again: once close returns, the descriptor is closed, also when
  // a signal interrupted it, and its number may already be another file's.
  int Close(int fd) override { return ::close(fd) == 0 || errno == EINTR ? 0 : -1; }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    return RetriedWhileInterrupted([&] { return ::pread(fd, buffer, count, offset); });
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return RetriedWhileInterrupted([&] { return ::pwrite(fd, buffer, count, offset); });
  }
  int FSync(int fd) override {
    return RetriedWhileInterrupted([&] { return ::fsync(fd); });
  }
  int FTruncate(int fd, off_t length) override {
    return RetriedWhileInterrupted([&] { return ::ftruncate(fd, length); });
  }
  int FStat(int fd, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return ::fstat(fd, status); });
  }
  int Stat(const std::string& path, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return ::stat(path.c_str(), status); });
  }
  int LStat(const std::string& path, struct stat* status) override {
    return RetriedWhileInterrupted([&] { return ::lstat(path.c_str(), status); });
  }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return RetriedWhileInterrupted([&] { return ::readlink(path.c_str(), buffer, size); });
  }
  int Rename(const std::string& from, const std::string& to) override {
    return RetriedWhileInterrupted([&] { return ::rename(from.c_str(), to.c_str()); });
  }
  int Unlink(const std::string& path) override {
    return RetriedWhileInterrupted([&] { return ::unlink(path.c_str()); });
  }
  int FChmod(int fd, mode_t mode) override {
    return RetriedWhileInterrupted([&] { return ::fchmod(fd, mode); });
  }
  int FChown(int fd, uid_t owner, gid_t group) override {
    return RetriedWhileInterrupted([&] { return ::fchown(fd, owner, group); });
  }
  int Access(const std::string& path, int mode) override {
    return RetriedWhileInterrupted([&] { return ::access(path.c_str(), mode); });
  }
  int Duplicate(int fd) override {
    return RetriedWhileInterrupted([&] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
  }
  int LockForWriting(int fd) override {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long the file grows
    return RetriedWhileInterrupted([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); });
  }
  ssize_t FGetXattr(int fd, const std::string& name, void* value, std::size_t size) override {
    return RetriedWhileInterrupted([&] { return ::fgetxattr(fd, name.c_str(), value, size); });
  }
  int FSetXattr(int fd, const std::string& name, const void* value, std::size_t size) override {
    return RetriedWhileInterrupted([&] { return ::fsetxattr(fd, name.c_str(), value, size, 0); });
  }
};

void SetReason(std::string* reason, int error) {
  if (reason) *reason = SystemReason(error);
}

// Works on the text alone: "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." for the
// current directory.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Closes `fd` and keeps the errno of the failure that came before.
void CloseKeepingError(FileOperations& ops, int fd) {
  const int saved = errno;
  ops.Close(fd);
  errno = saved;
}

}  // namespace

FileOperations& SystemFileOperations() {
  static PosixFileOperations system;
  return system;
}

std::string SystemReason(int error) { return std::strerror(error); }

std::optional<std::string> LinkTarget(FileOperations& ops, const std::string& path) {
  // A target that fills the buffer may be longer: read again into a larger one.
  for (std::size_t size = 256;; size *= 2) {
    std::string target(size, '\0');
    const ssize_t n = RetriedWhileInterrupted([&] { return ops.ReadLink(path, target.data(), size); });
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < size) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    if (size >= (std::size_t{1} << 20)) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
  }
}

namespace {

// Repeats `step(done)`, which moves the bytes from `done` on and returns how
// many it moved, until all `size` are moved. A call that moves nothing ends
// it with `stalled` as the reason.
template <typename Step>
bool MoveFully(std::size_t size, Step step, const char* stalled, std::string* reason) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = step(done);
    if (n < 0) {
      SetReason(reason, errno);
      return false;
    }
    // Without this test a call that returns 0 would leave `done` unchanged and the loop would
    // never end.
    if (n == 0) {
      if (reason) *reason = stalled;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFully(FileOperations& ops, int fd, std::span<const std::uint8_t> bytes, std::int64_t offset,
                std::string* reason) {
  return MoveFully(
      bytes.size(),
      [&](std::size_t done) {
        return ops.PWrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      },
      "the system wrote nothing", reason);
}

bool ReadFully(FileOperations& ops, int fd, std::span<std::uint8_t> out, std::int64_t offset, std::string* reason) {
  return MoveFully(
      out.size(),
      [&](std::size_t done) {
        return ops.PRead(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      },
      "the file ended before its last byte could be read", reason);
}

std::optional<std::vector<std::uint8_t>> ReadWholeDescriptor(FileOperations& ops, int fd, std::string* reason) {
  struct stat status {};
  if (ops.FStat(fd, &status) != 0) {
    SetReason(reason, errno);
    return std::nullopt;
  }
  // The size must fit size_t before the cast below, which would otherwise cut it short where off_t
  // is the wider type.
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > std::numeric_limits<std::size_t>::max()) {
    SetReason(reason, EFBIG);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  if (!ReadFully(ops, fd, bytes, 0, reason)) return std::nullopt;
  return bytes;
}

bool SyncDirectoryOf(FileOperations& ops, const std::string& path, std::string* reason) {
  const int fd = ops.Open(DirectoryOf(path), O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) {
    SetReason(reason, errno);
    return false;
  }
  // Some file systems cannot sync a directory and say so with EINVAL; their
  // directory entries are then as durable as they get.
  if (ops.FSync(fd) != 0 && errno != EINVAL) {
    SetReason(reason, errno);
    CloseKeepingError(ops, fd);
    return false;
  }
  ops.Close(fd);
  return true;
}

bool ReplaceWithSyncedCopy(FileOperations& system, const std::string& from, const std::string& name,
                           std::string* reason) {
  InterruptRetryingFileOperations ops(system);
  // A name that is a link is the file it points to: that file is replaced,
  // and the link stays.
  const std::string to = ResolvedPath(name);
  if (const std::optional<std::string> refusal = UnfinishedSaveRefusal(ops, to)) {
    if (reason) *reason = *refusal;
    return false;
  }
  const int source = ops.Open(from, O_RDONLY, 0);
  if (source < 0) {
    SetReason(reason, errno);
    return false;
  }
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> bytes;
  if (ops.FStat(source, &status) == 0) {
    bytes = ReadWholeDescriptor(ops, source, reason);
  } else {
    SetReason(reason, errno);
  }
  ops.Close(source);
  if (!bytes) return false;
  // A file that is replaced keeps its own permission bits; a new one takes
  // the source's, as the system's file-creation mask leaves them.
  const LockedCopy copy = WriteLockedCopy(ops, to, *bytes, status.st_mode, PermissionsOf(ops, to), reason);
  if (copy.fd < 0) return false;
  ops.Close(copy.fd);
  if (copy.notDurable.empty()) return true;
  if (reason) *reason = copy.notDurable;
  return false;
}

}  // namespace ombrivale
