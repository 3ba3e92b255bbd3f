/*
 * Writes a patterned temporary file and opens it through logged operations, so that each test
 * starts from known bytes and an empty call log.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_file.h"
#include "core/image_journal.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {

// An image on disk, every byte set (i * 13), opened through logged file
// calls that fail on request.
class LoggedImageOnDisk : public ::testing::Test {
 protected:
  explicit LoggedImageOnDisk(std::size_t size = 0x10000) : synthetic(size) {
    // 13 is odd, so any 256 consecutive bytes differ: index 20 gives 260, stored as 0x04.
    for (std::size_t i = 0; i < size; ++i) synthetic.bytes()[i] = static_cast<std::uint8_t>(i * 13);
    path = synthetic.WriteToTempFile();
    EXPECT_TRUE(image.Open(path));
    // Drops the calls made while opening, so Writes() counts from here.
    ops.ClearLog();
  }
  // A missing journal is no error: remove() just returns false.
  ~LoggedImageOnDisk() override { std::filesystem::remove(JournalPathOf(path)); }

  std::size_t Writes() const { return ops.Count(FaultyFileOperations::Call::PWrite, path); }
  std::vector<std::uint8_t> OnDisk() const { return ReadWholeFile(path); }
  void ChangeBehindTheEditor(std::size_t at, std::uint8_t value) { ChangeByteAsAnotherProgram(path, at, value); }

  SyntheticImage synthetic;
  std::string path;
  // Must stay declared before image, which is constructed with it and destroyed first.
  FaultyFileOperations ops;
  ImageFile image{ops};
};

}  // namespace ombrivale::testing
