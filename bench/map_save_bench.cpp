#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/map_properties.h"
#include "core/map_saving.h"
#include "core/rom_expansion.h"
#include "support/image/synthetic_image.h"
#include "support/silent_message_boxes.h"

namespace ombrivale {
namespace {

using testing::SilentMessageBoxes;

// ExpandRom of a 24-Mbit image on disk, the flush included.
void BM_ExpandRom(benchmark::State& state) {
  testing::SyntheticImage s;
  const std::string path = s.WriteToTempFile();
  SilentMessageBoxes boxes;
  for (auto _ : state) {
    state.PauseTiming();
    s.WriteToTempFile();  // back to 24 Mbit
    ImageFile image;
    image.Open(path);
    state.ResumeTiming();
    if (ExpandRom(image, boxes) != CommandOutcome::Done) state.SkipWithError("not expanded");
    state.PauseTiming();
    image.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExpandRom)->Unit(benchmark::kMillisecond);

// A map painted the way maps are: runs of a few tiles with scattered detail.
void PaintLayer(MapLayer& layer, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      layer.at(x, y) =
          random() % 8 == 0 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>((x / 6 + y / 4) % 7);
}

// Save of a map with three 128 x 64 layers on disk, the flush included.
void BM_SaveThreeFullLayers(benchmark::State& state) {
  constexpr int kMap = 100;
  testing::SyntheticImage s(0x400200);
  MapPropertiesRecord record{};
  const std::uint32_t d = 1 | 2 << 10 | 3u << 20;
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(0x0D + i)] = static_cast<std::uint8_t>(d >> (8 * i));
  record[0x17] = 0xEE;  // 128 x 64 for layers 1 and 2
  record[0x18] = 0xE0;  // and layer 3
  s.Put(MapPropertiesPosition(kMap), record);
  for (int k = 1; k <= 3; ++k)
    s.Put24(LayerPointerPosition(k), static_cast<std::uint32_t>(0x300200 + 0x4000 * k - kLayerDataBlock));
  const std::string path = s.WriteToTempFile();

  ImageFile image;
  image.Open(path);
  MapLayer layer1, layer2, layer3;
  PaintLayer(layer1, 1);
  PaintLayer(layer2, 2);
  PaintLayer(layer3, 3);
  SaveMapInputs inputs;
  inputs.mapNumber = kMap;
  ShowMapProperties(image, kMap, record, true, inputs.texts);
  inputs.layer1 = &layer1;
  inputs.layer2 = &layer2;
  inputs.layer3 = &layer3;
  inputs.layerDataWord1 = inputs.layerDataWord2 = inputs.layerDataWord3 = 0x7FFF;
  SilentMessageBoxes boxes;
  for (auto _ : state) {
    if (!SaveMap(image, boxes, inputs, record).Saved()) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_SaveThreeFullLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
