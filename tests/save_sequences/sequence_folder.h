#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrivale::testing {

using Bytes = std::vector<std::uint8_t>;

// A file's identity: its device and inode.
using FileId = std::pair<dev_t, ino_t>;

// The folder a sequence's files live in: on a memory file system when there
// is one (the syncs then cost nothing), otherwise in the temporary folder.
class SequenceFolder {
 public:
  SequenceFolder();
  ~SequenceFolder();
  SequenceFolder(const SequenceFolder&) = delete;
  SequenceFolder& operator=(const SequenceFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Removes every file in it.
  void Empty() const;
  // The names of the files in it, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// The bytes of the file `path` names (links followed), or none.
std::optional<Bytes> ReadFileAt(const std::string& path);
void WriteFileAt(const std::string& path, const Bytes& bytes);
// The identity of the file `path` names (links followed), or none.
std::optional<FileId> IdOf(const std::string& path);

// What other programs do to a file, through the system's calls, not the
// editor's. A byte changed in place either moves the modification time on
// or, like `touch -r`, `cp -p` or `rsync -t --inplace`, sets it back; the
// status change time always moves.
void ChangeByteInPlace(const std::string& path, std::size_t at, std::uint8_t value, bool keepTimes);
void AppendBytes(const std::string& path, const Bytes& bytes);
void CutTo(const std::string& path, std::size_t length);
// Another file takes the name: written beside it, then renamed over it.
void ReplaceByRename(const std::string& path, const Bytes& bytes);
// A symbolic link to `target`, or a hard link of it, takes the name.
void ReplaceByLink(const std::string& path, const std::string& target, bool symbolic);

}  // namespace ombrivale::testing
