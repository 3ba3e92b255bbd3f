#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/file_operations.h"
#include "core/image_journal.h"

namespace ombrivale::testing {

// Whether the file system of the file at `path` keeps save marks (extended
// attributes); tests of what the marks tell are skipped where it keeps none.
inline bool KeepsSaveMarks(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool keeps = ReadSaveMark(SystemFileOperations(), fd).has_value() || errno != ENOTSUP;
  ::close(fd);
  return keeps;
}

}  // namespace ombrivale::testing
