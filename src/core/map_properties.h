#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/animated_tiles.h"
#include "core/image_file.h"

namespace ombrivale {

constexpr int kMapCount = 414;
constexpr ImagePosition kMapPropertiesTable = 0x2D9100;
constexpr int kMapPropertiesRecordSize = 33;
constexpr ImagePosition kMonsterSetTable = 0xF5800;
constexpr ImagePosition kLayerPointerTable = 0x19CF90;
constexpr ImagePosition kLayerDataBlock = 0x19D3B0;
constexpr ImagePosition kGfxSetPointerTable = 0x1FDC00;
constexpr ImagePosition kGfxSetData = 0x1FDD00;
constexpr ImagePosition kTileFormationPointerTable = 0x1FBC00;
constexpr ImagePosition kTileFormationData = 0x1E0200;
constexpr ImagePosition kLayerPriorityTable = 0x10000;

// The layer-3 data location text (Text25) of a map without layer-3 data of
// its own. Only this exact text counts: the same number in lower case or
// with leading zeros does not.
inline constexpr const char* kNoLayer3Location = "19D3B0";

// The 33-byte MapPropertiesRecord of one map.
using MapPropertiesRecord = std::array<std::uint8_t, kMapPropertiesRecordSize>;

constexpr ImagePosition MapPropertiesPosition(int map) {
  return kMapPropertiesTable + kMapPropertiesRecordSize * map;
}

// The texts of the main window's property controls, one member per control,
// named after it. This is the working copy of the record: the window copies
// these texts into its fields and reads them back for a build or a save.
struct MapPropertyTexts {
  // "Map Width" / "Map Height" of Layer1, Layer2, Layer 3 (decimal sizes).
  std::string Text2, Text1, Text21;
  std::string Text5, Text3, Text22;
  // "Tile Formations": layer 1, layer 2, layer-3 graphics index (decimal).
  std::string Text6, Text7, Text23;
  // "Map Data Location" of the three layers (hex ImagePosition).
  std::string Text14, Text12, Text25;
  // "Left Shift" and "Upward Shift" of layers 1 and 2 (hex).
  std::string Text39, Text40, Text42, Text43;
  // "Tilesets" 1-4 (decimal).
  std::string Text8, Text9, Text10, Text11;
  // "Animated Tileset", "Viewable Map Size" x2, "Palette", "Scoll Index",
  // "Layer Priorities", "Song" (decimal).
  std::string Text18, Text16, Text17, Text13, Text45, Text37, Text44;
  // "Battle BG" and "Monster Set" (hex).
  std::string Text46, Text41;
  // "Enable Battles": 1 ticked, 0 clear.
  int Check8 = 0;
};

// The record-derived fields that map selection sets for later commands.
struct MapSelectionFields {
  std::int32_t Layer1LayoutPos = 0, Layer2LayoutPos = 0, Layer3LayoutPos = 0;
  std::int32_t Layer1DataIndex = 0, Layer2DataIndex = 0;
  std::string Props0ABits;  // byte 0x0A bits 7..4, e.g. "1111"
  std::string Props1BBits;  // byte 0x1B bits 7..5
  AnimTilePositions AnimTilePos{};
  bool Layer3Enabled = false;
  std::uint8_t Layer3Priority = 0;
};

// Record fields that cross byte boundaries, read little-endian:
// T = bytes 0x07-0x0A, G = bytes 0x0A-0x0B, F = bytes 0x0B-0x0C, D = bytes 0x0D-0x10.
std::uint32_t RecordT(const MapPropertiesRecord& record);
std::uint32_t RecordG(const MapPropertiesRecord& record);
std::uint32_t RecordF(const MapPropertiesRecord& record);
std::uint32_t RecordD(const MapPropertiesRecord& record);

// The 10-bit layout index of layer 1, 2 or 3 (D bits 0-9, 10-19, 20-29).
int LayoutIndex(const MapPropertiesRecord& record, int layer);
// Position of the LayerPointerTable entry of a layout index.
constexpr ImagePosition LayerPointerPosition(int layoutIndex) { return kLayerPointerTable + 3 * layoutIndex; }
// The data location text of an entry value: entry + 0x19D3B0 in hex.
std::string DataLocationText(std::int32_t entry);

// A size code k (0-3) as the number of tiles 16 x 2^k ("16" ... "128").
std::string SizeText(int code);

// Drawing position of layer 3 from a LayerPriorityTable entry byte: 1 when
// bit 2 is set, 2 when bits 1 and 0 are equal, 0 otherwise.
std::uint8_t Layer3PriorityOfEntry(std::uint8_t entry);
// The entry byte read for the layer priorities p: 0x10002 + (3p mod 256).
constexpr ImagePosition LayerPriorityEntryPosition(std::uint8_t layerPriorities) {
  return kLayerPriorityTable + 2 + (3 * layerPriorities) % 256;
}

// Map selection: decodes the record of `mapNumber` (0-413) from the image into
// the selection fields (layout positions and indices, kept bits, the whole
// animated-tile position table, the layer-3 flag and priority) and sets the six
// size texts Text2, Text5, Text1, Text3, Text21, Text22. Nothing else of
// `texts` changes.
void ReadMapProperties(const ImageFile& image, int mapNumber, MapSelectionFields& fields, MapPropertyTexts& texts);

// Shows `record` in every property text and Check8, the monster set of
// `selectedMap` (the map chosen in the list) in Text41 and the three data
// locations from the image's current LayerPointerTable entries. With
// `reload` the record is first read from the image for `selectedMap` (map
// selection); without it the record is shown as it stands (Paste).
void ShowMapProperties(const ImageFile& image, int selectedMap, MapPropertiesRecord& record, bool reload,
                       MapPropertyTexts& texts);

// The two uses of ShowMapProperties under their own names.
inline void ReloadAndShowMapProperties(const ImageFile& image, int selectedMap, MapPropertiesRecord& record,
                                       MapPropertyTexts& texts) {
  ShowMapProperties(image, selectedMap, record, true, texts);
}
inline void ShowPastedMapProperties(const ImageFile& image, int selectedMap, MapPropertiesRecord& record,
                                    MapPropertyTexts& texts) {
  ShowMapProperties(image, selectedMap, record, false, texts);
}

}  // namespace ombrivale
