#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/image_file.h"
#include "core/lzss.h"
#include "mainwindow/view/world_map.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

// A world of 65,536 chunk numbers: a first row of varied chunks, then every
// row repeats the one above it moved on by one chunk.
std::vector<std::uint8_t> FullWorldMapBlock() {
  std::vector<std::uint8_t> chunks(65536);
  for (std::size_t o = 0; o < chunks.size(); ++o)
    chunks[o] = o < 256 ? static_cast<std::uint8_t>(o * 37 + 11) : chunks[o - 257];
  return EncodeWorldMap(chunks);
}

// An image holding the first world: pointers, map block, graphics, palette.
std::unique_ptr<ImageFile> WorldImage() {
  testing::SyntheticImage synthetic;
  synthetic.Put(WorldPointerEntry(0), {0x00, 0x00, 0xE0});  // 0x200200
  synthetic.Put(WorldPointerEntry(1), {0x00, 0x00, 0xE1});  // 0x210200
  synthetic.Put(0x200200, FullWorldMapBlock());
  std::vector<std::uint8_t> gfx(0x2480);
  for (std::size_t i = 0; i < gfx.size(); ++i) gfx[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  synthetic.PutLzssBlock(0x210200, gfx);
  for (int i = 0; i < 256; ++i) synthetic.PutWord(kVerdancePaletteStart + 2 * i, static_cast<std::uint16_t>(i * 129));
  auto image = std::make_unique<ImageFile>();
  image->OpenInMemory(synthetic.bytes());
  return image;
}

// "World of Verdance" as the user sees it: decode both blocks, palettes,
// the chunk sheet and the view with its grid.
void BM_ShowWorldMap(benchmark::State& bench) {
  const auto image = WorldImage();
  auto state = std::make_unique<WorldMapState>();
  PixelCanvas view(kWorldViewSide, kWorldViewSide);
  for (auto _ : bench) {
    LoadWorldMap(*image, World::Verdance, *state);
    DrawWorldMapView(*state, 0, 0, true, view);
    benchmark::DoNotOptimize(view.Pixels().data());
  }
  if (state->WorldTiles.at(255, 255) == 0 && state->WorldTiles.at(254, 255) == 0)
    bench.SkipWithError("world map block did not decode in full");
}
BENCHMARK(BM_ShowWorldMap)->Unit(benchmark::kMillisecond);

// One scroll step: the view redrawn from the sheet.
void BM_ScrollWorldMap(benchmark::State& bench) {
  const auto image = WorldImage();
  auto state = std::make_unique<WorldMapState>();
  LoadWorldMap(*image, World::Verdance, *state);
  PixelCanvas view(kWorldViewSide, kWorldViewSide);
  int step = 0;
  for (auto _ : bench) {
    DrawWorldMapView(*state, step % (kWorldScrollMax + 1), 100, false, view);
    ++step;
    benchmark::DoNotOptimize(view.Pixels().data());
  }
}
BENCHMARK(BM_ScrollWorldMap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrivale
