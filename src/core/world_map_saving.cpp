/*
 * Saves an edited world map in two stages: a prepare stage that only reads the image and yields a
 * checked position with the encoded block, and a write stage that stores the block and then the
 * world's pointer to it. A refused check shows a message and gives no block, so the write stage is
 * not reached. The caller's held length passes through the write stage, which compares the new
 * block with it, replaces it, and puts it back if the flush does not succeed.
 */
#include "core/world_map_saving.h"

#include "core/hex_text.h"
#include "core/lzss.h"
#include "core/pointer24.h"

namespace ombrivale {

namespace {
// Cartridge offsets with six hex digits whose bank byte (digits 1-2 + 0xC0)
// still names a cartridge bank.
constexpr std::int64_t kFirstSixDigitOffset = 0x100000;
constexpr std::int64_t kCartridgeEnd = 0x400000;
}  // namespace

std::string OversizeWorldMapPrompt(std::int64_t excess) {
  return "The map youre trying to save is " + std::to_string(excess) +
         " larger than the original map saving this map to the oringal memory location will undoubtably mess "
         "something up. Continue?";
}

std::optional<WorldMapBlock> PrepareWorldMapSave(const ImageFile& image, MessageBoxes& boxes, const WorldTiles& tiles,
                                                 const std::string& text24) {
  const HexParse parse = ParseHexCopy(text24, boxes);
  if (parse.messageShown) return std::nullopt;
  // The typed value counts the copier header, the cartridge offset does not. The 64-bit
  // subtraction lets a value smaller than the header go negative, and the range check below then
  // refuses it.
  const std::int64_t offset = std::int64_t{parse.value} - kCopierHeaderSize;
  if (offset < kFirstSixDigitOffset || offset > 0xFFFFFF) {
    boxes.Inform("Map Data Location must be 6 digits long", std::string("Error"));
    return std::nullopt;
  }
  // Six digits are not enough: offset 0x400000 would need bank 0x40 + 0xC0 = 0x100, which no
  // longer fits the pointer's bank byte.
  if (offset >= kCartridgeEnd) {
    boxes.Inform("The world map's Map Data Location must lie below " + MarkedHexText(kCartridgeEnd + kCopierHeaderSize) +
                     ", the end of a 32-Mbit image.",
                 std::string("Error"));
    return std::nullopt;
  }
  WorldMapBlock block;
  block.position = parse.value;
  block.block = EncodeWorldMap(tiles.cells);
  // Placement depends on the encoded length, so this check can only follow the encoding.
  if (!CheckBlockPlacement(image, block.position, block.block.size(), "The world map", boxes)) return std::nullopt;
  return block;
}

bool ConfirmWorldMapLength(MessageBoxes& boxes, const WorldMapBlock& block, std::int32_t worldMapOrigSize) {
  const auto length = static_cast<std::int64_t>(block.block.size());
  // An equal length passes without a question; the prompt's excess is therefore at least 1.
  return length <= worldMapOrigSize || boxes.Confirm(OversizeWorldMapPrompt(length - worldMapOrigSize));
}

void SaveWorldMap(ImageFile& image, MessageBoxes& boxes, const WorldMapBlock& block, std::int32_t& worldMapOrigSize,
                  std::uint8_t& saveStatus) {
  if (!ConfirmWorldMapLength(boxes, block, worldMapOrigSize)) {
    saveStatus = 2;
    return;
  }
  image.WriteBlock(block.position, block.block);
  worldMapOrigSize = static_cast<std::int32_t>(block.block.size());
}

void WriteWorldMapPointer(ImageFile& image, ImagePosition position, int world) {
  // Low, middle and bank byte; the bank is the offset's third byte + 0xC0.
  constexpr std::int32_t kHiRomBanks = 0xC00000;
  // For example, cartridge offset 0x2F1234 is stored as 0xEF1234, bytes 34 12 EF.
  WritePointer24(image, position - kCopierHeaderSize + kHiRomBanks, WorldMapPointerPosition(world));
}

// Unlike SaveWorldMap, this leaves the held length to the caller.
void WriteWorldMapBlock(ImageFile& image, const WorldMapBlock& block, int world) {
  image.WriteBlock(block.position, block.block);
  WriteWorldMapPointer(image, block.position, world);
}

std::optional<WorldMapBlock> PrepareShownWorldMapSave(const ImageFile& image, MessageBoxes& boxes,
                                                      const WorldTiles& tiles, const std::string& text24, int world) {
  if (WorldMapPointerPosition(world) + 3 > image.Size()) {
    boxes.Inform(ImageEndsShortOfTableMessage(image, kWorldPointerTable, "world pointer table"), std::string("Error"));
    return std::nullopt;
  }
  return PrepareWorldMapSave(image, boxes, tiles, text24);
}

SaveMapResult WriteShownWorldMapSave(ImageFile& image, MessageBoxes& boxes, const WorldMapBlock& block, int world,
                                     std::int32_t& worldMapOrigSize) {
  SaveMapResult result;
  // Set beforehand, because SaveWorldMap changes the status only on Cancel.
  result.saveStatus = 1;
  const std::int32_t lengthBefore = worldMapOrigSize;
  SaveWorldMap(image, boxes, block, worldMapOrigSize, result.saveStatus);
  // Leaving here keeps the old pointer, which still matches the block that was not overwritten.
  if (result.saveStatus == 2) {
    result.outcome = CommandOutcome::Cancelled;
    return result;
  }
  WriteWorldMapPointer(image, block.position, world);
  result.outcome = FlushCommandWrites(image, boxes);
  // The block on disk is still the one of the length held before.
  if (result.outcome != CommandOutcome::Done) worldMapOrigSize = lengthBefore;
  return result;
}

SaveMapResult SaveShownWorldMap(ImageFile& image, MessageBoxes& boxes, const WorldTiles& tiles,
                                const std::string& text24, int world, std::int32_t& worldMapOrigSize) {
  const std::optional<WorldMapBlock> block = PrepareShownWorldMapSave(image, boxes, tiles, text24, world);
  if (!block) return SaveMapResult{};
  return WriteShownWorldMapSave(image, boxes, *block, world, worldMapOrigSize);
}

}  // namespace ombrivale
