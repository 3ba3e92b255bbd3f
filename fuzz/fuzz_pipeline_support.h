#pragma once

// Shared by the fuzz targets of the paths that write the user's file: the
// fuzz input read as a stream of choices, mutations of a small image, and the
// check that a command changed no byte outside the places it may write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/image_position.h"

namespace ombrivale::fuzzing {

// Stops the run, saying which check failed, when `condition` is false.
inline void RequireAt(bool condition, const char* check, const char* file, int line) {
  if (condition) return;
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
  std::abort();
}
#define FUZZ_REQUIRE(condition) ::ombrivale::fuzzing::RequireAt((condition), #condition, __FILE__, __LINE__)

// The input, taken from the front; past its end every choice is 0.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  // A number from 0 to count - 1.
  int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Word() % static_cast<unsigned>(count)); }
  bool Flip() { return (Byte() & 1) != 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A text typed into a field: hex digits mostly, now and then a space, a
// colon, a line break or a character that is none of them.
inline std::string TypedText(Choices& choices) {
  static const char kCharacters[] = "0123456789ABCDEFabcdef0123456789: G\r\n";
  std::string text;
  const int length = choices.Byte() % 9;
  for (int k = 0; k < length; ++k) text += kCharacters[choices.Byte() % (sizeof kCharacters - 1)];
  return text;
}

// A run of image positions.
struct Span {
  ImagePosition begin;
  std::int64_t length;
  bool Holds(std::int64_t position) const { return position >= begin && position < begin + length; }
  bool Overlaps(const Span& other) const {
    return begin < other.begin + other.length && other.begin < begin + length;
  }
};

// Overwrites bytes of the image inside the given spans: a count, then for
// each mutation a span, an offset inside it and the new byte.
inline void Mutate(Choices& choices, const std::vector<Span>& spans, std::vector<std::uint8_t>& bytes) {
  const int mutations = choices.Byte() % 24;
  for (int k = 0; k < mutations && !spans.empty(); ++k) {
    const Span& span = spans[static_cast<std::size_t>(choices.Below(static_cast<int>(spans.size())))];
    const std::int64_t position = span.begin + choices.Below(static_cast<int>(span.length));
    const std::uint8_t value = choices.Byte();
    if (position >= 0 && position < static_cast<std::int64_t>(bytes.size())) {
      bytes[static_cast<std::size_t>(position)] = value;
    }
  }
}

// Every byte that differs between the images lies in one of the spans, and
// the image kept its length. Equal stretches are passed over a block at a
// time: an image is megabytes long.
inline void RequireChangesOnlyIn(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                                 const std::vector<Span>& allowed) {
  FUZZ_REQUIRE(before.size() == after.size());
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < before.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, before.size() - at);
    if (std::memcmp(before.data() + at, after.data() + at, n) == 0) continue;
    for (std::size_t i = at; i < at + n; ++i) {
      if (before[i] == after[i]) continue;
      FUZZ_REQUIRE(std::any_of(allowed.begin(), allowed.end(),
                               [i](const Span& s) { return s.Holds(static_cast<std::int64_t>(i)); }));
    }
  }
}

}  // namespace ombrivale::fuzzing
