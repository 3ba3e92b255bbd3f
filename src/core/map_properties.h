#pragma once

#include <array>
#include <cstdint>
#include <string>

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
  std::array<std::int32_t, 257> AnimTilePos{};
  bool Layer3Enabled = false;
  std::uint8_t Layer3Priority = 0;
};

}  // namespace ombrivale
