#include "core/lzss_match_index.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace ombrivale {

PaddedSource::PaddedSource(std::span<const std::uint8_t> data)
    : bytes_(static_cast<std::size_t>(kBefore) + data.size() + static_cast<std::size_t>(kAfter), 0),
      origin_(bytes_.data() + kBefore),
      size_(static_cast<std::int64_t>(data.size())) {
  std::copy(data.begin(), data.end(), bytes_.begin() + kBefore);
}

CandidateChains::CandidateChains(const PaddedSource& source, Walk walk) : source_(source) {
  const std::size_t count = static_cast<std::size_t>(source.size() - kFirst);
  // About one bucket per position, at most one per pair of bytes (the
  // multiplier is odd, so 65536 buckets hold one pair each).
  const std::size_t buckets = std::min<std::size_t>(std::size_t{1} << 16, std::bit_ceil(count));
  bucketShift_ = 16 - std::countr_zero(buckets);
  links_.assign(count, -1);
  std::vector<std::int32_t> seen(buckets, -1);  // per bucket: the last position met
  if (walk == Walk::kNewestFirst) {
    for (std::size_t i = 0; i < count; ++i) {
      std::int32_t& last = seen[Bucket(static_cast<std::int64_t>(i) + kFirst)];
      links_[i] = last;
      last = static_cast<std::int32_t>(i);
    }
  } else {
    for (std::size_t i = count; i-- > 0;) {
      std::int32_t& last = seen[Bucket(static_cast<std::int64_t>(i) + kFirst)];
      links_[i] = last;
      last = static_cast<std::int32_t>(i);
    }
    oldest_ = std::move(seen);  // going backwards, the last met is the oldest
  }
}

std::int64_t CandidateChains::OldestFrom(std::int64_t position, std::int64_t lowest) {
  std::int32_t& oldest = oldest_[Bucket(position)];
  const std::int64_t bound = std::min(lowest, position) - kFirst;
  while (oldest < bound) oldest = links_[static_cast<std::size_t>(oldest)];
  return oldest + kFirst;
}

}  // namespace ombrivale
