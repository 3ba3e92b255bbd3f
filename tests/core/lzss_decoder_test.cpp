#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/lzss.h"
#include "core/lzss_reference.h"
#include "core/lzss_sample_data.h"

namespace ombrivale {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Decoder { k8K, k64K, k16K };
constexpr Decoder kDecoders[] = {Decoder::k8K, Decoder::k64K, Decoder::k16K};

const char* Name(Decoder decoder) {
  switch (decoder) {
    case Decoder::k8K: return "8K decoder";
    case Decoder::k64K: return "64K decoder";
    case Decoder::k16K: return "16K decoder";
  }
  return "";
}

std::size_t Capacity(Decoder decoder) {
  switch (decoder) {
    case Decoder::k8K: return kDecompBufferSize;
    case Decoder::k64K: return kWorldMapLinearSize;
    case Decoder::k16K: return kWorldGfxBufferSize;
  }
  return 0;
}

// A decode buffer with a fenced area right after it, so that a write past
// the buffer shows even where the sanitizers see none.
template <std::size_t N>
struct Fenced {
  static constexpr std::uint8_t kFence = 0xA5;
  std::array<std::uint8_t, N> buffer;
  std::array<std::uint8_t, 64> fence;
  Fenced() {
    buffer.fill(0x5A);  // the decoders clear it themselves
    fence.fill(kFence);
  }
  bool FenceIntact() const {
    return std::all_of(fence.begin(), fence.end(), [](std::uint8_t b) { return b == kFence; });
  }
};

// The whole buffer after decoding the block at `position`.
Bytes DecodeAll(Decoder decoder, const ImageFile& image, ImagePosition position, std::int32_t* length = nullptr) {
  switch (decoder) {
    case Decoder::k8K: {
      auto f = std::make_unique<Fenced<kDecompBufferSize>>();
      DecompressBlock(image, position, f->buffer);
      EXPECT_TRUE(f->FenceIntact());
      return Bytes(f->buffer.begin(), f->buffer.end());
    }
    case Decoder::k64K: {
      auto f = std::make_unique<Fenced<kWorldMapLinearSize>>();
      const std::int32_t l = DecompressBlock64K(image, position, f->buffer);
      if (length) *length = l;
      EXPECT_TRUE(f->FenceIntact());
      return Bytes(f->buffer.begin(), f->buffer.end());
    }
    case Decoder::k16K: {
      auto f = std::make_unique<Fenced<kWorldGfxBufferSize>>();
      DecompressBlock16K(image, position, f->buffer);
      EXPECT_TRUE(f->FenceIntact());
      return Bytes(f->buffer.begin(), f->buffer.end());
    }
  }
  return {};
}

// An image holding `bytes`, with no file behind it.
struct MemoryImage {
  explicit MemoryImage(const Bytes& bytes) { image.OpenInMemory(bytes); }
  operator const ImageFile&() const { return image; }
  ImageFile image;
};

// `data` followed by zeros up to the buffer's size.
Bytes Padded(Bytes data, std::size_t size) {
  data.resize(size, 0);
  return data;
}

TEST(LzssDecoders, DecodeTheWorkedExample) {
  const MemoryImage image({0x09, 0x00, 0x17, 0x01, 0x02, 0x03, 0xDE, 0x1F, 0x04, 0xEE, 0xEE, 0xEE});
  for (const Decoder decoder : kDecoders) {
    std::int32_t length = -1;
    EXPECT_EQ(DecodeAll(decoder, image, 0, &length), Padded({1, 2, 3, 1, 2, 3, 1, 2, 3, 4}, Capacity(decoder)))
        << Name(decoder);
    if (decoder == Decoder::k64K) {
      EXPECT_EQ(length, 9);
    }
  }
}

struct BlockCase {
  const char* name;
  Bytes image;  // the block at position 0, and what follows it in the file
  Bytes layerOutput;
  Bytes worldOutput;
};

TEST(LzssDecoders, FollowTheStopRulesOfTheFormat) {
  const std::vector<BlockCase> cases = {
      {"copy from a ring address not written yet", {0x07, 0x00, 0x05, 0x05, 0xE5, 0x07, 0x06}, {5, 0, 0, 0, 6},
       {5, 0, 0, 0, 6}},
      {"copy of the byte just before repeats it", {0x06, 0x00, 0x01, 0x09, 0xDE, 0x17}, {9, 9, 9, 9, 9, 9},
       {9, 9, 9, 9, 9, 9}},
      // Ring address 0x7DD: one byte before the first, then the first two.
      {"copy from before the first byte", {0x06, 0x00, 0x01, 0x07, 0xDD, 0x07}, {7, 0, 7, 0}, {7, 0, 7, 0}},
      // Literal flags beyond the block: the 8K decoder ends at the block's
      // last byte, the world decoders count data bytes against the length
      // word and take the byte that follows the block as well.
      {"literal flags past the end", {0x05, 0x00, 0xFF, 0x41, 0x42, 0x99, 0x98}, {0x41, 0x42}, {0x41, 0x42, 0x99}},
      {"length 0", {0x00, 0x00, 0xFF, 0x41, 0x42}, {}, {}},
      {"length 1", {0x01, 0x00, 0x03, 0x41, 0x42, 0x00, 0x00}, {}, {0x41, 0x42}},
      {"length 2", {0x02, 0x00, 0x01, 0x41, 0x00, 0x00}, {}, {}},
      {"length 3: a flag byte and no item", {0x03, 0x00, 0x01, 0x41, 0x00, 0x00}, {}, {0x41}},
      {"copy whose second byte lies past the block", {0x05, 0x00, 0x01, 0x07, 0xDE, 0x0F}, {7, 7, 7, 7, 7},
       {7, 7, 7, 7, 7}},
      {"copy that starts past the block", {0x04, 0x00, 0x01, 0x07, 0xDE, 0x0F}, {7}, {7}},
      // The image ends inside the block: what lies past the file reads 0.
      {"block truncated by the end of the file", {0x40, 0x00, 0x07, 0x41, 0x42, 0x43}, {0x41, 0x42, 0x43},
       {0x41, 0x42, 0x43}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MemoryImage image(c.image);
    for (const Decoder decoder : kDecoders) {
      const Bytes& expected = decoder == Decoder::k8K ? c.layerOutput : c.worldOutput;
      EXPECT_EQ(DecodeAll(decoder, image, 0), Padded(expected, Capacity(decoder))) << Name(decoder);
    }
  }
}

TEST(LzssDecoders, ReadWorldLengthsOf0x8000AndMoreUnsigned) {
  // 30000 random bytes and then map-like ones: a block of 0x8000 to 0xFFFF
  // bytes with copies all through its second half.
  Bytes data = lzss_samples::Random(30000, 3);
  const Bytes rest = lzss_samples::MapLike(65536 - data.size(), 4);
  data.insert(data.end(), rest.begin(), rest.end());
  Bytes image = {0xEE, 0xEE, 0xEE};
  const Bytes block = EncodeWorldMap(data);
  ASSERT_GE(block.size(), 0x8000u);
  ASSERT_LE(block.size(), 0xFFFFu);
  image.insert(image.end(), block.begin(), block.end());

  std::int32_t length = 0;
  const Bytes out = DecodeAll(Decoder::k64K, MemoryImage(image), 3, &length);
  EXPECT_EQ(length, static_cast<std::int32_t>(block.size()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 65536), data);
}

TEST(LzssDecoders, StopAtTheEndOfTheirBuffers) {
  // Copies that run past each buffer, literals that do, and a world block of
  // length 1 whose flags keep asking for literals: its data run past the
  // length word and only the full buffer ends them.
  const Bytes runs = lzss_samples::MapLike(70000, 8);
  const Bytes literals = lzss_samples::Random(20000, 9);
  Bytes runaway = {0x01, 0x00};
  runaway.resize(90000, 0xFF);
  struct Case {
    const char* name;
    Bytes image;
    Bytes expected;  // decoded data, before any limit
  };
  const std::vector<Case> cases = {
      {"copies", EncodeLayer(runs), runs},
      {"literals", EncodeLayer(literals), literals},
  };
  for (const Case& c : cases) {
    ASSERT_LE(c.image.size(), 0xFFFFu);
    const MemoryImage image(c.image);
    for (const Decoder decoder : kDecoders) {
      if (c.expected.size() < Capacity(decoder)) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + Name(decoder));
      const Bytes out = DecodeAll(decoder, image, 0);
      EXPECT_EQ(out, Bytes(c.expected.begin(), c.expected.begin() + static_cast<std::ptrdiff_t>(out.size())));
    }
  }
  const MemoryImage image(runaway);
  for (const Decoder decoder : {Decoder::k64K, Decoder::k16K})
    EXPECT_EQ(DecodeAll(decoder, image, 0), Bytes(Capacity(decoder), 0xFF)) << Name(decoder);
}

// Random bytes as blocks: whatever they hold, the decoders give what the
// ring-based decoders give, stay in their buffers and end.
TEST(LzssDecoders, DecodeAnyBytesAsTheRingDoes) {
  std::mt19937 rng(2024);
  const std::int64_t max = std::numeric_limits<ImagePosition>::max();
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t size = 2 + rng() % (round % 3 == 0 ? 20000 : 300);
    // Few distinct bytes give more copies with short lengths and more flags
    // of every kind; the length word is set apart.
    const std::uint32_t seed = rng();
    const unsigned symbols = 1 + rng() % 8;
    Bytes bytes = round % 2 == 0 ? lzss_samples::FewSymbols(size, seed, symbols) : lzss_samples::Random(size, seed);
    const std::uint32_t lengths[] = {0, 1, 2, 3, 4, 5, static_cast<std::uint32_t>(size),
                                     static_cast<std::uint32_t>(size + 7), static_cast<std::uint32_t>(rng() % 0x10000), 0xFFFF};
    const std::uint32_t length = lengths[rng() % std::size(lengths)];
    const std::size_t at = rng() % size;
    bytes[at] = static_cast<std::uint8_t>(length & 0xFF);
    if (at + 1 < size) bytes[at + 1] = static_cast<std::uint8_t>(length >> 8);
    const MemoryImage image(bytes);
    for (const std::int64_t position : {std::int64_t{0}, static_cast<std::int64_t>(at), std::int64_t{-1}, max}) {
      for (const Decoder decoder : kDecoders) {
        const Bytes expected = decoder == Decoder::k8K
                                   ? reference::DecodeLayer(bytes, position, Capacity(decoder))
                                   : reference::DecodeWorld(bytes, position, Capacity(decoder));
        ASSERT_EQ(DecodeAll(decoder, image, static_cast<ImagePosition>(position)),
                  Padded(expected, Capacity(decoder)))
            << Name(decoder) << " at " << position;
      }
    }
  }
}

TEST(LzssDecoders, AllThreeAgreeOnBlocksOfTheEncoders) {
  for (const std::size_t n : {0u, 1u, 100u, 4096u, 8192u, 8193u}) {
    const Bytes data = lzss_samples::MapLike(n, static_cast<std::uint32_t>(n), 32);
    for (const Bytes& block : {EncodeLayer(data), EncodeWorldMap(data)}) {
      const MemoryImage image(block);
      for (const Decoder decoder : kDecoders) {
        const Bytes out = DecodeAll(decoder, image, 0);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)), data)
            << Name(decoder) << ", " << n << " bytes";
      }
    }
  }
}

TEST(LzssDecoders, UnpackTheWorldMapRowByRow) {
  auto linear = std::make_unique<WorldMapLinear>();
  for (std::size_t i = 0; i < linear->size(); ++i) (*linear)[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  auto tiles = std::make_unique<WorldTiles>();
  tiles->cells.fill(0xCC);
  UnpackWorldMapTiles(*linear, *tiles);
  for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 1}, {5, 3}, {255, 255}})
    EXPECT_EQ(tiles->at(x, y), (*linear)[static_cast<std::size_t>(256 * y + x)]) << x << "," << y;
}

TEST(LzssMatchHelpers, CountEqualBytesWithZerosOutsideTheData) {
  const Bytes example = {1, 2, 3, 1, 2, 3, 1, 2, 3, 4};
  const Bytes zerosThenSeven = {0, 0, 0, 0, 7};
  const Bytes one = {5};
  const Bytes shifted = {1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6};
  struct Case {
    const char* name;
    const Bytes& source;
    std::int64_t current, candidate;
    int measure, from3;
  };
  const Case cases[] = {
      {"overlapping repeat", example, 3, 0, 6, 6},
      {"zeros before index 0", zerosThenSeven, 0, -1, 4, 4},
      {"zeros past the end, at most 34", one, 1, -40, 34, 34},
      {"first three bytes not compared from 3", shifted, 6, 0, 0, 6},
      {"no match", example, 9, 0, 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeasureMatch(c.source, c.current, c.candidate), c.measure) << c.name;
    EXPECT_EQ(MeasureMatchFrom3(c.source, c.current, c.candidate), c.from3) << c.name;
  }
}

}  // namespace
}  // namespace ombrivale
