// The LZSS codec: the three decoders on buffered images, and each encoder
// beside the plain search it must match byte for byte.

#include <benchmark/benchmark.h>

#include <memory>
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

// One encoder, or its plain search, on a layer of 8192 bytes or a world map
// of 65536. Both are run once before timing and must agree.
template <Encoder encoder, bool plain>
void BM_Encode(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const Bytes data = Sample(kind, encoder == Encoder::kLayer ? 8192 : 65536);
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
  state.SetLabel(Label(kind));
}
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kLayer, false)->Name("BM_EncodeLayer")->Arg(kMapLike)->Arg(kRandom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kLayer, true)->Name("BM_EncodeLayerPlainSearch")->Arg(kMapLike)->Arg(kRandom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kWorldMap, false)->Name("BM_EncodeWorldMap")->Arg(kMapLike)->Arg(kRandom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Encode, Encoder::kWorldMap, true)->Name("BM_EncodeWorldMapPlainSearch")->Arg(kMapLike)
    ->Arg(kRandom)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
