#include "core/resolved_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale {

namespace fs = std::filesystem;

namespace {

// The names of `path` from the left, "" and "." left out.
void PrependNames(const fs::path& path, std::deque<std::string>& names) {
  std::vector<std::string> found;
  for (const fs::path& part : path.relative_path()) {
    const std::string name = part.string();
    if (!name.empty() && name != ".") found.push_back(name);
  }
  names.insert(names.begin(), found.begin(), found.end());
}

std::string Joined(const std::vector<std::string>& folders) {
  std::string joined;
  for (const std::string& name : folders) joined += "/" + name;
  return joined.empty() ? "/" : joined;
}

}  // namespace

// Walks the path a name at a time, as the system does when it opens it: a
// link is replaced by its target where it stands, so that ".." after it
// leaves the folder the target is in.
std::string ResolvedPath(const std::string& path, FileOperations& ops) {
  // As many links as the system itself follows before it gives up (ELOOP).
  constexpr int kMostLinks = 40;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  std::deque<std::string> names;
  PrependNames(absolute, names);
  std::vector<std::string> folders;  // the path so far, without links
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    if (name == "..") {
      if (!folders.empty()) folders.pop_back();
      continue;
    }
    folders.push_back(name);
    const std::string here = Joined(folders);
    struct stat status {};
    if (RetriedWhileInterrupted([&] { return ops.LStat(here, &status); }) != 0) {
      // The last name need not exist yet: a file made there is the one meant.
      return errno == ENOENT && names.empty() ? here : path;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (!names.empty() && !S_ISDIR(status.st_mode)) return path;  // a file with names after it
      continue;
    }
    if (++links > kMostLinks) return path;
    const std::optional<std::string> target = LinkTarget(ops, here);
    if (!target) return path;
    folders.pop_back();
    if (fs::path(*target).is_absolute()) folders.clear();
    PrependNames(*target, names);
  }
  return Joined(folders);
}

}  // namespace ombrivale
