// A world map shown, painted and saved, as the main window does it, on a
// small image with both worlds whose pointers, blocks and palettes the input
// mutates. After the save only the world map's block and its pointer entry
// have changed (the entry only when the block moved), and showing the world
// again gives the saved chunks back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/hex_text.h"
#include "core/image_file.h"
#include "core/world_map_saving.h"
#include "fuzz_images.h"
#include "fuzz_pipeline_support.h"
#include "mainwindow/view/world_map.h"
#include "support/silent_message_boxes.h"

namespace {

using namespace ombrivale;
using fuzzing::Choices;
using fuzzing::Span;
using testing::TwoWorldMaps;

std::vector<Span> MutableSpans() {
  return {
      {kWorldPointerTable, 3 * 7},
      {TwoWorldMaps::kWorld1Map, 0x800},
      {TwoWorldMaps::kWorld2Map, 0x800},
      {TwoWorldMaps::kWorld1Gfx, 0x100},
      {TwoWorldMaps::kWorld2Gfx, 0x100},
      {kVerdancePaletteStart, 0x300},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(data, size / 2);
  Choices mutations(data + size / 2, size - size / 2);
  const World world = choices.Flip() ? World::Cinder : World::Verdance;
  const int worldNumber = world == World::Verdance ? 1 : 2;
  std::vector<std::uint8_t> bytes = fuzzing::TwoWorldMapsImage();
  fuzzing::Mutate(mutations, MutableSpans(), bytes);
  ImageFile image;
  image.OpenInMemory(std::move(bytes));

  // Shown at a scroll position, with or without the grid.
  static const std::unique_ptr<WorldMapState> state = std::make_unique<WorldMapState>();
  std::string text24 = LoadWorldMap(image, world, *state);
  static PixelCanvas picture1(kWorldViewSide, kWorldViewSide);
  const int hScroll = choices.Below(kWorldScrollMax + 1), vScroll = choices.Below(kWorldScrollMax + 1);
  DrawWorldMapView(*state, hScroll, vScroll, choices.Flip(), picture1);

  // Painted: chunks into cells of the view.
  const int paints = choices.Byte() % 16;
  for (int k = 0; k < paints; ++k) {
    const int x = hScroll + choices.Below(kWorldViewChunks), y = vScroll + choices.Below(kWorldViewChunks);
    state->WorldTiles.at(x, y) = choices.Byte();
    DrawWorldMapView(*state, hScroll, vScroll, false, picture1);
  }

  // A new data location typed now and then; a text that is no place to
  // save is refused.
  const std::uint8_t move = choices.Byte();
  const bool moved = move < 64;
  if (moved) {
    const ImagePosition position = 0x100200 + 16 * static_cast<ImagePosition>(choices.Word());
    text24 = move < 48 ? HexText(position) : fuzzing::TypedText(choices);
  }

  // Saved.
  testing::SilentMessageBoxes answers;
  static std::vector<std::uint8_t> before;
  before.assign(image.Bytes().begin(), image.Bytes().end());
  const std::optional<WorldMapBlock> block =
      PrepareShownWorldMapSave(image, answers, state->WorldTiles, text24, worldNumber);
  const WorldTiles saved = state->WorldTiles;
  std::int32_t origSize = state->WorldMapOrigSize;
  const SaveMapResult result = SaveShownWorldMap(image, answers, saved, text24, worldNumber, origSize);
  if (!block) {
    FUZZ_REQUIRE(!result.Saved());
    fuzzing::RequireChangesOnlyIn(before, image.Bytes(), {});
    return 0;
  }
  FUZZ_REQUIRE(result.Saved());
  const Span entry{WorldMapPointerPosition(worldNumber), 3};
  const Span written{block->position, static_cast<std::int64_t>(block->block.size())};
  fuzzing::RequireChangesOnlyIn(before, image.Bytes(), {written, entry});
  if (!moved && !written.Overlaps(entry)) {
    for (std::int64_t i = entry.begin; i < entry.begin + entry.length; ++i) {
      FUZZ_REQUIRE(before[static_cast<std::size_t>(i)] == image.Bytes()[static_cast<std::size_t>(i)]);
    }
  }

  // Shown again: the saved chunks, unless the pointer entry lies inside the
  // block and changed it.
  if (!written.Overlaps(entry)) {
    LoadWorldMap(image, world, *state);
    FUZZ_REQUIRE(state->WorldTiles.cells == saved.cells);
  }
  return 0;
}
