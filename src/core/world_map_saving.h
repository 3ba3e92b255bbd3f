#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/map_layer.h"
#include "core/map_saving.h"
#include "core/message_boxes.h"

namespace ombrivale {

// WorldPointerTable: HiRomPointers; the map block of world 1 is entry 0, of
// world 2 entry 6.
constexpr ImagePosition kWorldPointerTable = 0x2EB40F;
constexpr ImagePosition WorldMapPointerPosition(int world) { return kWorldPointerTable + (world == 2 ? 18 : 0); }

// "The map youre trying to save is 1 larger than ..." (OK/Cancel, no title).
std::string OversizeWorldMapPrompt(std::int64_t excess);

// The encoded world map and where it goes.
struct WorldMapBlock {
  ImagePosition position = 0;
  std::vector<std::uint8_t> block;
};

// Checks, before anything is written, the world map's data location (Text24):
// hex, a cartridge offset of exactly six hex digits below the end of the
// 32-Mbit cartridge, and a block that ends inside the image file and fits
// its length word. On a failure the messages are shown and there is no block.
std::optional<WorldMapBlock> PrepareWorldMapSave(const ImageFile& image, MessageBoxes& boxes, const WorldTiles& tiles,
                                                 const std::string& text24);

// Writes the block, asking first when it is longer than `worldMapOrigSize`;
// Cancel sets `saveStatus` to 2 and writes nothing. After a write
// `worldMapOrigSize` is the new length.
void SaveWorldMap(ImageFile& image, MessageBoxes& boxes, const WorldMapBlock& block, std::int32_t& worldMapOrigSize,
                  std::uint8_t& saveStatus);

// The question of SaveWorldMap without the write: true when the block is no
// longer than `worldMapOrigSize` or the user answered OK.
bool ConfirmWorldMapLength(MessageBoxes& boxes, const WorldMapBlock& block, std::int32_t worldMapOrigSize);

// Lays the block and the pointer of world 1 or 2 into the image, asking
// nothing and flushing nothing; for a save whose question was asked before.
void WriteWorldMapBlock(ImageFile& image, const WorldMapBlock& block, int world);

// Points world 1's or world 2's map entry at a checked block position.
void WriteWorldMapPointer(ImageFile& image, ImagePosition position, int world);

// The checks of a save of the shown world map (world 1 or 2), before
// anything is written: the world's pointer entry lies inside the image, then
// PrepareWorldMapSave. Reads only, so Save As can check the open image
// before it makes the copy.
std::optional<WorldMapBlock> PrepareShownWorldMapSave(const ImageFile& image, MessageBoxes& boxes,
                                                      const WorldTiles& tiles, const std::string& text24, int world);

// Writes a checked block: the block with its question, then the pointer of
// world 1 or 2; the writes are on disk at the end.
SaveMapResult WriteShownWorldMapSave(ImageFile& image, MessageBoxes& boxes, const WorldMapBlock& block, int world,
                                     std::int32_t& worldMapOrigSize);

// Save and Save As of the shown world map (world 1 or 2): checks, the block
// with its question, then the pointer; the writes are on disk at the end.
SaveMapResult SaveShownWorldMap(ImageFile& image, MessageBoxes& boxes, const WorldTiles& tiles,
                                const std::string& text24, int world, std::int32_t& worldMapOrigSize);

}  // namespace ombrivale
