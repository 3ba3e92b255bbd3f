/*
 * Copies the source into a zero-filled buffer and points origin_ at its first data byte, so small
 * negative indexes stay readable.
 */
#include "core/lzss_match_index.h"

#include <algorithm>

namespace ombrivale {

PaddedSource::PaddedSource(std::span<const std::uint8_t> data)
    : bytes_(static_cast<std::size_t>(kBefore) + data.size() + static_cast<std::size_t>(kAfter), 0),
      origin_(bytes_.data() + kBefore),
      size_(static_cast<std::int64_t>(data.size())) {
  std::copy(data.begin(), data.end(), bytes_.begin() + kBefore);
}

}  // namespace ombrivale
