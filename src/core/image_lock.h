#pragma once

#include <optional>
#include <string>

#include "core/file_operations.h"

namespace ombrivale {

// An image file opened for reading and writing, under the path of the file
// itself (links followed), and locked against other copies of the editor for
// as long as it stays open: a second copy that opens the file is refused
// while this one has it, so that it neither writes over this one's saves nor
// puts this one's journal back under it. The lock is advisory: other
// programs are not stopped by it (their changes are found and asked about
// before a save writes). The system lets the lock go when the file is
// closed, also when the editor ends in any way.
class LockedImage {
 public:
  LockedImage() = default;
  LockedImage(FileOperations& ops, int fd, std::string path) : ops_(&ops), fd_(fd), path_(std::move(path)) {}
  LockedImage(LockedImage&& other) noexcept { *this = std::move(other); }
  LockedImage& operator=(LockedImage&& other) noexcept;
  LockedImage(const LockedImage&) = delete;
  LockedImage& operator=(const LockedImage&) = delete;
  ~LockedImage();

  int Descriptor() const { return fd_; }
  // The file's own path, links followed.
  const std::string& Path() const { return path_; }
  // Hands the descriptor, and the lock with it, to the caller.
  int Release();

 private:
  FileOperations* ops_ = nullptr;
  int fd_ = -1;
  std::string path_;
};

// Opens the file `path` names for reading and writing and takes its lock.
// `heldFd`, when not -1, is a descriptor of the editor's own opening of an
// image: when `path` names that same file, the result shares its opening and
// lock (the open image opened again) instead of being refused by it. On
// failure nothing stays open and `error` says why, naming the file: the
// system's reason, or that another copy of the editor has it open.
std::optional<LockedImage> OpenLockedImage(FileOperations& ops, const std::string& path, int heldFd,
                                           std::string* error);

// What a refusal because of another copy's lock says.
std::string LockedByAnotherEditorMessage(const std::string& path);

}  // namespace ombrivale
