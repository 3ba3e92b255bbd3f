#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/tile_formats.h"
#include "objects/data/object_kinds.h"
#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// Marker colours, toolkit colours 0x00BBGGRR, the same as the overlay boxes.
constexpr ToolkitColour kNpcMarkerColour = 0x0000FF;           // red
constexpr ToolkitColour kChestMarkerColour = 0x00FFFF;         // yellow
constexpr ToolkitColour kEventTriggerMarkerColour = 0xFF0000;  // blue
constexpr ToolkitColour kEntranceMarkerColour = 0x00FF00;      // green, short and long

// The map cell at which each NPC's marker was last drawn: [i][0] its column,
// [i][1] its row. The objects tool finds the NPC under the cursor here.
using NpcPositionTable = std::array<std::array<std::uint8_t, 2>, 256>;

// Where the markers are placed: the zoom factor and the scroll bars. NPCs,
// chests and long entrances follow the map scroll bars; short entrances and
// event triggers follow the world-map scroll bars while a world map is shown.
struct MarkerView {
  float Zoom = 1.0f;
  int HScroll1 = 0, VScroll1 = 0;
  int HScroll2 = 0, VScroll2 = 0;
  bool WorldMapMode = false;
};

// The drawers outline the cell of each record 0 .. count - 1 in the kind's
// colour: with s = 32 / Zoom pixels a cell and the view scrolled to column H
// and row V, cell (X, Y) spans from ((X - H) s, (Y - V) s) to
// ((X - H + 1) s, (Y - V + 1) s), drawn as four lines in the order top,
// bottom, right, left. Outlines partly or wholly outside the view are
// clipped by it. A count of 0 draws nothing.

// NPCs at column byte 4 and row byte 5 bits 0-5; each NPC's cell is kept in
// `positions` as its marker is drawn.
void DrawNpcMarkers(PixelCanvas& picture1, const ObjectList& npcs, NpcPositionTable& positions,
                    const MarkerView& view);
// Chests at column byte 0, row byte 1.
void DrawChestMarkers(PixelCanvas& picture1, const ObjectList& chests, const MarkerView& view);
// Event triggers and short entrances at column byte 0, row byte 1.
void DrawEventTriggerMarkers(PixelCanvas& picture1, const ObjectList& eventTriggers, const MarkerView& view);
void DrawShortEntranceMarkers(PixelCanvas& picture1, const ObjectList& shortEntrances, const MarkerView& view);
// Long entrances, outlined over the cells of their run (LongEntranceCells);
// a run of no cells shows as a single line along the top of its first cell.
void DrawLongEntranceMarkers(PixelCanvas& picture1, const ObjectList& longEntrances, const MarkerView& view);

// The cells from column `left` and row `top` up to, not including, column
// `right` and row `bottom`; whole numbers, not bytes.
struct CellSpan {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int column, int row) const { return left <= column && column < right && top <= row && row < bottom; }
};
// The cells a long entrance covers, which its marker outlines: at column X =
// byte 0 and row Y = byte 1, with its run w = byte 2 below 0x80 the w + 1
// cells along row Y from column X; from 0x80 on the w - 0x80 cells down
// column X from row Y (0x80: none).
CellSpan LongEntranceCells(const ObjectRecord& record);

// The overlay boxes: a kind is drawn when its box has the value 1.
struct MarkerBoxes {
  int Check1 = 0;  // "NPC's"
  int Check2 = 0;  // "Treasure"
  int Check3 = 0;  // "Events"
  int Check4 = 0;  // "Entrance", short and long
};

// The main window's record lists and NPC positions that the refresh reads and
// writes; the loader fills the lists.
struct MarkerObjects {
  const ObjectList& NpcRecords;
  const ObjectList& ChestRecords;
  const ObjectList& EventTriggerRecords;
  const ObjectList& ShortEntranceRecords;
  const ObjectList& LongEntranceRecords;
  NpcPositionTable& NpcPositions;
};

// Reloads the records of one kind of the map with list index `map` from the
// image into the list that MarkerObjects names for it.
using ObjectRecordLoader = std::function<void(ObjectKind kind, int map)>;

// Which kinds a refresh reloads: those whose box is ticked (every redraw of
// the view), or all five (the build commands, which hand every kind's
// records to the "Object Info" window whatever is ticked).
enum class MarkerReload { TickedKinds, AllKinds };

// The marker refresh that ends every full redraw of the view. On a map, for
// each ticked kind in the order NPCs, long entrances, short entrances,
// chests, event triggers: its records are reloaded and outlined, so that
// later kinds lie on top. Over a world map only short entrances and event
// triggers, in that order, placed by the world-map scroll bars. Nothing is
// read or drawn while no map is selected in the list (selectedMap below 0).
// The window calls this only while an image is open. An empty loader
// outlines the lists as they stand.
void RefreshMarkers(PixelCanvas& picture1, const MarkerObjects& objects, const MarkerBoxes& boxes,
                    const MarkerView& view, int selectedMap, const ObjectRecordLoader& load,
                    MarkerReload reload = MarkerReload::TickedKinds);

}  // namespace ombrivale
