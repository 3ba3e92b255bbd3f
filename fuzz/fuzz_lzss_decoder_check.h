#pragma once

// Shared by the decoder fuzz targets: decode the fuzz bytes as an image at
// two positions and compare with the ring-based decoders.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/core/lzss_reference.h"
#include "core/image_file.h"
#include "core/lzss.h"

namespace ombrivale::fuzzing {

// Decodes with `decode` (which fills a buffer of N bytes) at position 0 and
// at a position taken from the last two bytes, and aborts unless the buffer
// holds what the ring-based decoder gives, followed by zeros.
template <std::size_t N, typename Decode, typename Reference>
void CheckDecoder(const std::uint8_t* data, std::size_t size, Decode decode, Reference reference) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  ImageFile image;
  image.OpenInMemory(bytes);
  const std::int64_t other = size >= 2 ? (data[size - 2] | data[size - 1] << 8) % (size + 16) : 1;
  auto buffer = std::make_unique<std::array<std::uint8_t, N>>();
  for (const std::int64_t position : {std::int64_t{0}, other}) {
    decode(image, static_cast<ImagePosition>(position), *buffer);
    std::vector<std::uint8_t> expected = reference(bytes, position, N);
    expected.resize(N, 0);
    if (!std::equal(expected.begin(), expected.end(), buffer->begin())) std::abort();
  }
}

}  // namespace ombrivale::fuzzing
