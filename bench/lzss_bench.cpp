// The LZSS codec: the three decoders on buffered images, and each encoder
// beside the plain search it must match byte for byte.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/lzss.h"
#include "core/lzss_reference.h"
#include "core/lzss_sample_data.h"

namespace ombrivale {
namespace {

using Bytes = std::vector<std::uint8_t>;
using reference::Encoder;

enum Kind { kMapLike = 0, kRandom = 1 };

Bytes Sample(Kind kind, std::size_t n) {
  return kind == kMapLike ? lzss_samples::MapLike(n, 1, n >= 65536 ? 256 : 64) : lzss_samples::Random(n, 2);
}

const char* Label(Kind kind) { return kind == kMapLike ? "map-like" : "random"; }

// An image holding one block, encoded from `n` bytes of the given kind.
std::unique_ptr<ImageFile> ImageOfBlock(Kind kind, std::size_t n) {
  auto image = std::make_unique<ImageFile>();
  image->OpenInMemory(EncodeLayer(Sample(kind, n)));
  return image;
}

// One decoder on a block encoded from `n` bytes of the kind the benchmark's
// argument names; `decode` decodes the image's block into the buffer.
template <class Buffer, class Decode>
void DecodeBlock(benchmark::State& state, std::size_t n, Decode decode) {
  const auto kind = static_cast<Kind>(state.range(0));
  const auto image = ImageOfBlock(kind, n);
  auto buffer = std::make_unique<Buffer>();
  for (auto _ : state) {
    decode(*image, *buffer);
    benchmark::DoNotOptimize(buffer->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
  state.SetLabel(Label(kind));
}

void BM_DecompressBlock(benchmark::State& state) {
  DecodeBlock<DecompBuffer>(state, 8192,
                            [](const ImageFile& image, DecompBuffer& buffer) { DecompressBlock(image, 0, buffer); });
}
BENCHMARK(BM_DecompressBlock)->Arg(kMapLike)->Arg(kRandom);

void BM_DecompressBlock64K(benchmark::State& state) {
  // A random world map would need more than 0xFFFF block bytes.
  const std::size_t n = static_cast<Kind>(state.range(0)) == kMapLike ? 65536 : 50000;
  DecodeBlock<WorldMapLinear>(state, n, [](const ImageFile& image, WorldMapLinear& buffer) {
    benchmark::DoNotOptimize(DecompressBlock64K(image, 0, buffer));
  });
}
BENCHMARK(BM_DecompressBlock64K)->Arg(kMapLike)->Arg(kRandom);

void BM_DecompressBlock16K(benchmark::State& state) {
  DecodeBlock<WorldGfxBuffer>(
      state, 16384, [](const ImageFile& image, WorldGfxBuffer& buffer) { DecompressBlock16K(image, 0, buffer); });
}
BENCHMARK(BM_DecompressBlock16K)->Arg(kMapLike)->Arg(kRandom);

Bytes Encode(Encoder encoder, const Bytes& data) {
  return encoder == Encoder::kLayer ? EncodeLayer(data) : EncodeWorldMap(data);
}

// The kinds of data the encoders are measured on: a map, noise, a layer
// where 7 cells in 8 are tile 0, a layer of one tile, and data repeating
// every 2048 bytes (the longest distance a copy reaches).
enum EncoderKind { kEncMapLike, kEncRandom, kEncZeroRich, kEncSingleValue, kEncPeriodic2048 };

Bytes EncoderSample(EncoderKind kind, std::size_t n) {
  switch (kind) {
    case kEncMapLike:
      return lzss_samples::MapLike(n, 1, n >= 65536 ? 256 : 64);
    case kEncRandom:
      return lzss_samples::Random(n, 2);
    case kEncZeroRich:
      return lzss_samples::ZeroRich(n, 3);
    case kEncSingleValue:
      return Bytes(n, 0);
    case kEncPeriodic2048:
      return lzss_samples::Periodic(n, 2048, 4);
  }
  return {};
}

const char* EncoderLabel(EncoderKind kind) {
  static const char* const kLabels[] = {"map-like", "random", "zero-rich", "single value", "periodic 2048"};
  return kLabels[kind];
}

// The encoder's goal: this many times faster than the plain search.
constexpr double kSpeedupGoal = 30.0;

// The least time of `run` over `runs` runs.
template <typename Run>
double LeastSeconds(int runs, Run run) {
  double least = 1e9;
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    run();
    least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return least;
}

// How many times faster than the plain search the encoder is on `data`: the
// least time of each, taken in turns (the plain search once, then the
// encoder a few times), so that both meet the same load of the machine.
// Measured once per encoder and kind in a run and kept.
double TimesFaster(Encoder encoder, EncoderKind kind, const Bytes& data) {
  static std::map<std::pair<int, int>, double> measured;
  const auto key = std::make_pair(static_cast<int>(encoder), static_cast<int>(kind));
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  double plainLeast = 1e9, encoderLeast = 1e9;
  for (int turn = 0; turn < 5; ++turn) {
    plainLeast =
        std::min(plainLeast, LeastSeconds(1, [&] { benchmark::DoNotOptimize(reference::Encode(data, encoder).data()); }));
    encoderLeast =
        std::min(encoderLeast, LeastSeconds(10, [&] { benchmark::DoNotOptimize(Encode(encoder, data).data()); }));
  }
  return measured[key] = plainLeast / encoderLeast;
}

// One encoder, or its plain search, on a layer of 8192 bytes or a world map
// of 65536. Both are run once before timing and must agree. The encoder's
// counters show how many times faster than the plain search it is
// ("times_faster", both timed in the same run) beside the goal.
template <Encoder encoder, bool plain>
void BM_Encode(benchmark::State& state) {
  const auto kind = static_cast<EncoderKind>(state.range(0));
  const Bytes data = EncoderSample(kind, encoder == Encoder::kLayer ? 8192 : 65536);
  if (Encode(encoder, data) != reference::Encode(data, encoder)) {
    state.SkipWithError("the encoder's block differs from the plain search's");
    return;
  }
  std::size_t blockSize = 0;
  for (auto _ : state) {
    const Bytes block = plain ? reference::Encode(data, encoder) : Encode(encoder, data);
    blockSize = block.size();
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.counters["block"] = static_cast<double>(blockSize);
  if (!plain) {
    state.counters["times_faster"] = TimesFaster(encoder, kind, data);
    state.counters["goal"] = kSpeedupGoal;
  }
  state.SetLabel(EncoderLabel(kind));
}

void EncoderKinds(benchmark::internal::Benchmark* b) {
  for (const EncoderKind kind : {kEncMapLike, kEncRandom, kEncZeroRich, kEncSingleValue, kEncPeriodic2048})
    b->Arg(kind);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kLayer, false)->Name("BM_EncodeLayer")->Apply(EncoderKinds);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kLayer, true)->Name("BM_EncodeLayerPlainSearch")->Apply(EncoderKinds);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kWorldMap, false)->Name("BM_EncodeWorldMap")->Apply(EncoderKinds);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kWorldMap, true)->Name("BM_EncodeWorldMapPlainSearch")->Apply(EncoderKinds);

}  // namespace
}  // namespace ombrivale
