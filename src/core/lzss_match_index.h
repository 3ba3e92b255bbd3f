#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace ombrivale {

// The encoders' view of their source: the data at indexes 0 to n - 1 and
// zeros on both sides, far enough for every candidate and every match (the
// window reaches 2048 bytes back, a match 34 bytes on, compared eight bytes
// at a time).
class PaddedSource {
 public:
  static constexpr std::int64_t kBefore = 2050;
  static constexpr std::int64_t kAfter = 48;

  explicit PaddedSource(std::span<const std::uint8_t> data);
  PaddedSource(const PaddedSource&) = delete;
  PaddedSource& operator=(const PaddedSource&) = delete;

  std::int64_t size() const { return size_; }
  std::uint8_t operator()(std::int64_t index) const { return origin_[index]; }
  // The two bytes from `index` on as one number, first byte highest.
  std::uint16_t Pair(std::int64_t index) const {
    return static_cast<std::uint16_t>(origin_[index] << 8 | origin_[index + 1]);
  }
  // Where the byte at `index` is held.
  const std::uint8_t* Address(std::int64_t index) const { return origin_ + index; }
  // The eight bytes from `index` on, the first in the lowest bits.
  std::uint64_t Word(std::int64_t index) const {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, origin_ + index, sizeof word);
    } else {
      for (int i = 7; i >= 0; --i) word = word << 8 | origin_[index + i];
    }
    return word;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  const std::uint8_t* origin_;
  std::int64_t size_;
};

// The positions an encoder's search may look at, in chains: a chain holds the
// positions whose first two bytes fall in one bucket, linked in the order of
// the source, from the newest back (kNewestFirst) or from the oldest on
// (kOldestFirst). The chains move on with the encoder (MoveTo): they hold
// the positions from the start of its window up to kAhead past the current
// position, so everything fits in a few small tables that stay in the cache.
//
// A candidate that matches the current position over bytes 0 to L - 1 lies,
// for every offset k from 0 to L - 2, on the chain of position cur + k,
// shifted by k: its bytes k and k + 1 equal those at cur + k.
enum class Walk { kNewestFirst, kOldestFirst };

template <Walk walk>
class CandidateChains {
 public:
  static constexpr std::int64_t kFirst = -2048;
  // How far past the current position the chains reach: every offset a
  // search may walk at (up to 32, two less than the longest match).
  static constexpr std::int64_t kAhead = 32;
  // No position: below every window, so that a walk back ends on it. No
  // position of the chains lies near 2^31 from a window, so the searches
  // compute with positions in 64 bits.
  static constexpr std::int64_t kNone = std::numeric_limits<std::int32_t>::min();

  explicit CandidateChains(const PaddedSource& source) : source_(source) {
    newest_.fill(kNone32);
    oldest_.fill(kNone32);
  }

  // Puts on the chains every position up to cur + kAhead (inside the data)
  // and, kOldestFirst, takes off every position below `floor`, the start of
  // the window. Both may only grow from one call to the next. (Walking back,
  // a search ends at the window's start, so the positions before it may
  // stay.)
  void MoveTo(std::int64_t cur, std::int64_t floor) {
    const std::int64_t end = std::min(cur + kAhead, source_.size() - 1) + 1;
    for (; added_ < end; ++added_) {
      const auto bucket = static_cast<std::size_t>(static_cast<std::uint16_t>(source_.Pair(added_) * 40503u) >>
                                                   (16 - kBucketBits));
      const std::size_t slot = Slot(added_);
      const auto position = static_cast<std::int32_t>(added_);
      if constexpr (walk == Walk::kNewestFirst) {
        links_[slot] = newest_[bucket];
      } else {
        buckets_[slot] = static_cast<std::uint16_t>(bucket);
        links_[slot] = kNone32;
        // An empty chain's newest is gone (its slot may hold another
        // position by now): only the oldest says whether the chain is empty.
        if (oldest_[bucket] == kNone32) {
          oldest_[bucket] = position;
        } else {
          links_[Slot(newest_[bucket])] = position;
        }
      }
      newest_[bucket] = position;
    }
    if constexpr (walk == Walk::kOldestFirst) {
      // Positions leave in the order they came, so the one leaving is always
      // the oldest of its chain, and the next one (none after the newest)
      // becomes the oldest.
      for (; removed_ < floor && removed_ < added_; ++removed_) {
        const std::size_t slot = Slot(removed_);
        oldest_[buckets_[slot]] = links_[slot];
      }
    }
  }

  // kNewestFirst, for a position on the chains: the nearest earlier position
  // on its chain (it may lie below the window, which ends a walk), or kNone.
  std::int64_t Previous(std::int64_t position) const
    requires(walk == Walk::kNewestFirst)
  {
    return links_[Slot(position)];
  }
  // kOldestFirst, for a position on the chains: the nearest later one on its
  // chain, or kNone; and the oldest one on its chain.
  std::int64_t Next(std::int64_t position) const
    requires(walk == Walk::kOldestFirst)
  {
    return links_[Slot(position)];
  }
  std::int64_t Oldest(std::int64_t position) const
    requires(walk == Walk::kOldestFirst)
  {
    return oldest_[buckets_[Slot(position)]];
  }

 private:
  // A window of 2048 positions and the kAhead after it fit in the ring.
  static constexpr std::size_t kRing = 4096;
  // Buckets hold several pairs of bytes each, so that their tables stay
  // small (the multiplier is odd and spreads the pairs evenly); a search
  // checks a candidate's first bytes itself.
  static constexpr int kBucketBits = 12;
  static constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
  static constexpr std::int32_t kNone32 = static_cast<std::int32_t>(kNone);

  static std::size_t Slot(std::int64_t position) { return static_cast<std::size_t>(position) & (kRing - 1); }

  const PaddedSource& source_;
  std::int64_t added_ = kFirst;    // the positions below it are on the chains or gone
  std::int64_t removed_ = kFirst;  // kOldestFirst: the positions below it are gone
  std::array<std::int32_t, kRing> links_{};
  std::array<std::uint16_t, kRing> buckets_{};  // kOldestFirst
  std::array<std::int32_t, kBuckets> newest_;
  std::array<std::int32_t, kBuckets> oldest_;  // kOldestFirst
};

}  // namespace ombrivale
