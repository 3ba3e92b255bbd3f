#pragma once

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/file_operations.h"

namespace ombrivale::testing {

// The system's calls as a network or FUSE file system may make them: every
// other call is interrupted by a signal (EINTR) before it is made, and a
// read or write moves at most kMostBytes bytes. An interrupted close has
// closed its descriptor all the same, as on Linux.
class InterruptingFileOperations final : public PassedOnFileOperations {
 public:
  static constexpr std::size_t kMostBytes = 1000;

  int Open(const std::string& path, int flags, mode_t mode) override {
    return Interrupted() ? -1 : PassedOnFileOperations::Open(path, flags, mode);
  }
  int Close(int fd) override {
    const int result = PassedOnFileOperations::Close(fd);
    return Interrupted() ? -1 : result;
  }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    return Interrupted() ? -1 : PassedOnFileOperations::PRead(fd, buffer, std::min(count, kMostBytes), offset);
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return Interrupted() ? -1 : PassedOnFileOperations::PWrite(fd, buffer, std::min(count, kMostBytes), offset);
  }
  int FSync(int fd) override { return Interrupted() ? -1 : PassedOnFileOperations::FSync(fd); }
  int FTruncate(int fd, off_t length) override {
    return Interrupted() ? -1 : PassedOnFileOperations::FTruncate(fd, length);
  }
  int FStat(int fd, struct stat* status) override {
    return Interrupted() ? -1 : PassedOnFileOperations::FStat(fd, status);
  }
  int Stat(const std::string& path, struct stat* status) override {
    return Interrupted() ? -1 : PassedOnFileOperations::Stat(path, status);
  }
  int LStat(const std::string& path, struct stat* status) override {
    return Interrupted() ? -1 : PassedOnFileOperations::LStat(path, status);
  }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return Interrupted() ? -1 : PassedOnFileOperations::ReadLink(path, buffer, size);
  }
  int FChown(int fd, uid_t owner, gid_t group) override {
    return Interrupted() ? -1 : PassedOnFileOperations::FChown(fd, owner, group);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Interrupted() ? -1 : PassedOnFileOperations::Rename(from, to);
  }
  int Unlink(const std::string& path) override { return Interrupted() ? -1 : PassedOnFileOperations::Unlink(path); }
  int FChmod(int fd, mode_t mode) override { return Interrupted() ? -1 : PassedOnFileOperations::FChmod(fd, mode); }
  int Duplicate(int fd) override { return Interrupted() ? -1 : PassedOnFileOperations::Duplicate(fd); }
  int LockForWriting(int fd) override { return Interrupted() ? -1 : PassedOnFileOperations::LockForWriting(fd); }

  // How many calls were interrupted.
  int interrupted = 0;

 private:
  bool Interrupted() {
    if (++calls_ % 2 == 0) return false;
    ++interrupted;
    errno = EINTR;
    return true;
  }
  int calls_ = 0;
};

}  // namespace ombrivale::testing
