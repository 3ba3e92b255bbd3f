#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/map_properties.h"
#include "objects/data/object_tables.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// The fields of a map's properties record that the tests set, packed into
// the record's bytes by PutMap.
struct MapRecordFields {
  // Size codes take two bits each, 0 to 3.
  int layer1WidthCode = 0, layer1HeightCode = 0, layer2WidthCode = 0, layer2HeightCode = 0;
  int layer3WidthCode = 0, layer3HeightCode = 0;
  // Ten bits each, 0 to 1023.
  int layoutIndex1 = 0, layoutIndex2 = 0, layoutIndex3 = 0;
  // Seven bits each, 0 to 127; nothing masks them, so tileset1 = 128 would come out as tileset2 =
  // 1.
  int tileset1 = 0, tileset2 = 0, tileset3 = 0, tileset4 = 0;
  int layer3Graphics = 0, formation1 = 0, formation2 = 0;
  std::uint8_t battleBackground = 0, battleFlags = 0;
  std::uint8_t leftShift1 = 0, leftShift2 = 0, upShift1 = 0, upShift2 = 0;
  std::uint8_t scrollIndex = 0, palette = 0, animatedTileset = 0, song = 0;
  std::uint8_t viewable1 = 0, viewable2 = 0, layerPriorities = 0;
};

inline MapPropertiesRecord PackRecord(const MapRecordFields& f) {
  // Bytes that no field covers, such as 0x00 and 0x11, stay zero.
  MapPropertiesRecord r{};
  r[0x02] = f.battleBackground;
  r[0x05] = f.battleFlags;
  const std::uint32_t t = static_cast<std::uint32_t>(f.tileset1) | (static_cast<std::uint32_t>(f.tileset2) << 7) |
                          (static_cast<std::uint32_t>(f.tileset3) << 14) |
                          (static_cast<std::uint32_t>(f.tileset4) << 21);
  r[0x07] = t & 0xFF;
  r[0x08] = (t >> 8) & 0xFF;
  r[0x09] = (t >> 16) & 0xFF;
  // A shared byte: tileset4's top four bits below, the low four of layer3Graphics above. With
  // layer3Graphics = 0x25 the 5 goes here and the 2 into the lowest bits of byte 0x0B.
  r[0x0A] = static_cast<std::uint8_t>(((t >> 24) & 0x0F) | ((f.layer3Graphics & 0x0F) << 4));
  const std::uint32_t fo = static_cast<std::uint32_t>((f.layer3Graphics >> 4) & 0x3) |
                           (static_cast<std::uint32_t>(f.formation1) << 2) |
                           (static_cast<std::uint32_t>(f.formation2) << 9);
  r[0x0B] = fo & 0xFF;
  r[0x0C] = (fo >> 8) & 0xFF;
  const std::uint32_t d = static_cast<std::uint32_t>(f.layoutIndex1) |
                          (static_cast<std::uint32_t>(f.layoutIndex2) << 10) |
                          (static_cast<std::uint32_t>(f.layoutIndex3) << 20);
  // Lowest byte first: layoutIndex2 = 1 alone gives d = 0x400, so byte 0x0E holds 4.
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(0x0D + i)] = (d >> (8 * i)) & 0xFF;
  r[0x12] = f.leftShift1;
  r[0x13] = f.leftShift2;
  r[0x14] = f.upShift1;
  r[0x15] = f.upShift2;
  r[0x16] = f.scrollIndex;
  // Codes 1, 2, 3, 0 pack to 01 10 11 00, or 0x6C.
  r[0x17] = static_cast<std::uint8_t>((f.layer1WidthCode << 6) | (f.layer1HeightCode << 4) |
                                      (f.layer2WidthCode << 2) | f.layer2HeightCode);
  r[0x18] = static_cast<std::uint8_t>((f.layer3WidthCode << 6) | (f.layer3HeightCode << 4));
  r[0x19] = f.palette;
  r[0x1B] = f.animatedTileset;
  r[0x1C] = f.song;
  r[0x1E] = f.viewable1;
  r[0x1F] = f.viewable2;
  r[0x20] = f.layerPriorities;
  return r;
}

inline void PutMapRecord(SyntheticImage& image, int map, const MapRecordFields& fields) {
  const MapPropertiesRecord record = PackRecord(fields);
  image.Put(MapPropertiesPosition(map), std::span<const std::uint8_t>(record));
}

// Points layout `index` at `offset` from the layer data block and stores the
// layer's cells there as a compressed block; returns the block's length.
inline std::size_t PutLayerLayout(SyntheticImage& image, int index, std::int32_t offset,
                                  const std::vector<std::uint8_t>& cells) {
  // The stored pointer is relative to the layer data block, so both writes must use the same
  // offset; the caller keeps blocks from overlapping.
  image.Put24(LayerPointerPosition(index), static_cast<std::uint32_t>(offset));
  return image.PutLzssBlock(kLayerDataBlock + offset, cells);
}

// Sets the table words of `kind` from `firstMap` on so that the lists of
// the maps firstMap, firstMap + 1, ... are `lengths` bytes long, the first
// one beginning at `start`.
inline void PutObjectListLengths(SyntheticImage& image, ObjectKind kind, int firstMap, std::uint16_t start,
                                 std::initializer_list<int> lengths) {
  const ObjectTable& table = ObjectTableOf(kind);
  int word = start;
  int map = firstMap;
  // One word more than there are lengths is written, since a list ends where the next begins.
  // Start 0x100 with lengths 5, 0, 10 gives 0x100, 0x105, 0x105, 0x10F; the empty list shows as
  // two equal words.
  image.PutWord(table.pointerTable + 2 * map, static_cast<std::uint16_t>(word));
  for (int length : lengths) {
    word += length;
    ++map;
    image.PutWord(table.pointerTable + 2 * map, static_cast<std::uint16_t>(word));
  }
}

// A recognisable cell value of a layer.
inline std::uint8_t CellPattern(int layer, int x, int y) {
  // The same cell differs from layer to layer, but values repeat within a layer and wrap at 256:
  // layer 1 has 78 at (3, 2) and 0 at (28, 3).
  return static_cast<std::uint8_t>(x * 7 + y * 3 + layer * 50 + 1);
}
// Stored row by row: cell (x, y) lies at y * width + x.
inline std::vector<std::uint8_t> LayerCells(int layer, int width, int height) {
  std::vector<std::uint8_t> cells;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cells.push_back(CellPattern(layer, x, y));
  return cells;
}

// Map `map` with all three layers 16 x 16, in layouts 4, 5 and 6 of their
// own (the cells of LayerCells), drawn with palette `palette`.
inline void PutSixteenSquareMap(SyntheticImage& image, int map, int palette) {
  MapRecordFields fields;
  fields.layoutIndex1 = 4;
  fields.layoutIndex2 = 5;
  fields.layoutIndex3 = 6;
  fields.palette = palette;
  PutMapRecord(image, map, fields);
  PutLayerLayout(image, 4, 0x3000, LayerCells(4, 16, 16));
  PutLayerLayout(image, 5, 0x3800, LayerCells(5, 16, 16));
  PutLayerLayout(image, 6, 0x4000, LayerCells(6, 16, 16));
}

}  // namespace ombrivale::testing
