#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale::testing {

// Thrown where the editor is killed. The stack unwinds up to the sequence's
// step, which then lets the editor go as the end of its process would:
// every descriptor closed, the lock with them, nothing else done.
struct EditorKilled {};

// What goes wrong at one call of a step.
struct CallFault {
  enum class Kind { None, Error, Interrupt, Kill };
  Kind kind = Kind::None;
  // 1-based among the step's file calls.
  int atCall = 0;
  // Error: the errno the call fails with, where the system gives it for
  // such a call (see ErrorFor). A close still closes (Linux closes the
  // descriptor whatever close returns).
  int error = 0;
  // Kill: the call is made first (a write then puts only `part` of its
  // bytes on disk, modulo its length), or the editor dies just before it.
  bool killAfter = false;
  std::uint32_t part = 0;
};

// The system's file calls with one fault on request.
//
// A signal that interrupts a call (EINTR) is what the system's calls take
// up themselves: they make the call again. What reaches the editor is what
// the system gives past that: a close that returns EINTR (the descriptor is
// closed then, and must not be closed again), and a read or a write that
// ends after part of its bytes (`part`), which the caller has to go on
// with. At any other call an interruption changes nothing.
//
// A kill stops the editor at the chosen call; every later call fails and is
// noted, so that a killed editor that still reached the disk is seen.
class KillableFileOperations final : public FileOperations {
 public:
  void Arm(const CallFault& fault) {
    fault_ = fault;
    calls_ = 0;
    fired_ = false;
    log_.clear();
  }
  bool Fired() const { return fired_; }
  bool Dead() const { return dead_; }
  const CallFault& Fault() const { return fault_; }
  int Calls() const { return calls_; }
  // What the step called, in order ("pwrite /x/a.smc"), the fault marked.
  const std::vector<std::string>& Log() const { return log_; }
  // Calls the editor made after it was killed: none may reach the disk.
  const std::vector<std::string>& AfterDeath() const { return afterDeath_; }

  // The files (device, inode) the editor holds open.
  std::vector<std::pair<dev_t, ino_t>> HeldFiles() const {
    std::vector<std::pair<dev_t, ino_t>> held;
    for (const auto& [fd, path] : open_) {
      struct stat status {};
      if (::fstat(fd, &status) == 0) held.emplace_back(status.st_dev, status.st_ino);
    }
    return held;
  }

  // The end of a killed editor's process: what it left open is closed.
  void ReleaseEverything() {
    for (const auto& [fd, path] : open_) ::close(fd);
    open_.clear();
  }

  // Runs before every call of the step, given what is called.
  std::function<void(const std::string&)> observe;

  int Open(const std::string& path, int flags, mode_t mode) override {
    return Call("open " + path, 0, [&](std::size_t) {
      const int fd = System().Open(path, flags, mode);
      if (fd >= 0) open_[fd] = path;
      return fd;
    });
  }
  int Close(int fd) override {
    if (dead_) {  // the end of the process closes it
      open_.erase(fd);
      return System().Close(fd);
    }
    const std::string what = "close " + PathOf(fd);
    Count(what);
    open_.erase(fd);
    const int result = System().Close(fd);
    if (Due()) {
      switch (fault_.kind) {
        case CallFault::Kind::Error:
        case CallFault::Kind::Interrupt: {
          const int error = fault_.kind == CallFault::Kind::Error ? ErrorFor(what, fault_.error) : EINTR;
          Mark(error);
          errno = error;
          return -1;
        }
        default:
          // A kill is not thrown from a close (the editor closes in
          // destructors): it comes at the next call.
          ++fault_.atCall;
          break;
      }
    }
    return result;
  }
  ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset) override {
    return Call("pread " + PathOf(fd), count,
                    [&](std::size_t n) { return System().PRead(fd, buffer, n, offset); });
  }
  ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return Call("pwrite " + PathOf(fd), count,
                    [&](std::size_t n) { return System().PWrite(fd, buffer, n, offset); });
  }
  int FSync(int fd) override {
    return Call("fsync " + PathOf(fd), 0, [&](std::size_t) { return System().FSync(fd); });
  }
  int FTruncate(int fd, off_t length) override {
    return Call("ftruncate " + PathOf(fd), 0, [&](std::size_t) { return System().FTruncate(fd, length); });
  }
  int FStat(int fd, struct stat* status) override {
    return Call("fstat " + PathOf(fd), 0, [&](std::size_t) { return System().FStat(fd, status); });
  }
  int Stat(const std::string& path, struct stat* status) override {
    return Call("stat " + path, 0, [&](std::size_t) { return System().Stat(path, status); });
  }
  int LStat(const std::string& path, struct stat* status) override {
    return Call("lstat " + path, 0, [&](std::size_t) { return System().LStat(path, status); });
  }
  ssize_t ReadLink(const std::string& path, char* buffer, std::size_t size) override {
    return Call("readlink " + path, 0, [&](std::size_t) { return System().ReadLink(path, buffer, size); });
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Call("rename " + from + " " + to, 0, [&](std::size_t) { return System().Rename(from, to); });
  }
  int Unlink(const std::string& path) override {
    return Call("unlink " + path, 0, [&](std::size_t) { return System().Unlink(path); });
  }
  int FChmod(int fd, mode_t mode) override {
    return Call("fchmod " + PathOf(fd), 0, [&](std::size_t) { return System().FChmod(fd, mode); });
  }
  int FChown(int fd, uid_t owner, gid_t group) override {
    return Call("fchown " + PathOf(fd), 0, [&](std::size_t) { return System().FChown(fd, owner, group); });
  }
  int Access(const std::string& path, int mode) override {
    return Call("access " + path, 0, [&](std::size_t) { return System().Access(path, mode); });
  }
  int Duplicate(int fd) override {
    const std::string path = PathOf(fd);
    return Call("duplicate " + path, 0, [&](std::size_t) {
      const int copy = System().Duplicate(fd);
      if (copy >= 0) open_[copy] = path;
      return copy;
    });
  }
  ssize_t FGetXattr(int fd, const std::string& name, void* value, std::size_t size) override {
    return Call("fgetxattr " + PathOf(fd), 0, [&](std::size_t) { return System().FGetXattr(fd, name, value, size); });
  }
  int FSetXattr(int fd, const std::string& name, const void* value, std::size_t size) override {
    return Call("fsetxattr " + PathOf(fd), 0, [&](std::size_t) { return System().FSetXattr(fd, name, value, size); });
  }
  int LockForWriting(int fd) override {
    return Call("lock " + PathOf(fd), 0, [&](std::size_t) { return System().LockForWriting(fd); });
  }

 private:
  static FileOperations& System() { return SystemFileOperations(); }

  std::string PathOf(int fd) const {
    const auto it = open_.find(fd);
    return it == open_.end() ? "fd " + std::to_string(fd) : it->second;
  }
  void Count(const std::string& what) {
    if (observe) observe(what);
    ++calls_;
    log_.push_back(what);
  }
  bool Due() const { return fault_.kind != CallFault::Kind::None && calls_ == fault_.atCall; }

  // The error a call of this kind can fail with: the chosen one where the
  // system gives it for such a call, otherwise EIO (a device or a network
  // file system gives that to any call). A lock fails only as the system
  // fails it when another opening of the file holds it, and a duplicate
  // only when the process runs out of descriptors: neither is failed here.
  static int ErrorFor(const std::string& what, int chosen) {
    const std::string verb = what.substr(0, what.find(' '));
    if (verb == "lock" || verb == "duplicate") return 0;
    const bool space = chosen == ENOSPC || chosen == EDQUOT;
    // Calls that write, or make or remove a name, can run out of room or be
    // refused; a look at a file only fails when its device does.
    static const char* kWriting[] = {"open", "pwrite", "fsync", "close", "rename", "ftruncate", "fsetxattr"};
    static const char* kRefusable[] = {"open", "rename", "unlink", "fchmod", "fchown", "fsetxattr", "access"};
    const auto among = [&](const auto& verbs) {
      return std::find(std::begin(verbs), std::end(verbs), verb) != std::end(verbs);
    };
    if (chosen == EIO || (space && among(kWriting)) || (chosen == EACCES && among(kRefusable))) return chosen;
    return EIO;
  }
  void Mark(int error) {
    fired_ = true;
    log_.back() += error == 0 ? "  <- killed" : std::string("  <- ") + SystemReason(error);
  }
  // A killed editor reaches nothing: noted, refused.
  bool DeadCall(const std::string& what) {
    if (!dead_) return false;
    afterDeath_.push_back(what);
    errno = EIO;
    return true;
  }
  [[noreturn]] void Kill() {
    Mark(0);
    dead_ = true;
    throw EditorKilled{};
  }

  // Counts the call and makes it, failing it or dying at the chosen one. A
  // read or a write of `count` bytes (0 for any other call) is made with
  // `make(n)` for its first n bytes: an interruption or a kill ends it part
  // way.
  template <typename Make>
  auto Call(const std::string& what, std::size_t count, Make make) -> decltype(make(count)) {
    if (DeadCall(what)) return -1;
    Count(what);
    if (Due()) {
      const std::size_t part = count == 0 ? 0 : fault_.part % count;
      switch (fault_.kind) {
        case CallFault::Kind::Error:
          if (const int error = ErrorFor(what, fault_.error)) {
            Mark(error);
            errno = error;
            return -1;
          }
          break;
        case CallFault::Kind::Kill:
          if (fault_.killAfter && (count == 0 || part > 0)) make(part);
          Kill();
        case CallFault::Kind::Interrupt:
          Mark(EINTR);  // any other call the system's makes again
          if (part > 0) return make(part);  // the bytes before the signal
          break;
        case CallFault::Kind::None:
          break;
      }
    }
    return make(count);
  }

  CallFault fault_;
  int calls_ = 0;
  bool fired_ = false;
  bool dead_ = false;
  std::map<int, std::string> open_;
  std::vector<std::string> log_;
  std::vector<std::string> afterDeath_;
};

}  // namespace ombrivale::testing
