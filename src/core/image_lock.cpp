#include "core/image_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/resolved_path.h"

namespace ombrivale {

LockedImage& LockedImage::operator=(LockedImage&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ops_->Close(fd_);
    ops_ = other.ops_;
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

LockedImage::~LockedImage() {
  if (fd_ >= 0) ops_->Close(fd_);
}

int LockedImage::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::string LockedByAnotherEditorMessage(const std::string& path) {
  return "The file " + path +
         " is open in another copy of the editor, which may be saving it. Close it there first; it was not opened "
         "here.";
}

std::optional<LockedImage> OpenLockedImage(FileOperations& ops, const std::string& path, int heldFd,
                                           std::string* error) {
  const std::string real = ResolvedPath(path);
  const int fd = ops.Open(real, O_RDWR, 0);
  if (fd < 0) {
    const int cause = errno;
    if (error) *error = "The file " + path + " could not be opened for reading and writing: " + SystemReason(cause) + ".";
    return std::nullopt;
  }
  LockedImage opened(ops, fd, real);
  struct stat mine {}, held {};
  if (heldFd >= 0 && ops.FStat(fd, &mine) == 0 && ops.FStat(heldFd, &held) == 0 && mine.st_dev == held.st_dev &&
      mine.st_ino == held.st_ino) {
    // The editor's own image: its opening, lock and all, is shared.
    const int shared = ops.Duplicate(heldFd);
    if (shared < 0) {
      const int cause = errno;
      if (error) *error = "The file " + path + " could not be opened again: " + SystemReason(cause) + ".";
      return std::nullopt;
    }
    return LockedImage(ops, shared, real);
  }
  if (ops.LockForWriting(fd) != 0) {
    const int cause = errno;
    if (cause == EAGAIN || cause == EACCES) {
      if (error) *error = LockedByAnotherEditorMessage(path);
      return std::nullopt;
    }
    // A file system that keeps no locks (ENOLCK, EINVAL, EOPNOTSUPP): the
    // file is opened as it was before locks, unguarded against a second
    // copy of the editor, rather than not at all.
  }
  return opened;
}

}  // namespace ombrivale
