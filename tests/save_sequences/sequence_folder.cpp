/*
 * Gives the sequences a scratch folder and acts on its files as programs other than the editor
 * would. SequenceFolder owns the folder and hands out paths; the free functions take such paths
 * straight to the system, past the editor's own file calls. Reading a missing file or asking for
 * its identity returns nothing, while a change that cannot be made throws and so cannot pass
 * unnoticed.
 */
#include "save_sequences/sequence_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>


namespace ombrivale::testing {

namespace fs = std::filesystem;

namespace {

int OpenOrThrow(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  return fd;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

SequenceFolder::SequenceFolder() {
  fs::path root = "/dev/shm";
  std::error_code ec;
  // Being a directory is not enough: creating files in it takes write and search permission.
  if (!fs::is_directory(root, ec) || ::access(root.c_str(), W_OK | X_OK) != 0) root = fs::temp_directory_path();
  // The process id keeps parallel runs apart. Within one process a second folder would get the
  // same path and clear it, so only one may live at a time.
  path_ = (root / ("ombrivale-sequences-" + std::to_string(::getpid()))).string();
  fs::remove_all(path_, ec);
  fs::create_directories(path_);
}

SequenceFolder::~SequenceFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void SequenceFolder::Empty() const {
  // Names returns a finished list, so nothing is removed from under a directory iterator.
  for (const std::string& name : Names()) {
    std::error_code ec;
    fs::remove_all(*this / name, ec);
  }
}

std::vector<std::string> SequenceFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Bytes> ReadFileAt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<Bytes> bytes;
  // A directory can be opened for reading too; it gives no bytes here.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.emplace(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t n = ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return bytes;
}

void WriteFileAt(const std::string& path, const Bytes& bytes) {
  const int fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC);
  // For empty content the truncating open has already done the work.
  if (!bytes.empty() && ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("cannot write " + path);
  ::close(fd);
}

std::optional<FileId> IdOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

void ChangeByteInPlace(const std::string& path, std::size_t at, std::uint8_t value, bool keepTimes) {
  const int fd = OpenOrThrow(path, O_RDWR);
  struct stat before {};
  ::fstat(fd, &before);
  if (::pwrite(fd, &value, 1, static_cast<off_t>(at)) != 1) throw std::runtime_error("cannot change " + path);
  timespec times[2] = {before.st_atim, before.st_mtim};
  if (!keepTimes) {
    // The access time stays as it is, and the modification time becomes the old one plus two
    // seconds, whatever the clock says.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec += 2;
  }
  // The status change time moves with any change; a program that runs at
  // once after a save still comes a clock tick later.
  for (int tries = 0; tries < 100; ++tries) {
    ::futimens(fd, times);
    struct stat after {};
    ::fstat(fd, &after);
    // Each futimens call stamps the change time anew; until that differs from the old one, wait a
    // millisecond and try again, at most 100 times.
    if (!SameTime(after.st_ctim, before.st_ctim)) break;
    const timespec tick = {0, 1000000};
    ::nanosleep(&tick, nullptr);
  }
  ::close(fd);
}

void AppendBytes(const std::string& path, const Bytes& bytes) {
  const int fd = OpenOrThrow(path, O_WRONLY | O_APPEND);
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("cannot append to " + path);
  ::close(fd);
}

void CutTo(const std::string& path, std::size_t length) {
  if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0) throw std::runtime_error("cannot cut " + path);
}

void ReplaceByRename(const std::string& path, const Bytes& bytes) {
  const std::string beside = path + ".new";
  WriteFileAt(beside, bytes);
  // The name now leads to a new inode; hard links and open descriptors keep the old file.
  fs::rename(beside, path);
}

void ReplaceByLink(const std::string& path, const std::string& target, bool symbolic) {
  const std::string beside = path + ".link";
  std::error_code ec;
  // A leftover link would make the create calls fail.
  fs::remove(beside, ec);
  if (symbolic)
    fs::create_symlink(target, beside);
  else
    fs::create_hard_link(target, beside);
  // Renaming between two hard links of one file does nothing and would leave `beside` behind, so
  // `path` and `target` must be different files.
  fs::rename(beside, path);
}

}  // namespace ombrivale::testing
