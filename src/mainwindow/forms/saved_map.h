#pragma once

#include <string>

#include "core/map_layer.h"
#include "core/map_properties.h"
#include "core/map_saving.h"

// What the open image holds of the map shown, as the editor last loaded or
// saved it, so that the main window asks before dropping only what a Save
// would write differently.

namespace ombrivale {

// What Save writes of a map: the property fields, the record they are
// rebuilt into (its bytes that no field writes are kept from it) and the
// three layers.
struct MapContents {
  MapPropertyTexts fields;
  MapPropertiesRecord record{};
  MapLayer layer1, layer2, layer3;
};

// What Save writes of a world map: its chunks, at the data location typed.
struct WorldMapContents {
  WorldTiles tiles;
  std::string location;
};

// `present` holds something that `saved` does not: a field whose text is
// not the one loaded or saved (a field typed back to it is no change), a
// record byte, or a layer cell.
bool MapContentsDiffer(const MapContents& present, const MapContents& saved);
bool WorldMapContentsDiffer(const WorldMapContents& present, const WorldMapContents& saved);

// What the image holds once `present` was written by Save or Save As. Save
// writes all of it. Save As writes the three layers and, of the record, only
// the bytes of the sizes of layers 1 and 2, the formations, the data
// locations of layers 1 and 2, the tilesets, the animated tileset, the
// viewable size and the palette: the other fields, and the record's own
// bytes, keep in the copy what the image held before, so they stay as they
// were in `saved`.
void NoteMapAsWritten(const MapContents& present, MapSaveKind kind, MapContents& saved);

}  // namespace ombrivale
