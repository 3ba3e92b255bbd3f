#include "core/resolved_path.h"

#include <filesystem>
#include <system_error>

namespace ombrivale {

namespace fs = std::filesystem;

std::string ResolvedPath(const std::string& path) {
  // As many links as the system itself follows before it gives up (ELOOP).
  constexpr int kMostLinks = 40;
  std::error_code ec;
  fs::path at = fs::absolute(path, ec);
  if (ec) return path;
  for (int links = 0; links <= kMostLinks; ++links) {
    const fs::path name = at.filename();
    if (name.empty() || name == "." || name == "..") {
      const fs::path whole = fs::weakly_canonical(at, ec);
      return ec ? path : whole.string();
    }
    const fs::path folder = fs::canonical(at.parent_path(), ec);
    if (ec) return path;
    const fs::path whole = folder / name;
    if (!fs::is_symlink(fs::symlink_status(whole, ec))) return whole.string();
    const fs::path target = fs::read_symlink(whole, ec);
    if (ec) return path;
    at = target.is_absolute() ? target : folder / target;
  }
  return path;
}

}  // namespace ombrivale
