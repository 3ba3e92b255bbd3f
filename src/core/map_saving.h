#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/map_layer.h"
#include "core/map_properties.h"
#include "core/message_boxes.h"

namespace ombrivale {

// A map whose Text25 is kNoLayer3Location (core/map_properties.h) has its
// layer 3 saved as 16 x 16 at 0x19D3B0 whatever its size fields hold.

// Highest data location whose offset from 0x19D3B0 fits a pointer entry.
constexpr std::int64_t kLastLayerLocation = std::int64_t{kLayerDataBlock} + 0xFFFFFF;

// The size code of a layer size in tiles (16, 32, 64 and, for widths, 128
// give 0 to 3), or -1 for any other size.
int MapSizeCode(std::int32_t size, bool width);

// Size codes. A valid size is replaced by its code (0 for 16, 1 for 32, 2 for
// 64, 3 for 128 tiles; heights stop at 64) and true is returned; otherwise the
// message "The map width must be either 16, 32, 64, or 128" (or the height
// one) titled "Error" is shown and the size is left as it was.
bool EncodeMapWidth(std::int32_t& size, MessageBoxes& boxes);
bool EncodeMapHeight(std::int32_t& size, MessageBoxes& boxes);

// The property fields as checked numbers. Sizes are in tiles, data
// locations are ImagePositions.
struct MapPropertyValues {
  std::int32_t width1 = 16, width2 = 16, width3 = 16;     // Text2, Text1, Text21
  std::int32_t height1 = 16, height2 = 16, height3 = 16;  // Text5, Text3, Text22
  std::int32_t formation1 = 0, formation2 = 0;            // Text6, Text7
  std::int32_t layer3Gfx = 0;                             // Text23
  std::int32_t location1 = kLayerDataBlock, location2 = kLayerDataBlock,
               location3 = kLayerDataBlock;                                  // Text14, Text12, Text25
  std::int32_t leftShift1 = 0, leftShift2 = 0, upShift1 = 0, upShift2 = 0;   // Text39, Text40, Text42, Text43
  std::array<std::int32_t, 4> tilesets{};                                    // Text8-Text11
  std::int32_t animatedTileset = 0;                                          // Text18
  std::int32_t view1 = 0, view2 = 0;                                         // Text16, Text17
  std::int32_t song = 0, palette = 0, layerPriorities = 0, scrollIndex = 0;  // Text44, Text13, Text37, Text45
  bool battlesEnabled = false;                                               // Check8
  std::int32_t battleBackground = 0, monsterSet = 0;                         // Text46, Text41
};

// One layer's compressed block and where it goes.
struct LayerBlock {
  int layer = 1;                    // 1, 2 or 3, as the message names it
  ImagePosition position = 0;       // its data location
  std::vector<std::uint8_t> block;  // length word included
  std::int32_t loadedLength = 0;    // the length word found when the map was selected
};

// The W x H cells of a layer row by row: byte y W + x = cell (x, y).
std::vector<std::uint8_t> LayerSource(const MapLayer& layer, int width, int height);

// "Layer 3 is 1 bytes larger than the original map. ..." (OK/Cancel, no title).
std::string OversizeLayerPrompt(int layer, std::int64_t excess);

// Writes the blocks in the order given (layers 1, 3, 2). A block longer than
// its loaded length asks first; Cancel sets `saveStatus` to 2 and writes
// neither that block nor the ones after it.
void SaveMapLayers(ImageFile& image, MessageBoxes& boxes, std::span<const LayerBlock> blocks, std::uint8_t& saveStatus);

// The questions of SaveMapLayers without the writes: asks, in the order
// given, about every block longer than its loaded length. False at the first
// Cancel; the questions after it are not asked.
bool ConfirmGrownLayers(MessageBoxes& boxes, std::span<const LayerBlock> blocks);

// Save's record: `record` rebuilt from the values, the bytes no field writes
// kept. Pure; SaveMapProperties writes what it returns.
MapPropertiesRecord BuildMapPropertiesRecord(const MapPropertiesRecord& record, const MapPropertyValues& values);

// Save: rebuilds `record`, points the three LayerPointerTable entries of its
// layout indices at the data locations, writes the monster set of `map` and
// then the 33 record bytes.
void SaveMapProperties(ImageFile& image, MapPropertiesRecord& record, const MapPropertyValues& values, int map);

// Save As writers, straight into the record of `map` in the image.
// LayerPointerTable entries of layers 2 and 1 (not layer 3).
void WriteLayerPointers(ImageFile& image, const MapPropertyValues& values, const MapSelectionFields& selection);
// Bytes 0x0B, 0x0C (formations, layer-3 graphics bits 4-5) and 0x19 (palette).
void WriteTileFormationFields(ImageFile& image, int map, const MapPropertyValues& values);
// Bytes 0x07-0x0A (tilesets, with byte 0x0A bits 4-7 as read at map
// selection) and 0x1B (animated tileset, with its bits 5-7 as read).
void WriteTilesetFields(ImageFile& image, int map, const MapPropertyValues& values,
                        const MapSelectionFields& selection);
// Bytes 0x1E, 0x1F (viewable size) and 0x17 (layer-1 and layer-2 sizes).
void WriteSizeFields(ImageFile& image, int map, const MapPropertyValues& values);

enum class MapSaveKind { Save, SaveAs };

// What Save and Save As take from the main window.
struct SaveMapInputs {
  int mapNumber = -1;  // the loaded map, the one selected in the list (0-413)
  MapPropertyTexts texts;
  const MapLayer* layer1 = nullptr;
  const MapLayer* layer2 = nullptr;
  const MapLayer* layer3 = nullptr;
  // The length words found when the map was selected (LayerDataWord1-3).
  std::int32_t layerDataWord1 = 0, layerDataWord2 = 0, layerDataWord3 = 0;
  // Layer1DataIndex, Layer2DataIndex, Props0ABits and Props1BBits are read.
  MapSelectionFields selection;
  // Text21, Text22 and Text25 as map selection showed them: Save As writes
  // neither byte 0x18 nor layer 3's pointer, so it keeps them.
  std::string loadedText21, loadedText22, loadedText25;
};

// Checked inputs, ready to write.
struct MapSavePlan {
  MapSaveKind kind = MapSaveKind::Save;
  int map = 0;
  MapPropertyValues values;
  MapSelectionFields selection;
  std::vector<LayerBlock> layers;  // in writing order: layers 1, 3, 2
};

// Checks every input the save will use, before anything is written: the six
// sizes, the decimal fields written as bytes, the hex fields, the data
// locations and that each block ends inside the image file (Save As also
// that layer 3's sizes and location are those it was loaded with). On a
// failure the messages are shown and there is no plan. Reads only, so Save
// As can check the open image before it makes the copy.
std::optional<MapSavePlan> PrepareMapSave(const ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& inputs,
                                          MapSaveKind kind);

struct SaveMapResult {
  CommandOutcome outcome = CommandOutcome::Refused;
  // 1 while the layers are written, 2 when the user cancelled; 0 when the
  // save was refused before it began.
  std::uint8_t saveStatus = 0;
  bool Saved() const { return outcome == CommandOutcome::Done; }
};

// Writes a plan: the layers with their questions, then Save's record (into
// `record`, which Save needs) or Save As's four writers; then flushes. Save
// asks layer by layer, so a Cancel keeps the layers written before it; Save
// As asks every question before it writes anything.
SaveMapResult WriteMapSave(ImageFile& image, MessageBoxes& boxes, const MapSavePlan& plan, MapPropertiesRecord* record);

// Lays all that a plan writes into the image, asking nothing and flushing
// nothing: the layers, then Save's record (into `record`) or Save As's four
// writers. For a save whose questions were asked before (ConfirmGrownLayers).
void WriteMapPlan(ImageFile& image, const MapSavePlan& plan, MapPropertiesRecord* record);

// "Save" of a map: `record` is the main window's MapProps, rebuilt on success.
SaveMapResult SaveMap(ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& inputs, MapPropertiesRecord& record);
// Save As's writers, on the copy that is now the open image.
SaveMapResult SaveMapAs(ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& inputs);

}  // namespace ombrivale
