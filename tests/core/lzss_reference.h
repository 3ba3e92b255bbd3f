#pragma once

// Plain and slow forms of the LZSS codec, written step by step from the
// block format: the encoders measure every candidate of the window, the
// decoders keep the 2048-byte ring itself rather than the linear form. The
// codec must give exactly their bytes; tests and benchmarks compare against
// them.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ombrivale::reference {

// The encoders' source buffer: indexes -2050 to n + 40, zero except for the
// data at 0 to n - 1.
class SourceBuffer {
 public:
  explicit SourceBuffer(std::span<const std::uint8_t> data) : bytes_(2050 + data.size() + 41, 0) {
    for (std::size_t i = 0; i < data.size(); ++i) bytes_[2050 + i] = data[i];
  }
  std::uint8_t operator[](std::int64_t index) const { return bytes_[static_cast<std::size_t>(index + 2050)]; }

 private:
  std::vector<std::uint8_t> bytes_;
};

inline int MeasureMatch(const SourceBuffer& source, std::int64_t current, std::int64_t candidate) {
  int n = 0;
  while (n < 34 && source[candidate + n] == source[current + n]) ++n;
  return n;
}

inline int MeasureMatchFrom3(const SourceBuffer& source, std::int64_t current, std::int64_t candidate) {
  for (int j = 3; j < 34; ++j)
    if (source[candidate + j] != source[current + j]) return j;
  return 34;
}

enum class Encoder { kLayer, kWorldMap };

inline std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> data, Encoder encoder) {
  const SourceBuffer source(data);
  const auto n = static_cast<std::int64_t>(data.size());
  std::vector<std::uint8_t> out(3, 0);
  std::size_t flagPosition = 2;
  std::uint8_t flagByte = 0;
  std::int64_t items = 0;
  std::int64_t cur = 0;
  while (cur < n) {
    if (items > 0 && items % 8 == 0) {
      out[flagPosition] = flagByte;
      flagByte = 0;
      flagPosition = out.size();
      out.push_back(0);
    }
    int best = 0;
    std::int64_t chosen = 0;
    for (std::int64_t c = cur - 2048; c <= cur - 1; ++c) {
      if (encoder == Encoder::kLayer) {
        const int len = MeasureMatch(source, cur, c);
        if (len >= 3 && len >= best) {
          best = len;
          chosen = c;
        }
      } else if (source[c] == source[cur] && source[c + 1] == source[cur + 1] && source[c + 2] == source[cur + 2]) {
        const int len = MeasureMatchFrom3(source, cur, c);
        if (len > best && c > cur - 2048) {
          best = len;
          chosen = c;
        }
      }
    }
    if (best >= 3) {
      std::int64_t a = (chosen + 0x7DE) % 0x800;
      if (a < 0) a += 0x800;
      out.push_back(static_cast<std::uint8_t>(a % 256));
      out.push_back(static_cast<std::uint8_t>((best - 3) * 8 + a / 256));
      cur += best;
    } else {
      flagByte = static_cast<std::uint8_t>(flagByte | (1 << (items % 8)));
      out.push_back(source[cur]);
      cur += 1;
    }
    items += 1;
  }
  out[flagPosition] = flagByte;
  out[0] = static_cast<std::uint8_t>(out.size() % 256);
  out[1] = static_cast<std::uint8_t>(out.size() / 256 % 256);
  return out;
}

// Decoder output through the ring, at most `capacity` bytes (the size of the
// decoder's buffer). Put and Copy return false once that is reached.
class RingOutput {
 public:
  explicit RingOutput(std::size_t capacity) : capacity_(capacity) { out_.reserve(capacity); }
  bool Put(std::uint8_t value) {
    if (out_.size() >= capacity_) return false;
    ring_[(0x7DE + out_.size()) % 0x800] = value;
    out_.push_back(value);
    return true;
  }
  bool Copy(std::uint8_t b0, std::uint8_t b1) {
    const int length = (b1 >> 3) + 3;
    const int a = b0 + 256 * (b1 % 8);
    for (int j = 0; j < length; ++j)
      if (!Put(ring_[static_cast<std::size_t>((a + j) % 0x800)])) return false;
    return true;
  }
  const std::vector<std::uint8_t>& bytes() const { return out_; }

 private:
  std::array<std::uint8_t, 0x800> ring_{};
  std::vector<std::uint8_t> out_;
  std::size_t capacity_;
};

// The bytes of an image; outside it they read 0.
inline std::uint8_t ImageByte(std::span<const std::uint8_t> image, std::int64_t position) {
  return position >= 0 && position < static_cast<std::int64_t>(image.size()) ? image[static_cast<std::size_t>(position)]
                                                                              : 0;
}

// The 8 KB decoder: i counts block bytes from the length word.
inline std::vector<std::uint8_t> DecodeLayer(std::span<const std::uint8_t> image, std::int64_t p,
                                             std::size_t capacity) {
  RingOutput out(capacity);
  const std::int64_t length = ImageByte(image, p) + 256 * ImageByte(image, p + 1);
  std::int64_t i = 2;
  while (i < length - 1) {
    const std::uint8_t flags = ImageByte(image, p + i);
    i += 1;
    for (int k = 0; k < 8; ++k) {
      if (i > length - 1) return out.bytes();
      if ((flags >> k) & 1) {
        if (!out.Put(ImageByte(image, p + i))) return out.bytes();
        i += 1;
      } else {
        if (!out.Copy(ImageByte(image, p + i), ImageByte(image, p + i + 1))) return out.bytes();
        i += 2;
      }
    }
  }
  return out.bytes();
}

// The world decoders: d counts data bytes after the length word; the length
// is unsigned.
inline std::vector<std::uint8_t> DecodeWorld(std::span<const std::uint8_t> image, std::int64_t p,
                                             std::size_t capacity) {
  RingOutput out(capacity);
  const std::int64_t length = ImageByte(image, p) + 256 * ImageByte(image, p + 1);
  std::int64_t d = 0;
  while (d != length && out.bytes().size() < capacity) {
    const std::uint8_t flags = ImageByte(image, p + 2 + d);
    d += 1;
    for (int k = 0; k < 8; ++k) {
      if ((flags >> k) & 1) {
        if (d == length - 1) return out.bytes();
        if (!out.Put(ImageByte(image, p + 2 + d))) return out.bytes();
        d += 1;
      } else {
        const std::uint8_t b0 = ImageByte(image, p + 2 + d);
        const std::uint8_t b1 = ImageByte(image, p + 3 + d);
        d += 2;
        if (d > length - 1) return out.bytes();
        if (!out.Copy(b0, b1)) return out.bytes();
      }
    }
  }
  return out.bytes();
}

}  // namespace ombrivale::reference
