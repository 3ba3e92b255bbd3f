#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/lzss.h"
#include "core/map_properties.h"
#include "core/map_saving.h"
#include "support/image/image_on_disk.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// What map selection does on `image`: reads map `map`'s record, texts and
// three layers, and points `inputs` at the layers.
inline void SelectMap(const ImageFile& image, int map, MapSelectionFields& selection, MapPropertyTexts& texts,
                      MapPropertiesRecord& record, std::array<MapLayer*, 3> layers, SaveMapInputs& inputs) {
  ReadMapProperties(image, map, selection, texts);
  const std::string* widths[3] = {&texts.Text2, &texts.Text1, &texts.Text21};
  const std::string* heights[3] = {&texts.Text5, &texts.Text3, &texts.Text22};
  const std::int32_t positions[3] = {selection.Layer1LayoutPos, selection.Layer2LayoutPos, selection.Layer3LayoutPos};
  std::int32_t* words[3] = {&inputs.layerDataWord1, &inputs.layerDataWord2, &inputs.layerDataWord3};
  for (int k = 0; k < 3; ++k) {
    const int width = std::stoi(*widths[k]);
    const int height = std::stoi(*heights[k]);
    const ImagePosition p = kLayerDataBlock + positions[k];
    *words[k] = image.ReadSignedWord(p);
    DecompBuffer buffer{};
    DecompressBlock(image, p, buffer);
    for (int i = 0; i < width * height; ++i)
      layers[static_cast<std::size_t>(k)]->at(i % width, i / width) = buffer[static_cast<std::size_t>(i)];
  }
  ShowMapProperties(image, map, record, true, texts);
  inputs.mapNumber = map;
  inputs.layer1 = layers[0];
  inputs.layer2 = layers[1];
  inputs.layer3 = layers[2];
  inputs.selection = selection;
  inputs.loadedText21 = texts.Text21;
  inputs.loadedText22 = texts.Text22;
  inputs.loadedText25 = texts.Text25;
}

// A map as map selection leaves it: map 5 with layer 1 of 32 x 32 cells,
// layer 2 of 16 x 16 and layer 3 of 16 x 32, each in a block of its own with
// room behind it, loaded into texts, selection fields and layer arrays.
struct MapSaveFixture : ImageOnDisk {
  static constexpr int kMap = 5;
  static constexpr int kIndex1 = 10, kIndex2 = 11, kIndex3 = 12;
  static constexpr ImagePosition kLayer1At = kLayerDataBlock + 0x1000;
  static constexpr ImagePosition kLayer2At = kLayerDataBlock + 0x3000;
  static constexpr ImagePosition kLayer3At = kLayerDataBlock + 0x5000;

  explicit MapSaveFixture(std::size_t imageSize = 0x300200) : synthetic(imageSize) {
    MapPropertiesRecord r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::uint32_t d = kIndex1 | kIndex2 << 10 | kIndex3 << 20 | 2u << 30;
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(0x0D + i)] = static_cast<std::uint8_t>(d >> (8 * i));
    r[0x17] = 1 << 6 | 1 << 4;         // layer 1 32 x 32, layer 2 16 x 16
    r[0x18] = 0 << 6 | 1 << 4 | 0x0A;  // layer 3 16 x 32, low bits not shown
    record = r;
    synthetic.Put(MapPropertiesPosition(kMap), r);
    synthetic.Put(kMonsterSetTable + kMap, {0x6E});
    synthetic.Put(kMonsterSetTable + kMap + 1, {0x6F});
    synthetic.Put24(LayerPointerPosition(kIndex1), kLayer1At - kLayerDataBlock);
    synthetic.Put24(LayerPointerPosition(kIndex2), kLayer2At - kLayerDataBlock);
    synthetic.Put24(LayerPointerPosition(kIndex3), kLayer3At - kLayerDataBlock);
    synthetic.PutLzssBlock(kLayer1At, Pattern(32 * 32, 1));
    synthetic.PutLzssBlock(kLayer2At, Pattern(16 * 16, 2));
    synthetic.PutLzssBlock(kLayer3At, Pattern(16 * 32, 3));
    WriteAndOpen(synthetic);
    Select();
  }

  // A few distinct cell values in long runs: compresses well.
  static std::vector<std::uint8_t> Pattern(std::size_t n, int seed) {
    std::vector<std::uint8_t> cells(n);
    for (std::size_t i = 0; i < n; ++i) cells[i] = static_cast<std::uint8_t>(seed * 16 + (i / 40) % 3);
    return cells;
  }

  // Cells that do not compress: the layer's block grows.
  static void FillWithNoise(MapLayer& layer, unsigned seed) {
    std::mt19937 random(seed);
    for (int x = 0; x < 128; ++x)
      for (int y = 0; y < 64; ++y) layer.at(x, y) = static_cast<std::uint8_t>(random());
  }

  // What map selection does: the record, the texts and the three layers.
  void Select() { SelectMap(image, kMap, selection, texts, record, {&layer1, &layer2, &layer3}, inputs); }

  // The inputs with the texts as they stand now.
  const SaveMapInputs& Inputs() {
    inputs.texts = texts;
    return inputs;
  }

  SyntheticImage synthetic;
  MapSelectionFields selection;
  MapPropertyTexts texts;
  MapPropertiesRecord record{};
  MapLayer layer1, layer2, layer3;
  SaveMapInputs inputs;
};

}  // namespace ombrivale::testing
