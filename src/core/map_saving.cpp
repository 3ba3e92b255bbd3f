/*
 * Turns a map's edited property values and encoded layer blocks into writes on the image, in two
 * ways. Save writes the layers and then rebuilds the whole record on top of the old one, while
 * Save As writes the layers and then patches separate record bytes from the values and the
 * selection fields. SaveMap and SaveMapAs first get a plan from PrepareMapSave. WriteMapSave then
 * carries it out: it asks about grown layers, writes, and flushes last.
 */
#include "core/map_saving.h"

#include "core/bit_string.h"
#include "core/pointer24.h"

namespace ombrivale {

namespace {

// `size` is input and output: on success the tile count is replaced by its code (64 becomes 2), so
// the variable no longer holds a size afterwards. On failure it keeps its value.
bool EncodeSize(std::int32_t& size, bool width, const char* prompt, MessageBoxes& boxes) {
  const int code = MapSizeCode(size, width);
  if (code < 0) {
    boxes.Inform(prompt, std::string("Error"));
    return false;
  }
  size = code;
  return true;
}

// Going through unsigned makes out-of-range values wrap: 300 gives 44 and -1 gives 255.
std::uint8_t Byte(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF); }

// Size code of a checked size.
std::uint8_t CodeOf(std::int32_t size) { return static_cast<std::uint8_t>(MapSizeCode(size, true)); }

constexpr ImagePosition RecordByte(int map, int offset) { return MapPropertiesPosition(map) + offset; }

}  // namespace

// The code is the number of doublings from 16, so 16 gives 0 and 64 gives 2; 128 gives 3 and
// passes only as a width. Everything else gives -1, which no real code can be.
int MapSizeCode(std::int32_t size, bool width) {
  for (int code = 0; code <= (width ? 3 : 2); ++code)
    if (size == (16 << code)) return code;
  return -1;
}

bool EncodeMapWidth(std::int32_t& size, MessageBoxes& boxes) {
  return EncodeSize(size, true, "The map width must be either 16, 32, 64, or 128", boxes);
}

bool EncodeMapHeight(std::int32_t& size, MessageBoxes& boxes) {
  return EncodeSize(size, false, "The map height must be either 16, 32, or 64", boxes);
}

// Produces row order, although MapLayer stores its cells by column: at width 16, cell (3, 2) lands
// at index 35.
std::vector<std::uint8_t> LayerSource(const MapLayer& layer, int width, int height) {
  std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) source[static_cast<std::size_t>(y * width + x)] = layer.Get(x, y);
  return source;
}

std::string OversizeLayerPrompt(int layer, std::int64_t excess) {
  return "Layer " + std::to_string(layer) + " is " + std::to_string(excess) +
         " bytes larger than the original map. Saving this map to the oringal memory location will undoubtably "
         "mess something up. Continue?";
}

// Asks once per grown layer and stops at the first refusal. A block of exactly the loaded length
// raises no question; 950 bytes against 900 loaded asks about 50.
bool ConfirmGrownLayers(MessageBoxes& boxes, std::span<const LayerBlock> blocks) {
  for (const LayerBlock& layer : blocks) {
    const auto length = static_cast<std::int64_t>(layer.block.size());
    if (length > layer.loadedLength && !boxes.Confirm(OversizeLayerPrompt(layer.layer, length - layer.loadedLength)))
      return false;
  }
  return true;
}

// Each layer is confirmed just before its own write, so a refusal leaves the earlier layers
// written and the later ones neither asked about nor written. `saveStatus` is touched only on
// refusal; the caller must set it beforehand.
void SaveMapLayers(ImageFile& image, MessageBoxes& boxes, std::span<const LayerBlock> blocks,
                   std::uint8_t& saveStatus) {
  for (const LayerBlock& layer : blocks) {
    if (!ConfirmGrownLayers(boxes, std::span<const LayerBlock>(&layer, 1))) {
      saveStatus = 2;
      return;
    }
    image.WriteBlock(layer.position, layer.block);
  }
}

MapPropertiesRecord BuildMapPropertiesRecord(const MapPropertiesRecord& record, const MapPropertyValues& v) {
  // Starting from the old record carries over the bits that no value covers, such as the layout
  // indices in bytes 0x0D-0x10.
  MapPropertiesRecord r = record;
  // Two bits per size: 64 x 32 and 128 x 16 give 2 * 64 + 1 * 16 + 3 * 4 + 0 = 156.
  r[0x17] = static_cast<std::uint8_t>(CodeOf(v.width1) * 64 + CodeOf(v.height1) * 16 + CodeOf(v.width2) * 4 +
                                      CodeOf(v.height2));
  r[0x18] = static_cast<std::uint8_t>(CodeOf(v.width3) * 64 + CodeOf(v.height3) * 16 + r[0x18] % 16);

  const std::int32_t f1 = v.formation1, f2 = v.formation2, g = v.layer3Gfx;
  // These fields straddle bytes. With f1 = 70, f2 = 5 and g = 35, byte 0x0C is 5 * 2 + 1 = 11,
  // byte 0x0B is 6 * 4 + 2 = 26, and the high half of 0x0A is 3.
  r[0x0C] = Byte((f2 % 128) * 2 + (f1 / 64) % 2);
  r[0x0B] = Byte((f1 % 64) * 4 + (g / 16) % 4);
  r[0x0A] = Byte((g % 16) * 16 + r[0x0A] % 16);

  r[0x12] = Byte(v.leftShift1);
  r[0x13] = Byte(v.leftShift2);
  r[0x14] = Byte(v.upShift1);
  r[0x15] = Byte(v.upShift2);

  const auto& t = v.tilesets;
  // Four 7-bit numbers packed from the lowest bit up: 1, 3, 5, 9 give bytes 129, 65, 33 and a low
  // half of 1 in 0x0A.
  r[0x07] = Byte(t[0] % 128 + (t[1] % 2) * 128);
  r[0x08] = Byte((t[1] / 2) % 64 + (t[2] % 4) * 64);
  r[0x09] = Byte((t[2] / 4) % 32 + (t[3] % 8) * 32);
  // Keeps the high half set from `g` above and replaces only the low one.
  r[0x0A] = Byte((r[0x0A] / 16) * 16 + (t[3] / 8) % 16);

  r[0x1B] = Byte((r[0x1B] / 32) * 32 + v.animatedTileset % 32);

  r[0x1E] = Byte(v.view1);
  r[0x1F] = Byte(v.view2);
  r[0x1C] = Byte(v.song);
  r[0x19] = Byte(v.palette);
  r[0x20] = Byte(v.layerPriorities);
  r[0x16] = Byte(v.scrollIndex);

  r[0x05] = static_cast<std::uint8_t>((r[0x05] & 0x7F) | (v.battlesEnabled ? 0x80 : 0));
  r[0x02] = Byte((r[0x02] / 128) * 128 + (v.battleBackground & 0x7F));
  return r;
}

void SaveMapProperties(ImageFile& image, MapPropertiesRecord& record, const MapPropertyValues& values, int map) {
  // The caller's record is updated too, and the pointer writes below take their layout indices
  // from it.
  record = BuildMapPropertiesRecord(record, values);
  const std::int32_t locations[3] = {values.location1, values.location2, values.location3};
  // Table entries are relative to kLayerDataBlock, so location 0x19D3B0 is stored as 0. If two
  // layers share a layout index, the higher-numbered layer's location stays.
  for (int layer = 1; layer <= 3; ++layer)
    WritePointer24(image, locations[layer - 1] - kLayerDataBlock, LayerPointerPosition(LayoutIndex(record, layer)));
  image.WriteByte(kMonsterSetTable + map, Byte(values.monsterSet));
  image.WriteBlock(MapPropertiesPosition(map), record);
}

void WriteLayerPointers(ImageFile& image, const MapPropertyValues& values, const MapSelectionFields& selection) {
  // Layer 2 goes first, so layer 1's location stays when both use the same entry.
  WritePointer24(image, values.location2 - kLayerDataBlock, LayerPointerPosition(selection.Layer2DataIndex));
  WritePointer24(image, values.location1 - kLayerDataBlock, LayerPointerPosition(selection.Layer1DataIndex));
}

void WriteTileFormationFields(ImageFile& image, int map, const MapPropertyValues& values) {
  // Gives the same two bytes as BuildMapPropertiesRecord: 70, 5 and 35 make 2842, stored as 26 and
  // 11.
  const std::int32_t v = (values.formation2 % 128) * 512 + (values.formation1 % 128) * 4 + (values.layer3Gfx / 16) % 4;
  const std::uint8_t bytes[2] = {Byte(v % 256), Byte(v / 256)};
  image.WriteBlock(RecordByte(map, 0x0B), bytes);
  image.WriteByte(RecordByte(map, 0x19), Byte(values.palette));
}

void WriteTilesetFields(ImageFile& image, int map, const MapPropertyValues& values,
                        const MapSelectionFields& selection) {
  const auto& t = values.tilesets;
  // The top half of byte 0x0A comes from the selection here, because the four-byte write below
  // covers that byte whole.
  const std::uint32_t k = BitStringValue(selection.Props0ABits) & 0x0F;
  const std::uint32_t tilesets = k << 28 | static_cast<std::uint32_t>(t[3] % 128) << 21 |
                                 static_cast<std::uint32_t>(t[2] % 128) << 14 |
                                 static_cast<std::uint32_t>(t[1] % 128) << 7 | static_cast<std::uint32_t>(t[0] % 128);
  const std::uint8_t bytes[4] = {Byte(tilesets), Byte(tilesets >> 8), Byte(tilesets >> 16), Byte(tilesets >> 24)};
  image.WriteBlock(RecordByte(map, 0x07), bytes);
  // The upper three bits are put back from the selection: 5 with animated tileset 7 gives 167.
  const std::uint32_t b = BitStringValue(selection.Props1BBits) & 0x07;
  image.WriteByte(RecordByte(map, 0x1B), Byte(b * 32 + static_cast<std::uint32_t>(values.animatedTileset % 32)));
}

void WriteSizeFields(ImageFile& image, int map, const MapPropertyValues& values) {
  if (!image.IsOpen()) return;
  const std::uint8_t view[2] = {Byte(values.view1), Byte(values.view2)};
  image.WriteBlock(RecordByte(map, 0x1E), view);
  image.WriteByte(RecordByte(map, 0x17),
                  static_cast<std::uint8_t>(CodeOf(values.width1) * 64 + CodeOf(values.height1) * 16 +
                                            CodeOf(values.width2) * 4 + CodeOf(values.height2)));
}

namespace {

// What a plan writes after its layers: Save's record or Save As's fields.
void WriteMapFields(ImageFile& image, const MapSavePlan& plan, MapPropertiesRecord* record) {
  if (plan.kind == MapSaveKind::Save) {
    MapPropertiesRecord unused{};
    // SaveMap's own record goes in here, so it supplies the kept bits and receives the rebuilt
    // bytes.
    SaveMapProperties(image, record ? *record : unused, plan.values, plan.map);
  } else {
    WriteLayerPointers(image, plan.values, plan.selection);
    WriteTileFormationFields(image, plan.map, plan.values);
    WriteTilesetFields(image, plan.map, plan.values, plan.selection);
    WriteSizeFields(image, plan.map, plan.values);
  }
}

}  // namespace

// Neither asks nor flushes; both are left to the caller.
void WriteMapPlan(ImageFile& image, const MapSavePlan& plan, MapPropertiesRecord* record) {
  for (const LayerBlock& layer : plan.layers) image.WriteBlock(layer.position, layer.block);
  WriteMapFields(image, plan, record);
}

SaveMapResult WriteMapSave(ImageFile& image, MessageBoxes& boxes, const MapSavePlan& plan,
                           MapPropertiesRecord* record) {
  SaveMapResult result;
  result.saveStatus = 1;
  if (plan.kind == MapSaveKind::SaveAs) {
    // All questions come before the first write, so a refusal here leaves the image as it was.
    if (!ConfirmGrownLayers(boxes, plan.layers)) {
      result.saveStatus = 2;
      result.outcome = CommandOutcome::Cancelled;
      return result;
    }
    WriteMapPlan(image, plan, record);
    result.outcome = FlushCommandWrites(image, boxes);
    return result;
  }
  SaveMapLayers(image, boxes, plan.layers, result.saveStatus);
  if (result.saveStatus == 2) {
    // The layers written before the Cancel stay written.
    const CommandOutcome flushed = FlushCommandWrites(image, boxes);
    // A flush that did not end in Done outranks the cancel, so its outcome is the one reported.
    result.outcome = flushed == CommandOutcome::Done ? CommandOutcome::Cancelled : flushed;
    return result;
  }
  WriteMapFields(image, plan, record);
  result.outcome = FlushCommandWrites(image, boxes);
  return result;
}

SaveMapResult SaveMap(ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& inputs, MapPropertiesRecord& record) {
  const std::optional<MapSavePlan> plan = PrepareMapSave(image, boxes, inputs, MapSaveKind::Save);
  // Without a plan nothing is written or flushed, and the record stays unchanged.
  if (!plan) return SaveMapResult{};
  return WriteMapSave(image, boxes, *plan, &record);
}

SaveMapResult SaveMapAs(ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& inputs) {
  const std::optional<MapSavePlan> plan = PrepareMapSave(image, boxes, inputs, MapSaveKind::SaveAs);
  if (!plan) return SaveMapResult{};
  return WriteMapSave(image, boxes, *plan, nullptr);
}

}  // namespace ombrivale
