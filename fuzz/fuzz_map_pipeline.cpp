// A map selected, built, drawn, painted and saved back, as the main window
// does it, on a small image whose map data the input mutates: the record,
// the layer pointer entries, the layer blocks, the tables the build reads.
// Now and then a layer is moved by a new data location. After the save:
// - only the map's layer blocks, its record, its monster-set byte and its
//   three layer pointer entries have changed;
// - no record byte has changed, nor the monster set, since no field that
//   goes into them was edited; nor a pointer entry unless a layer moved;
// - selecting the map again gives back the cells that were saved (for every
//   layer whose block nothing written after it covers).

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/hex_text.h"
#include "core/image_file.h"
#include "core/map_properties.h"
#include "core/map_saving.h"
#include "core/tileset_build.h"
#include "fuzz_images.h"
#include "fuzz_pipeline_support.h"
#include "mainwindow/view/map_layer_loading.h"
#include "mainwindow/view/map_view_drawing.h"
#include "support/silent_message_boxes.h"

namespace {

using namespace ombrivale;
using fuzzing::Choices;
using fuzzing::Span;

// Where the input may change the image: the record of the map chosen, the
// layer data of the buildable map and what its build reads.
std::vector<Span> MutableSpans(int map) {
  using testing::BuildableMap;
  return {
      {MapPropertiesPosition(map), kMapPropertiesRecordSize},
      {LayerPointerPosition(0), 3 * 8},
      {kLayerDataBlock + 0x0800, 0x400},
      {kLayerDataBlock + 0x1800, 0x100},
      {kLayerDataBlock + 0x2000, 0x100},
      {kMonsterSetTable + map, 1},
      {kLayerPriorityTable, 0x300},
      {kGfxSetPointerTable, 3 * 8},
      {kGfxSetData + BuildableMap::kGraphicsSet1, 0x200},
      {kTileFormationPointerTable, 3 * 16},
      {kTileFormationData + 0x100, 0x100},
      {kTileFormationData + 0x1000, 0x200},
      {kMapPaletteTable + kMapPaletteBytes * BuildableMap::kPalette, kMapPaletteBytes},
      {kLayer3GfxPointerTable, 3 * 8},
      {kAnimatedTilesetTable, 0x40},
  };
}

int SizeValue(const std::string& text) {
  std::int32_t value = 0;
  return ParseDecimal(text, value) && value > 0 ? value : 0;
}

// The build's numbers from the fields, as the build command reads them; no
// build when one is not a number in its range.
std::optional<TilesetBuildInputs> BuildInputs(const MapPropertyTexts& texts, const MapSelectionFields& selection) {
  TilesetBuildInputs in;
  struct Field {
    const std::string& text;
    std::int32_t maximum;
    std::int32_t* to;
  };
  const Field fields[] = {{texts.Text18, 31, &in.animatedTileset}, {texts.Text23, 63, &in.layer3GfxIndex},
                          {texts.Text8, 85, &in.tilesets[0]},      {texts.Text9, 85, &in.tilesets[1]},
                          {texts.Text10, 85, &in.tilesets[2]},     {texts.Text11, 85, &in.tilesets[3]},
                          {texts.Text13, 255, &in.palette},        {texts.Text7, 127, &in.formationSet2},
                          {texts.Text6, 127, &in.formationSet1}};
  for (const Field& f : fields) {
    if (!ParseDecimal(f.text, *f.to) || *f.to < 0 || *f.to > f.maximum) return std::nullopt;
  }
  in.layer3Enabled = selection.Layer3Enabled;
  return in;
}

struct SelectedMap {
  MapSelectionFields selection;
  MapPropertyTexts texts;
  std::array<MapLayer, 3> layers;
  std::array<std::int32_t, 3> lengthWords{};
  MapPropertiesRecord record{};
};

// Map selection: the record's fields and sizes, the three layers, then
// every property field.
void Select(const ImageFile& image, int map, SelectedMap& s) {
  ReadMapProperties(image, map, s.selection, s.texts);
  const std::array<std::int32_t, 3> layoutPos = {s.selection.Layer1LayoutPos, s.selection.Layer2LayoutPos,
                                                 s.selection.Layer3LayoutPos};
  const std::array<const std::string*, 6> sizes = {&s.texts.Text2, &s.texts.Text5,  &s.texts.Text1,
                                                   &s.texts.Text3, &s.texts.Text21, &s.texts.Text22};
  auto buffer = std::make_unique<DecompBuffer>();
  for (std::size_t k = 0; k < 3; ++k) {
    s.lengthWords[k] = LoadLayerData(image, kLayerDataBlock + layoutPos[k], SizeValue(*sizes[2 * k]),
                                     SizeValue(*sizes[2 * k + 1]), *buffer, s.layers[k]);
  }
  ReloadAndShowMapProperties(image, map, s.record, s.texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first half of the input chooses the steps, the second mutates the
  // image, so that short inputs do both.
  Choices choices(data, size / 2);
  Choices mutations(data + size / 2, size - size / 2);
  const std::uint8_t pick = choices.Byte();
  // Mostly the buildable map; now and then an empty one at the ends of the
  // list.
  const int map = pick < 200 ? testing::BuildableMap::kMap : (pick < 230 ? 1 : kMapCount - 1);
  std::vector<std::uint8_t> bytes = fuzzing::BuildableMapImage();
  fuzzing::Mutate(mutations, MutableSpans(map), bytes);
  ImageFile image;
  image.OpenInMemory(std::move(bytes));

  SelectedMap s;
  Select(image, map, s);

  // Build Tileset (for one input in four: it takes most of the time) and
  // the whole view at a zoom and scroll position. The build's megabytes are
  // kept from one input to the next; without a build the view is drawn from
  // empty tables.
  static const std::unique_ptr<TilePixelTables> noTables = MakeTilePixelTables();
  static const std::unique_ptr<TilesetBuild> build = MakeTilesetBuild();
  const TilePixelTables* tables = noTables.get();
  const std::optional<TilesetBuildInputs> inputs = BuildInputs(s.texts, s.selection);
  if (choices.Byte() % 4 == 0 && inputs) {
    // The one table a build may leave as it was.
    for (auto& entry : build->tables.layer3Tiles8) entry.fill(0);
    BuildTileset(image, *inputs, s.selection.AnimTilePos, *build);
    tables = &build->tables;
  }
  MapViewInputs view(*tables, s.layers[0], s.layers[1], s.layers[2]);
  view.Text2 = s.texts.Text2;
  view.Text5 = s.texts.Text5;
  view.Text1 = s.texts.Text1;
  view.Text3 = s.texts.Text3;
  view.Text21 = s.texts.Text21;
  view.Text22 = s.texts.Text22;
  view.Text23 = s.texts.Text23;
  view.Text25 = s.texts.Text25;
  view.Layer3Priority = s.selection.Layer3Priority;
  view.Layer3Enabled = s.selection.Layer3Enabled;
  constexpr std::array<float, 4> kZooms = {0.25f, 0.5f, 1.0f, 2.0f};
  view.Zoom = kZooms[choices.Byte() % 4];
  view.HScroll1 = choices.Below(MapLayer::kColumns);
  view.VScroll1 = choices.Below(MapLayer::kRows);
  const std::uint8_t boxes = choices.Byte();
  view.Check5 = boxes & 1;
  view.Check6 = (boxes >> 1) & 1;
  view.Check7 = (boxes >> 2) & 1;
  static PixelCanvas picture1(kMapViewPixels, kMapViewPixels);
  MapViewState drawn;
  DrawMapView(picture1, view, drawn);

  // Painting: tiles into cells under the cursor, each cell drawn again.
  const int cellsPerSide = ViewGeometryForZoom(view.Zoom).cellsPerSide;
  const int paints = choices.Byte() % 8;
  for (int k = 0; k < paints; ++k) {
    const int col = choices.Below(cellsPerSide + 2) - 1, row = choices.Below(cellsPerSide + 2) - 1;
    const int layer = choices.Byte() % 3;
    const std::uint8_t tile = choices.Byte();
    const int x = view.HScroll1 + col, y = view.VScroll1 + row;
    if (!MapLayer::Contains(x, y)) continue;
    view.editLayer = static_cast<EditLayer>(layer + 1);
    view.Text15 = std::to_string(tile);
    DrawMapCell(picture1, view, col, row, s.layers[0].at(x, y), s.layers[1].at(x, y), s.layers[2].at(x, y));
    s.layers[static_cast<std::size_t>(layer)].at(x, y) = tile;
  }

  // A new data location typed for one layer now and then: the save moves
  // the layer there.
  const std::uint8_t move = choices.Byte();
  const bool moved = move < 3 * 32;
  if (moved) {
    std::string* location[] = {&s.texts.Text14, &s.texts.Text12, &s.texts.Text25};
    *location[move % 3] = HexText(kLayerDataBlock + 8 * choices.Word());
  }

  // Save.
  SaveMapInputs in;
  in.mapNumber = map;
  in.texts = s.texts;
  in.layer1 = &s.layers[0];
  in.layer2 = &s.layers[1];
  in.layer3 = &s.layers[2];
  in.layerDataWord1 = s.lengthWords[0];
  in.layerDataWord2 = s.lengthWords[1];
  in.layerDataWord3 = s.lengthWords[2];
  in.selection = s.selection;
  in.loadedText21 = s.texts.Text21;
  in.loadedText22 = s.texts.Text22;
  in.loadedText25 = s.texts.Text25;
  testing::SilentMessageBoxes answers;
  static std::vector<std::uint8_t> before;
  before.assign(image.Bytes().begin(), image.Bytes().end());
  const std::optional<MapSavePlan> plan = PrepareMapSave(image, answers, in, MapSaveKind::Save);
  MapPropertiesRecord record = s.record;
  const SaveMapResult result = SaveMap(image, answers, in, record);
  if (!plan) {
    // Refused before anything was written.
    FUZZ_REQUIRE(!result.Saved());
    fuzzing::RequireChangesOnlyIn(before, image.Bytes(), {});
    return 0;
  }
  FUZZ_REQUIRE(result.Saved());

  // Written after the layers: the three pointer entries, the monster set,
  // the record.
  std::vector<Span> afterLayers;
  for (int layer = 1; layer <= 3; ++layer) afterLayers.push_back({LayerPointerPosition(LayoutIndex(record, layer)), 3});
  const Span monsterSet{kMonsterSetTable + map, 1}, recordBytes{MapPropertiesPosition(map), kMapPropertiesRecordSize};
  afterLayers.push_back(monsterSet);
  afterLayers.push_back(recordBytes);
  std::vector<Span> allowed = afterLayers;
  std::vector<Span> blocks;
  for (const LayerBlock& b : plan->layers) blocks.push_back({b.position, static_cast<std::int64_t>(b.block.size())});
  allowed.insert(allowed.end(), blocks.begin(), blocks.end());
  fuzzing::RequireChangesOnlyIn(before, image.Bytes(), allowed);

  // No field that goes into the record or the monster set was edited: they
  // keep every byte; the pointer entries too, unless a layer was moved.
  auto unchanged = [&](const Span& span) {
    for (std::int64_t i = span.begin; i < span.begin + span.length; ++i) {
      if (before[static_cast<std::size_t>(i)] != image.Bytes()[static_cast<std::size_t>(i)]) return false;
    }
    return true;
  };
  FUZZ_REQUIRE(unchanged(recordBytes) && unchanged(monsterSet));
  if (!moved) FUZZ_REQUIRE(std::all_of(afterLayers.begin(), afterLayers.begin() + 3, unchanged));

  // Selecting the map again gives the saved cells back. The blocks were
  // written in the order of the plan (layers 1, 3, 2), the rest after them.
  SelectedMap again;
  Select(image, map, again);
  for (std::size_t k = 0; k < plan->layers.size(); ++k) {
    const LayerBlock& b = plan->layers[k];
    bool covered = std::any_of(afterLayers.begin(), afterLayers.end(),
                               [&](const Span& later) { return later.Overlaps(blocks[k]); });
    for (std::size_t later = k + 1; later < blocks.size(); ++later) {
      covered = covered || blocks[later].Overlaps(blocks[k]);
    }
    // A map without layer 3 of its own saves a 16 x 16 layer 3 whatever its
    // size fields say; and layers that share a pointer entry are read back
    // from the location written last.
    const std::size_t index = static_cast<std::size_t>(b.layer - 1);
    const std::array<std::int32_t, 3> readFrom = {again.selection.Layer1LayoutPos, again.selection.Layer2LayoutPos,
                                                  again.selection.Layer3LayoutPos};
    if (covered || (b.layer == 3 && s.texts.Text25 == kNoLayer3Location) ||
        kLayerDataBlock + readFrom[index] != b.position)
      continue;
    const std::array<const std::string*, 6> sizes = {&s.texts.Text2, &s.texts.Text5,  &s.texts.Text1,
                                                     &s.texts.Text3, &s.texts.Text21, &s.texts.Text22};
    const int width = SizeValue(*sizes[2 * index]), height = SizeValue(*sizes[2 * index + 1]);
    FUZZ_REQUIRE(LayerSource(again.layers[index], width, height) == LayerSource(s.layers[index], width, height));
  }
  return 0;
}
