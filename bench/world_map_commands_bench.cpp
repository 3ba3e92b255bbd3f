#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/lzss.h"
#include "core/world_map_saving.h"
#include "mainwindow/view/world_map.h"
#include "objects/data/object_markers.h"
#include "objects/data/object_tables.h"
#include "support/image/synthetic_image.h"
#include "support/silent_message_boxes.h"

// The work of the two "Mode 7" commands and of Save in world-map mode, without
// the window: everything they read, decode, draw and write.

namespace ombrivale {
namespace {

using testing::SilentMessageBoxes;

// A world painted the way world maps are: wide areas of a few terrain chunks
// with scattered detail.
WorldTiles PaintedWorld(unsigned seed) {
  std::mt19937 random(seed);
  WorldTiles tiles;
  for (int y = 0; y < WorldTiles::kSide; ++y)
    for (int x = 0; x < WorldTiles::kSide; ++x)
      tiles.at(x, y) = random() % 8 == 0 ? static_cast<std::uint8_t>(random())
                                         : static_cast<std::uint8_t>((x / 12 + y / 9) % 11 + 0x20);
  return tiles;
}

constexpr ImagePosition kMapBlock = 0x200200;
constexpr ImagePosition kGfxBlock = 0x210200;

// An image on disk with the first world (pointers, map block, graphics,
// palette) and one short entrance and one event trigger on map 0.
testing::SyntheticImage& WorldImage() {
  static testing::SyntheticImage s;
  static bool built = false;
  if (built) return s;
  built = true;
  s.Put(WorldPointerEntry(0), {0x00, 0x00, 0xE0});  // 0x200200
  s.Put(WorldPointerEntry(1), {0x00, 0x00, 0xE1});  // 0x210200
  s.Put(kMapBlock, EncodeWorldMap(PaintedWorld(1).cells));
  std::vector<std::uint8_t> gfx(0x2480);
  for (std::size_t i = 0; i < gfx.size(); ++i) gfx[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  s.PutLzssBlock(kGfxBlock, gfx);
  for (int i = 0; i < 256; ++i) s.PutWord(kVerdancePaletteStart + 2 * i, static_cast<std::uint16_t>(i * 129));
  s.PutWord(ObjectTableOf(ObjectKind::ShortEntrance).pointerTable, 0x380);
  s.PutWord(ObjectTableOf(ObjectKind::ShortEntrance).pointerTable + 2, 0x386);
  s.Put(kShortEntranceTable + 0x380, {3, 2, 0, 0, 0, 0});
  s.PutWord(ObjectTableOf(ObjectKind::EventTrigger).pointerTable, 0x380);
  s.PutWord(ObjectTableOf(ObjectKind::EventTrigger).pointerTable + 2, 0x385);
  s.Put(kEventTriggerTable + 0x380, {5, 4, 0, 0, 0});
  return s;
}

// "World of Verdance": pointers, both blocks decoded, palettes, the chunk
// sheet point by point, the view at zoom 2 with its grid, then map 0's short
// entrances and event triggers loaded and outlined over it.
void BM_ShowWorldMapCommand(benchmark::State& bench) {
  ImageFile image;
  image.OpenInMemory(WorldImage().bytes());
  auto world = std::make_unique<WorldMapState>();
  auto objects = std::make_unique<MapObjects>();
  NpcPositionTable npcPositions{};
  PixelCanvas view(kWorldViewSide, kWorldViewSide);
  const MarkerBoxes boxes{0, 0, 1, 1};
  MarkerView at;
  at.Zoom = 2.0f;
  at.WorldMapMode = true;
  for (auto _ : bench) {
    LoadWorldMap(image, World::Verdance, *world);
    DrawWorldMapView(*world, 0, 0, true, view);
    objects->ForgetLoadedMaps();
    SetObjectCounts(*objects, 0, 0, CountObjects(image, ObjectKind::EventTrigger, 0), 0,
                    CountObjects(image, ObjectKind::ShortEntrance, 0));
    const MarkerObjects lists{objects->NpcRecords,          objects->ChestRecords,        objects->EventTriggerRecords,
                              objects->ShortEntranceRecords, objects->LongEntranceRecords, npcPositions};
    RefreshMarkers(view, lists, boxes, at, 0,
                   [&](ObjectKind kind, int map) { LoadObjectRecords(image, kind, map, *objects); });
    benchmark::DoNotOptimize(view.Pixels().data());
  }
  if (world->WorldTiles.at(255, 255) != PaintedWorld(1).at(255, 255))
    bench.SkipWithError("world map block did not decode in full");
}
BENCHMARK(BM_ShowWorldMapCommand)->Unit(benchmark::kMillisecond);

// Save in world-map mode: a painted chunk, the whole world map encoded and
// checked, the block and its pointer written into the image file on disk.
void BM_SaveWorldMap(benchmark::State& bench) {
  const std::string path = WorldImage().WriteToTempFile();
  ImageFile image;
  if (!image.Open(path)) {
    bench.SkipWithError("image not opened");
    return;
  }
  auto world = std::make_unique<WorldMapState>();
  LoadWorldMap(image, World::Verdance, *world);
  SilentMessageBoxes boxes;
  int step = 0;
  for (auto _ : bench) {
    world->WorldTiles.at(step % 256, (step / 256) % 256) = static_cast<std::uint8_t>(step);
    ++step;
    if (!SaveShownWorldMap(image, boxes, world->WorldTiles, "200200", 1, world->WorldMapOrigSize).Saved())
      bench.SkipWithError("not saved");
  }
  bench.counters["block bytes"] = world->WorldMapOrigSize;
}
BENCHMARK(BM_SaveWorldMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
