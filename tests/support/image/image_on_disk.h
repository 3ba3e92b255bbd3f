#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// An image opened from a file of its own, as the editor opens one, with the
// bytes the file held when it was opened, so that a test compares the file
// before and after a command.
struct ImageOnDisk {
  // Writes `synthetic` to a new temporary file (removed with `synthetic`)
  // and opens the image from there.
  void WriteAndOpen(SyntheticImage& synthetic) {
    path = synthetic.WriteToTempFile();
    before = synthetic.bytes();
    if (!image.Open(path)) throw std::runtime_error("cannot open " + path);
  }

  std::vector<std::uint8_t> OnDisk() const { return ReadWholeFile(path); }

  std::string path;
  std::vector<std::uint8_t> before;
  ImageFile image;
};

}  // namespace ombrivale::testing
