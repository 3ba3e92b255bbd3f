#include "mainwindow/forms/saved_map.h"

#include <algorithm>
#include <iterator>

namespace ombrivale {

namespace {

using FieldText = std::string MapPropertyTexts::*;

// Every text field of the property grid.
constexpr FieldText kAllFields[] = {
    &MapPropertyTexts::Text2,  &MapPropertyTexts::Text1,  &MapPropertyTexts::Text21, &MapPropertyTexts::Text5,
    &MapPropertyTexts::Text3,  &MapPropertyTexts::Text22, &MapPropertyTexts::Text6,  &MapPropertyTexts::Text7,
    &MapPropertyTexts::Text23, &MapPropertyTexts::Text14, &MapPropertyTexts::Text12, &MapPropertyTexts::Text25,
    &MapPropertyTexts::Text39, &MapPropertyTexts::Text40, &MapPropertyTexts::Text42, &MapPropertyTexts::Text43,
    &MapPropertyTexts::Text8,  &MapPropertyTexts::Text9,  &MapPropertyTexts::Text10, &MapPropertyTexts::Text11,
    &MapPropertyTexts::Text18, &MapPropertyTexts::Text16, &MapPropertyTexts::Text17, &MapPropertyTexts::Text13,
    &MapPropertyTexts::Text45, &MapPropertyTexts::Text37, &MapPropertyTexts::Text44, &MapPropertyTexts::Text46,
    &MapPropertyTexts::Text41,
};

// The fields whose values Save As writes whole: layer 1 and 2 sizes (byte
// 0x17), formations (0x0B-0x0C), the layer 1 and 2 pointer entries, tilesets
// (0x07-0x0A), animated tileset (0x1B), viewable size (0x1E-0x1F) and palette
// (0x19). The layer-3 graphics index is only partly in bytes 0x0A-0x0B, whose
// other bits Save As takes from the record as loaded.
constexpr FieldText kFieldsSaveAsWrites[] = {
    &MapPropertyTexts::Text2,  &MapPropertyTexts::Text5,  &MapPropertyTexts::Text1,  &MapPropertyTexts::Text3,
    &MapPropertyTexts::Text6,  &MapPropertyTexts::Text7,  &MapPropertyTexts::Text14, &MapPropertyTexts::Text12,
    &MapPropertyTexts::Text8,  &MapPropertyTexts::Text9,  &MapPropertyTexts::Text10, &MapPropertyTexts::Text11,
    &MapPropertyTexts::Text18, &MapPropertyTexts::Text16, &MapPropertyTexts::Text17, &MapPropertyTexts::Text13,
};

bool FieldsDiffer(const MapPropertyTexts& a, const MapPropertyTexts& b) {
  return a.Check8 != b.Check8 ||
         std::any_of(std::begin(kAllFields), std::end(kAllFields), [&](FieldText f) { return a.*f != b.*f; });
}

}  // namespace

bool MapContentsDiffer(const MapContents& present, const MapContents& saved) {
  return FieldsDiffer(present.fields, saved.fields) || present.record != saved.record ||
         present.layer1.cells != saved.layer1.cells || present.layer2.cells != saved.layer2.cells ||
         present.layer3.cells != saved.layer3.cells;
}

bool WorldMapContentsDiffer(const WorldMapContents& present, const WorldMapContents& saved) {
  return present.location != saved.location || present.tiles.cells != saved.tiles.cells;
}

void NoteMapAsWritten(const MapContents& present, MapSaveKind kind, MapContents& saved) {
  if (kind == MapSaveKind::Save) {
    saved = present;
    return;
  }
  saved.layer1 = present.layer1;
  saved.layer2 = present.layer2;
  saved.layer3 = present.layer3;
  for (FieldText f : kFieldsSaveAsWrites) saved.fields.*f = present.fields.*f;
}

}  // namespace ombrivale
