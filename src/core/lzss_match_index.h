#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace ombrivale {

// The encoders' view of their source: the data at indexes 0 to n - 1 and
// zeros on both sides, far enough for every candidate and every match (the
// window reaches 2048 bytes back, a match 34 bytes on).
class PaddedSource {
 public:
  static constexpr std::int64_t kBefore = 2050;
  static constexpr std::int64_t kAfter = 40;

  explicit PaddedSource(std::span<const std::uint8_t> data);
  PaddedSource(const PaddedSource&) = delete;
  PaddedSource& operator=(const PaddedSource&) = delete;

  std::int64_t size() const { return size_; }
  std::uint8_t operator()(std::int64_t index) const { return origin_[index]; }
  // The two bytes from `index` on as one number, first byte highest.
  std::uint16_t Pair(std::int64_t index) const {
    return static_cast<std::uint16_t>(origin_[index] << 8 | origin_[index + 1]);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  const std::uint8_t* origin_;
  std::int64_t size_;
};

// Every position from -2048 to n - 1 of a padded source, chained to the
// nearest other position, in one direction, whose first two bytes fall in the
// same bucket. A candidate can give a match of three bytes or more only if it
// is on the chain of the current position, so the searches walk these chains
// instead of the whole window, checking the first three bytes of each.
class CandidateChains {
 public:
  enum class Walk { kNewestFirst, kOldestFirst };
  static constexpr std::int64_t kFirst = -2048;
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

  CandidateChains(const PaddedSource& source, Walk walk);

  // kNewestFirst: the nearest earlier position on the chain, or kNone.
  std::int64_t Previous(std::int64_t position) const { return Link(position); }
  // kOldestFirst: the nearest later position on the chain, or kNone.
  std::int64_t Next(std::int64_t position) const { return Link(position); }

  // kOldestFirst: the oldest position at or after `lowest` on the chain of
  // `position` (which is itself at or after `lowest`). The bound may only
  // grow from one call to the next, as it does while an encoder moves on.
  std::int64_t OldestFrom(std::int64_t position, std::int64_t lowest);

 private:
  std::size_t Bucket(std::int64_t position) const {
    return static_cast<std::uint16_t>(source_.Pair(position) * 40503u) >> bucketShift_;
  }
  std::int64_t Link(std::int64_t position) const {
    const std::int32_t link = links_[static_cast<std::size_t>(position - kFirst)];
    return link < 0 ? kNone : link + kFirst;
  }

  const PaddedSource& source_;
  int bucketShift_;
  std::vector<std::int32_t> links_;   // by position - kFirst; -1 for none
  std::vector<std::int32_t> oldest_;  // kOldestFirst, per bucket: where OldestFrom starts walking
};

}  // namespace ombrivale
