#pragma once

#include "core/image_file.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// A synthetic image opened without a file behind it, for cases that only read.
struct InMemoryImage {
  explicit InMemoryImage(const SyntheticImage& synthetic) { image.OpenInMemory(synthetic.bytes()); }
  ImageFile image;
};

}  // namespace ombrivale::testing
