#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lzss.h"
#include "core/lzss_reference.h"
#include "core/lzss_sample_data.h"

namespace ombrivale {
namespace {

using Bytes = std::vector<std::uint8_t>;
using reference::Encoder;

Bytes Encode(Encoder encoder, const Bytes& data) {
  return encoder == Encoder::kLayer ? EncodeLayer(data) : EncodeWorldMap(data);
}

const char* Name(Encoder encoder) { return encoder == Encoder::kLayer ? "layer" : "world map"; }

// One item of a block, as a reader of the format sees it.
struct Item {
  bool copy;
  int value;    // literal byte, or ring address
  int length;   // 1 for a literal
};

// Walks the groups of an encoded block. Fails the test if the length word is
// wrong or a flag bit that stands for no item is set.
std::vector<Item> Items(const Bytes& block) {
  std::vector<Item> items;
  EXPECT_GE(block.size(), 3u);
  EXPECT_EQ(block[0] + 256 * block[1], static_cast<int>(block.size() % 65536));
  std::size_t i = 2;
  while (i < block.size()) {
    const std::uint8_t flags = block[i++];
    int k = 0;
    for (; k < 8 && i < block.size(); ++k) {
      if ((flags >> k) & 1) {
        items.push_back({false, block[i], 1});
        i += 1;
      } else {
        items.push_back({true, block[i] + 256 * (block[i + 1] & 7), (block[i + 1] >> 3) + 3});
        i += 2;
      }
    }
    EXPECT_EQ(flags >> k, 0) << "flag bits past the last item";
  }
  return items;
}

// Decodes a block written by either encoder back into `n` bytes.
Bytes Decode(const Bytes& block, std::size_t n) {
  ImageFile image;
  image.OpenInMemory(block);
  if (n <= kDecompBufferSize) {
    DecompBuffer buffer;
    DecompressBlock(image, 0, buffer);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  auto buffer = std::make_unique<WorldMapLinear>();
  DecompressBlock64K(image, 0, *buffer);
  return Bytes(buffer->begin(), buffer->begin() + static_cast<std::ptrdiff_t>(std::min(n, buffer->size())));
}

struct GoldenCase {
  const char* name;
  Encoder encoder;
  Bytes data;
  Bytes block;
};

TEST(LzssEncoders, GiveTheKnownBlocks) {
  const Bytes example = {1, 2, 3, 1, 2, 3, 1, 2, 3, 4};
  const Bytes zeros(256, 0);
  // Two equal 3-byte candidates for 1 2 3 at index 8: 4 back and 8 back.
  const Bytes tie = {1, 2, 3, 9, 1, 2, 3, 8, 1, 2, 3, 7};
  const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // After the 1, zeros run past the end of the data and match the zeros
  // before index 0.
  const Bytes trailingZeros = {1, 0, 0, 0};
  const std::vector<GoldenCase> cases = {
      {"worked example", Encoder::kLayer, example, {0x09, 0x00, 0x17, 0x01, 0x02, 0x03, 0xDE, 0x1F, 0x04}},
      {"worked example", Encoder::kWorldMap, example, {0x09, 0x00, 0x17, 0x01, 0x02, 0x03, 0xDE, 0x1F, 0x04}},
      {"256 zeros, nearest candidate first",
       Encoder::kLayer,
       zeros,
       {0x13, 0x00, 0x00, 0xDD, 0xFF, 0xFF, 0xFF, 0x21, 0xF8, 0x43, 0xF8, 0x65, 0xF8, 0x87, 0xF8, 0xA9, 0xF8, 0xCB,
        0xF8}},
      {"256 zeros, farthest usable candidate first",
       Encoder::kWorldMap,
       zeros,
       {0x13, 0x00, 0x00, 0xDF, 0xFF, 0x01, 0xF8, 0x23, 0xF8, 0x45, 0xF8, 0x67, 0xF8, 0x89, 0xF8, 0xAB, 0xF8, 0xCD,
        0xF8}},
      {"equal lengths: the nearer candidate",
       Encoder::kLayer,
       tie,
       {0x0D, 0x00, 0xAF, 0x01, 0x02, 0x03, 0x09, 0xDE, 0x07, 0x08, 0xE2, 0x07, 0x07}},
      {"equal lengths: the farther candidate",
       Encoder::kWorldMap,
       tie,
       {0x0D, 0x00, 0xAF, 0x01, 0x02, 0x03, 0x09, 0xDE, 0x07, 0x08, 0xDE, 0x07, 0x07}},
      {"zeros past the end", Encoder::kLayer, trailingZeros, {0x06, 0x00, 0x01, 0x01, 0xBC, 0xFF}},
      {"zeros past the end", Encoder::kWorldMap, trailingZeros, {0x06, 0x00, 0x01, 0x01, 0xE0, 0xFF}},
      {"nothing", Encoder::kLayer, {}, {0x03, 0x00, 0x00}},
      {"nothing", Encoder::kWorldMap, {}, {0x03, 0x00, 0x00}},
      {"one byte", Encoder::kLayer, {0x42}, {0x04, 0x00, 0x01, 0x42}},
      {"one byte", Encoder::kWorldMap, {0x42}, {0x04, 0x00, 0x01, 0x42}},
      {"last group exactly full", Encoder::kLayer, eight, {0x0B, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"last group exactly full", Encoder::kWorldMap, eight, {0x0B, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"one item in a second group", Encoder::kLayer, nine, {0x0D, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + Name(c.encoder) + " encoder");
    EXPECT_EQ(Encode(c.encoder, c.data), c.block);
    EXPECT_EQ(reference::Encode(c.data, c.encoder), c.block);
    EXPECT_EQ(Decode(c.block, c.data.size()), c.data);
  }
}

TEST(LzssEncoders, OnlyTheLayerEncoderCopiesFromExactly2048Back) {
  // 1..34, a run of filler that shares no byte with it, then 1..34 again at
  // index 2048: the only candidate for the second 1..34 is index 0.
  Bytes data(2048 + 34, 0xEE);
  for (int i = 0; i < 34; ++i) data[i] = data[2048 + i] = static_cast<std::uint8_t>(i + 1);

  const std::vector<Item> layer = Items(EncodeLayer(data));
  ASSERT_FALSE(layer.empty());
  EXPECT_TRUE(layer.back().copy);
  EXPECT_EQ(layer.back().value, 0x7DE);  // ring address of index 0
  EXPECT_EQ(layer.back().length, 34);

  const std::vector<Item> world = Items(EncodeWorldMap(data));
  ASSERT_GE(world.size(), 34u);
  for (std::size_t k = 0; k < 34; ++k) {
    const Item& item = world[world.size() - 34 + k];
    EXPECT_FALSE(item.copy) << k;
    EXPECT_EQ(item.value, static_cast<int>(k + 1));
  }
  for (const Encoder encoder : {Encoder::kLayer, Encoder::kWorldMap})
    EXPECT_EQ(Decode(Encode(encoder, data), data.size()), data) << Name(encoder);
}

struct Sample {
  std::string name;
  Bytes data;
};

// Each sample through both encoders: the bytes of the plain search, and the
// data back when decoded.
void ExpectSameAsReference(const std::vector<Sample>& samples) {
  for (const Sample& sample : samples) {
    for (const Encoder encoder : {Encoder::kLayer, Encoder::kWorldMap}) {
      SCOPED_TRACE(sample.name + ", " + Name(encoder) + " encoder");
      const Bytes block = Encode(encoder, sample.data);
      ASSERT_EQ(block, reference::Encode(sample.data, encoder));
      if (block.size() <= 0xFFFF) {
        EXPECT_EQ(Decode(block, sample.data.size()), sample.data);
      }
    }
  }
}

TEST(LzssEncoders, MatchThePlainSearchOnSmallSizes) {
  std::vector<Sample> samples;
  for (std::size_t n = 0; n <= 40; ++n) {
    const auto seed = static_cast<std::uint32_t>(n);
    samples.push_back({"random " + std::to_string(n), lzss_samples::Random(n, seed)});
    samples.push_back({"two symbols " + std::to_string(n), lzss_samples::FewSymbols(n, seed, 2)});
    samples.push_back({"zeros " + std::to_string(n), Bytes(n, 0)});
    samples.push_back({"ones " + std::to_string(n), Bytes(n, 1)});
  }
  ExpectSameAsReference(samples);
}

TEST(LzssEncoders, MatchThePlainSearchOnLayers) {
  std::vector<Sample> samples;
  for (const std::size_t n : {255u, 256u, 257u, 1024u, 2047u, 2048u, 2049u, 2050u, 4113u, 8192u}) {
    const auto seed = static_cast<std::uint32_t>(n);
    const std::string size = " " + std::to_string(n);
    samples.push_back({"random" + size, lzss_samples::Random(n, seed)});
    samples.push_back({"map-like" + size, lzss_samples::MapLike(n, seed, n >= 2048 ? 64 : 16)});
    samples.push_back({"four symbols" + size, lzss_samples::FewSymbols(n, seed, 4)});
    samples.push_back({"zero-rich" + size, lzss_samples::ZeroRich(n, seed)});
    samples.push_back({"single value 0" + size, Bytes(n, 0)});
    samples.push_back({"single value 2A" + size, Bytes(n, 0x2A)});
    // Runs around the longest copy (34) and the longest run the searches
    // look at (33), of values that often repeat.
    samples.push_back({"runs up to 40" + size, lzss_samples::Runs(n, seed, 40, 3)});
  }
  // Runs that end at the last byte, or one to three bytes before it, and a
  // lone tile after a run of zeros there.
  for (const std::size_t tail : {0u, 1u, 2u, 3u}) {
    Bytes data = lzss_samples::ZeroRich(3000, 9);
    data.insert(data.end(), 40, 7);
    data.insert(data.end(), tail, 0);
    samples.push_back({"run then " + std::to_string(tail) + " zeros at the end", data});
    Bytes zeros(2100, 0);
    zeros.insert(zeros.end() - static_cast<std::ptrdiff_t>(tail), 5);
    samples.push_back({"zeros with a 5 " + std::to_string(tail) + " from the end", zeros});
  }
  for (const std::size_t period : {1u, 2u, 3u, 33u, 34u, 35u, 2047u, 2048u, 2049u})
    samples.push_back({"period " + std::to_string(period), lzss_samples::Periodic(8192, period, 7)});
  ExpectSameAsReference(samples);
}

TEST(LzssEncoders, MatchThePlainSearchOnWorldMaps) {
  constexpr std::size_t kWorld = 65536;
  ExpectSameAsReference({
      {"map-like world", lzss_samples::MapLike(kWorld, 11)},
      {"random world", lzss_samples::Random(kWorld, 12)},
      {"world of period 2048", lzss_samples::Periodic(kWorld, 2048, 13)},
      {"two-symbol world", lzss_samples::FewSymbols(kWorld, 14, 2)},
      {"zero-rich world", lzss_samples::ZeroRich(kWorld, 15)},
      {"world of one value", Bytes(kWorld, 0x11)},
      {"world of zeros", Bytes(kWorld, 0)},
      {"world of runs", lzss_samples::Runs(kWorld, 16, 40, 4)},
  });
}

TEST(LzssEncoders, LengthWordWrapsButTheBlockIsWhole) {
  // 65536 random bytes need far more than 0xFFFF block bytes: almost all
  // literals plus a flag byte per eight.
  const Bytes data = lzss_samples::Random(65536, 5);
  const Bytes block = EncodeWorldMap(data);
  ASSERT_GT(block.size(), 0xFFFFu);
  EXPECT_EQ(block[0] + 256 * block[1], static_cast<int>(block.size() % 65536));
  std::size_t covered = 0;
  for (const Item& item : Items(block)) covered += static_cast<std::size_t>(item.length);
  EXPECT_GE(covered, data.size());
}

}  // namespace
}  // namespace ombrivale
