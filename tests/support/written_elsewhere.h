#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// Puts `bytes` into the file at `path` as another program would, and moves
// the file's modification time on, so that the change shows even within the
// clock's resolution.
inline void RewriteAsAnotherProgram(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto time = std::filesystem::last_write_time(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
}

// Another program changes one byte of the file; returns what the file holds then.
inline std::vector<std::uint8_t> ChangeByteAsAnotherProgram(const std::string& path, std::size_t at,
                                                            std::uint8_t value) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  bytes.at(at) = value;
  RewriteAsAnotherProgram(path, bytes);
  return bytes;
}

// Another program puts `bytes` (as long as the file) into the file at
// `path` in place and then sets its access and modification times back to
// what they were, as `touch -r`, `cp -p` onto it or `rsync -t --inplace`
// leave it: only its status change time shows the change.
inline void RewriteKeepingTimes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace ombrivale::testing
