/*
 * Times BuildTileset on an image made in memory and filled with noise. FillBuildImage writes the
 * pointers and data blocks, and the benchmark's inputs must name the same entries: graphics sets 1
 * to 4, palette 3, formation sets 20 and 21, layer-3 graphics 9. Opening the image and filling the
 * animated tile positions come before the loop, so the build alone is timed.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/animated_tiles.h"
#include "core/image_file.h"
#include "core/map_properties.h"
#include "core/tileset_build.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

// A map whose formation sets use every bank, palette and flip, over graphics
// sets, a palette and layer-3 graphics filled with noise.
void FillBuildImage(testing::SyntheticImage& s) {
  // The fixed seed gives the same noise in every run, so times stay comparable.
  std::mt19937 random(7);
  auto noise = [&](std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  };
  // Sets 1 to 4 split the 0x8000 bytes of noise below into quarters: k = 2 points entry 3 at
  // 0x4000.
  for (int k = 0; k < 4; ++k) s.Put24(kGfxSetPointerTable + 3 * (k + 1), static_cast<std::uint32_t>(0x2000 * k));
  s.Put(kGfxSetData, noise(0x8000));
  s.Put(kMapPaletteTable + 256 * 3, noise(512));
  s.Put(kAnimatedTileGraphics, noise(0x2000));
  s.Put24(kTileFormationPointerTable + 3 * 20, 0x000);
  // This offset must match the 0x1000 added where the second block is put.
  s.Put24(kTileFormationPointerTable + 3 * 21, 0x1000);
  s.PutLzssBlock(kTileFormationData, noise(2048));
  s.PutLzssBlock(kTileFormationData + 0x1000, noise(2048));
  s.Put24(kLayer3GfxPointerTable + 3 * 9, 0x400);
  s.PutLzssBlock(kLayer3GfxData + 0x400, noise(4160));
}

void BM_BuildTileset(benchmark::State& state) {
  testing::SyntheticImage s;
  FillBuildImage(s);
  ImageFile image;
  image.OpenInMemory(s.bytes());
  TilesetBuildInputs inputs;
  inputs.animatedTileset = 0;
  inputs.layer3GfxIndex = 9;
  inputs.tilesets = {1, 2, 3, 4};
  inputs.palette = 3;
  inputs.formationSet1 = 20;
  inputs.formationSet2 = 21;
  inputs.layer3Enabled = true;
  AnimTilePositions anim{};
  FillAnimatedTilePositions(image, 0, anim);
  // One build is reused by all iterations, which keeps its creation out of the timing.
  auto build = MakeTilesetBuild();
  for (auto _ : state) {
    BuildTileset(image, inputs, anim, *build);
    benchmark::DoNotOptimize(build->tables.layer1Tiles16Lo[255][255]);
  }
}
BENCHMARK(BM_BuildTileset)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
