#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// A range of file positions [begin, end).
struct ByteRange {
  std::size_t begin, end;
};

// Every position at which the files differ lies in one of the ranges, and the
// file kept its length.
inline void ExpectChangesOnlyIn(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                                std::initializer_list<ByteRange> allowed) {
  EXPECT_EQ(after.size(), before.size());
  for (std::size_t p : DifferingPositions(before, after)) {
    bool inside = false;
    for (const ByteRange& r : allowed) inside = inside || (p >= r.begin && p < r.end);
    if (!inside) {
      ADD_FAILURE() << "unexpected change at 0x" << std::hex << p;
      return;
    }
  }
}

inline std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
  return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

}  // namespace ombrivale::testing
