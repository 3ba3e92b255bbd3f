#include "core/lzss.h"

#include <algorithm>

namespace ombrivale {

// Provisional codec: correct decoders and a plain encoder; the specified
// encoders replace it.

namespace {
constexpr int kRingSize = 0x800;
constexpr int kRingStart = 0x7DE;
}  // namespace

void DecompressBlock(const ImageFile& image, ImagePosition p, DecompBuffer& buffer) {
  buffer.fill(0);
  const int length = image.ReadByte(p) + 256 * image.ReadByte(p + 1);
  int i = 2;
  int o = 0;
  auto at = [&](int index) -> std::uint8_t { return index >= 0 && index < o ? buffer[index] : 0; };
  while (i < length - 1) {
    const std::uint8_t flags = image.ReadByte(p + i);
    ++i;
    for (int k = 0; k < 8; ++k) {
      if (i > length - 1) return;
      if ((flags >> k) & 1) {
        if (o > 8192) return;
        buffer[o++] = image.ReadByte(p + i);
        ++i;
      } else {
        const int b0 = image.ReadByte(p + i), b1 = image.ReadByte(p + i + 1);
        const int count = (b1 >> 3) + 3;
        const int a = b0 + 256 * (b1 & 7);
        int s = a - kRingStart;
        while (s + kRingSize < o) s += kRingSize;
        for (int j = 0; j < count; ++j) {
          if (o > 8192) return;
          buffer[o] = at(s + j);
          ++o;
        }
        i += 2;
      }
    }
  }
}

namespace {
template <std::size_t N>
std::int32_t DecompressWorld(const ImageFile& image, ImagePosition p, std::array<std::uint8_t, N>& buffer) {
  buffer.fill(0);
  const std::int32_t length = image.ReadWord(p);
  const int last = static_cast<int>(N) - 1;
  std::int64_t d = 0;
  int o = 0;
  auto at = [&](int index) -> std::uint8_t { return index >= 0 && index < o ? buffer[index] : 0; };
  // A block can hold no more than its length of data bytes.
  while (d < length) {
    const std::uint8_t flags = image.ReadByte(static_cast<ImagePosition>(p + 2 + d));
    ++d;
    for (int k = 0; k < 8; ++k) {
      if ((flags >> k) & 1) {
        if (d >= length - 1) return length;
        if (o > last) return length;
        buffer[o++] = image.ReadByte(static_cast<ImagePosition>(p + 2 + d));
        ++d;
      } else {
        const int b0 = image.ReadByte(static_cast<ImagePosition>(p + 2 + d));
        const int b1 = image.ReadByte(static_cast<ImagePosition>(p + 3 + d));
        d += 2;
        if (d > length - 1) return length;
        const int count = (b1 >> 3) + 3;
        const int a = b0 + 256 * (b1 & 7);
        int s = a - kRingStart;
        while (s + kRingSize < o) s += kRingSize;
        for (int j = 0; j < count; ++j) {
          if (o > last) return length;
          buffer[o] = at(s + j);
          ++o;
        }
      }
    }
  }
  return length;
}
}  // namespace

std::int32_t DecompressBlock64K(const ImageFile& image, ImagePosition position, WorldMapLinear& buffer) {
  return DecompressWorld(image, position, buffer);
}

void DecompressBlock16K(const ImageFile& image, ImagePosition position, WorldGfxBuffer& buffer) {
  DecompressWorld(image, position, buffer);
}

void UnpackWorldMapTiles(const WorldMapLinear& linear, WorldTiles& tiles) {
  std::copy(linear.begin(), linear.begin() + WorldTiles::kSide * WorldTiles::kSide, tiles.cells.begin());
}

int MeasureMatch(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate) {
  auto at = [&](std::int64_t i) -> std::uint8_t {
    return i >= 0 && i < static_cast<std::int64_t>(source.size()) ? source[static_cast<std::size_t>(i)] : 0;
  };
  int n = 0;
  while (n < 34 && at(candidate + n) == at(current + n)) ++n;
  return n;
}

int MeasureMatchFrom3(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate) {
  auto at = [&](std::int64_t i) -> std::uint8_t {
    return i >= 0 && i < static_cast<std::int64_t>(source.size()) ? source[static_cast<std::size_t>(i)] : 0;
  };
  for (int j = 3; j < 34; ++j)
    if (at(candidate + j) != at(current + j)) return j;
  return 34;
}

std::vector<std::uint8_t> EncodeLayer(std::span<const std::uint8_t> source) {
  std::vector<std::uint8_t> out(3, 0);
  std::size_t flagPos = 2;
  int items = 0;
  for (std::size_t cur = 0; cur < source.size(); ++cur) {
    if (items > 0 && items % 8 == 0) {
      flagPos = out.size();
      out.push_back(0);
    }
    out[flagPos] = static_cast<std::uint8_t>(out[flagPos] | (1u << (items % 8)));
    out.push_back(source[cur]);
    ++items;
  }
  out[0] = static_cast<std::uint8_t>(out.size() & 0xFF);
  out[1] = static_cast<std::uint8_t>((out.size() >> 8) & 0xFF);
  return out;
}

std::vector<std::uint8_t> EncodeWorldMap(std::span<const std::uint8_t> source) { return EncodeLayer(source); }

}  // namespace ombrivale
