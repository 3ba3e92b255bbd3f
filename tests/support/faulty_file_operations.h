#pragma once

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale::testing {

// The system's file calls, logged, with faults on request: a chosen call
// fails with a chosen errno, or the process ends (_exit) at a chosen call,
// as if it had been killed there; a write it ends at writes only the first
// half of its bytes. Something else can also be run just before a chosen
// call (another program's change, or a wait for one). A Close that fails
// has closed the descriptor all the same, as the system's does.
class FaultyFileOperations final : public FileOperations {
 public:
  enum class Call {
    Open,
    Close,
    PRead,
    PWrite,
    FSync,
    FTruncate,
    FStat,
    Stat,
    Rename,
    Unlink,
    FChmod,
    Duplicate,
    Lock,
    LStat,
    ReadLink,
    FChown,
    Access,
    GetXattr,
    SetXattr,
  };
  struct Logged {
    Call call;
    std::string path;
    std::size_t bytes = 0;
  };
  static constexpr int kEndedStatus = 77;

  explicit FaultyFileOperations(FileOperations& system = SystemFileOperations()) : system_(system) {}

  // The `n`th call (1-based, counted from now) of kind `call` fails with
  // `error`, and no other (0 for `n`: none fails).
  void FailNth(Call call, int n, int error) {
    failures_.clear();
    AlsoFailNth(call, n, error);
  }
  // Besides the failures asked for before, the `n`th call of kind `call`
  // from now fails with `error`; with `andLater`, so does every later one.
  void AlsoFailNth(Call call, int n, int error, bool andLater = false) {
    if (n > 0) failures_.push_back({call, n, error, andLater, 0});
  }
  // `before` runs just before the `n`th call (1-based, from now) of kind
  // `call` on `path`.
  void BeforeNth(Call call, const std::string& path, int n, std::function<void()> before) {
    beforeCall_ = call;
    beforePath_ = path;
    beforeAt_ = n;
    beforeSeen_ = 0;
    before_ = std::move(before);
  }
  // Every Open of `path` fails with `error`.
  void FailOpensOf(const std::string& path, int error) { failOpens_[path] = error; }
  // The process ends with kEndedStatus at the `n`th call of any kind from now.
  void EndAtCall(int n) {
    endAt_ = n;
    seen_ = 0;
  }
  void ClearLog() { log.clear(); }

  std::size_t BytesWrittenTo(const std::string& path) const {
    std::size_t n = 0;
    for (const Logged& l : log)
      if (l.call == Call::PWrite && l.path == path) n += l.bytes;
    return n;
  }
  std::size_t Count(Call call, const std::string& path) const {
    std::size_t n = 0;
    for (const Logged& l : log) n += l.call == call && l.path == path;
    return n;
  }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if (Faulted(Call::Open, path, 0)) return -1;
    if (auto it = failOpens_.find(path); it != failOpens_.end()) {
      errno = it->second;
      return -1;
    }
    const int fd = system_.Open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int Close(int fd) override {
    const bool faulted = Faulted(Call::Close, PathOf(fd), 0);
    paths_.erase(fd);
    if (!faulted) return system_.Close(fd);
    const int error = errno;
    system_.Close(fd);
    errno = error;
    return -1;
  }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    if (Faulted(Call::PRead, PathOf(fd), count)) return -1;
    return system_.PRead(fd, buffer, count, offset);
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (endAt_ > 0 && seen_ + 1 == endAt_) {
      // Killed half way through the write.
      system_.PWrite(fd, buffer, count / 2, offset);
      _exit(kEndedStatus);
    }
    if (Faulted(Call::PWrite, PathOf(fd), count)) return -1;
    return system_.PWrite(fd, buffer, count, offset);
  }
  int FSync(int fd) override { return Faulted(Call::FSync, PathOf(fd), 0) ? -1 : system_.FSync(fd); }
  int FTruncate(int fd, off_t length) override {
    return Faulted(Call::FTruncate, PathOf(fd), 0) ? -1 : system_.FTruncate(fd, length);
  }
  int FStat(int fd, struct stat* status) override {
    return Faulted(Call::FStat, PathOf(fd), 0) ? -1 : system_.FStat(fd, status);
  }
  int Stat(const std::string& path, struct stat* status) override {
    return Faulted(Call::Stat, path, 0) ? -1 : system_.Stat(path, status);
  }
  int LStat(const std::string& path, struct stat* status) override {
    return Faulted(Call::LStat, path, 0) ? -1 : system_.LStat(path, status);
  }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return Faulted(Call::ReadLink, path, 0) ? -1 : system_.ReadLink(path, buffer, size);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Faulted(Call::Rename, from, 0) ? -1 : system_.Rename(from, to);
  }
  int Unlink(const std::string& path) override { return Faulted(Call::Unlink, path, 0) ? -1 : system_.Unlink(path); }
  int FChmod(int fd, mode_t mode) override {
    return Faulted(Call::FChmod, PathOf(fd), 0) ? -1 : system_.FChmod(fd, mode);
  }
  int FChown(int fd, uid_t owner, gid_t group) override {
    return Faulted(Call::FChown, PathOf(fd), 0) ? -1 : system_.FChown(fd, owner, group);
  }
  int Access(const std::string& path, int mode) override {
    return Faulted(Call::Access, path, 0) ? -1 : system_.Access(path, mode);
  }
  int Duplicate(int fd) override {
    if (Faulted(Call::Duplicate, PathOf(fd), 0)) return -1;
    const int copy = system_.Duplicate(fd);
    if (copy >= 0) paths_[copy] = PathOf(fd);
    return copy;
  }
  int LockForWriting(int fd) override {
    return Faulted(Call::Lock, PathOf(fd), 0) ? -1 : system_.LockForWriting(fd);
  }
  ssize_t FGetXattr(int fd, const std::string& name, void* value, std::size_t size) override {
    return Faulted(Call::GetXattr, PathOf(fd), 0) ? -1 : system_.FGetXattr(fd, name, value, size);
  }
  int FSetXattr(int fd, const std::string& name, const void* value, std::size_t size) override {
    return Faulted(Call::SetXattr, PathOf(fd), size) ? -1 : system_.FSetXattr(fd, name, value, size);
  }

  std::vector<Logged> log;

 private:
  // The path a descriptor was opened with; for one opened by other calls,
  // the file's path as the system names it.
  std::string PathOf(int fd) const {
    const auto it = paths_.find(fd);
    if (it != paths_.end()) return it->second;
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
  }
  // Logs the call; ends the process or fails the call when it is the chosen one.
  bool Faulted(Call call, const std::string& path, std::size_t bytes) {
    if (before_ && call == beforeCall_ && path == beforePath_ && ++beforeSeen_ == beforeAt_) before_();
    log.push_back({call, path, bytes});
    if (endAt_ > 0 && ++seen_ == endAt_) _exit(kEndedStatus);
    const Failure* failed = nullptr;
    for (Failure& f : failures_) {
      if (f.call != call) continue;
      ++f.seen;
      if (!failed && (f.seen == f.at || (f.andLater && f.seen > f.at))) failed = &f;
    }
    if (failed) errno = failed->error;
    return failed != nullptr;
  }

  FileOperations& system_;
  std::map<int, std::string> paths_;
  std::map<std::string, int> failOpens_;
  struct Failure {
    Call call;
    int at, error;
    bool andLater;
    int seen;
  };
  std::vector<Failure> failures_;
  int endAt_ = 0, seen_ = 0;
  Call beforeCall_ = Call::Open;
  std::string beforePath_;
  int beforeAt_ = 0, beforeSeen_ = 0;
  std::function<void()> before_;
};

}  // namespace ombrivale::testing
