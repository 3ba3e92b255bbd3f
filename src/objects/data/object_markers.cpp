/*
 * Outlines map objects on a canvas and reloads their records just before that. RefreshMarkers
 * chooses the kinds from the box values, calls the loader for them and then each kind's drawer. A
 * drawer turns record bytes into cells, and OutlineCells turns cells into pixels by subtracting
 * the scroll origin and scaling by the cell side. The loader must fill the same lists that
 * MarkerObjects refers to, since the drawers read them straight afterwards. Drawing NPCs also
 * writes the position table, which is therefore only as fresh as the last NPC drawing.
 */
#include "objects/data/object_markers.h"

namespace ombrivale {

namespace {

constexpr std::uint8_t kNpcRowBits = 0x3F;
constexpr std::uint8_t kVerticalRun = 0x80;

// Pixels of a cell side at a zoom factor: 32 / Zoom (16 to 128). A factor
// that is none of the four is held to that range, as the view holds it.
float CellSide(float zoom) {
  // Zoom 0.5 gives 64 pixels; zoom 4 gives 8, which is raised to 16. The comparisons are negated
  // so that a NaN side, which fails every comparison, ends at 16 instead of passing through.
  const float side = 32.0f / zoom;
  return !(side >= 16.0f) ? 16.0f : !(side <= 128.0f) ? 128.0f : side;
}

// The scroll position a kind's markers follow.
struct Origin {
  int column = 0;
  int row = 0;
  float side = 32.0f;
};

Origin MapOrigin(const MarkerView& view) { return Origin{view.HScroll1, view.VScroll1, CellSide(view.Zoom)}; }

Origin WorldAwareOrigin(const MarkerView& view) {
  return view.WorldMapMode ? Origin{view.HScroll2, view.VScroll2, CellSide(view.Zoom)} : MapOrigin(view);
}

// The rectangle of cells from (left, top) up to, not including, (right,
// bottom), outlined top, bottom, right, left. Coordinates are cell
// differences times the cell side in single precision.
void OutlineCells(PixelCanvas& canvas, const Origin& origin, int left, int top, int right, int bottom,
                  ToolkitColour colour) {
  // The subtraction is done in whole numbers and may go negative for cells left of or above the
  // view. Column 10 at scroll 8 and side 32 gives x0 = 64 and x1 = 96, so the right line lies
  // where the next cell begins.
  const float x0 = static_cast<float>(left - origin.column) * origin.side;
  const float x1 = static_cast<float>(right - origin.column) * origin.side;
  const float y0 = static_cast<float>(top - origin.row) * origin.side;
  const float y1 = static_cast<float>(bottom - origin.row) * origin.side;
  canvas.DrawLine(x1, y0, x0, y0, colour);
  canvas.DrawLine(x1, y1, x0, y1, colour);
  canvas.DrawLine(x1, y0, x1, y1, colour);
  canvas.DrawLine(x0, y0, x0, y1, colour);
}

// One-cell outlines of the records whose column and row are bytes 0 and 1.
void DrawCellMarkers(PixelCanvas& canvas, const ObjectList& list, const Origin& origin, ToolkitColour colour) {
  for (int i = 0; i < list.count; ++i) {
    const auto& record = list.records[static_cast<std::size_t>(i)];
    // The bytes are promoted to int before 1 is added, so column 255 ends at 256 instead of
    // wrapping to 0.
    OutlineCells(canvas, origin, record[0], record[1], record[0] + 1, record[1] + 1, colour);
  }
}

}  // namespace

void DrawNpcMarkers(PixelCanvas& picture1, const ObjectList& npcs, NpcPositionTable& positions,
                    const MarkerView& view) {
  const Origin origin = MapOrigin(view);
  for (int i = 0; i < npcs.count; ++i) {
    const auto& record = npcs.records[static_cast<std::size_t>(i)];
    const std::uint8_t x = record[4];
    // Bits 6-7 of byte 5 hold the speed and must be masked off: 0xC5 is row 5.
    const std::uint8_t y = record[5] & kNpcRowBits;
    // Stored even when the outline falls outside the view. Entries from the count on keep the
    // cells of earlier maps, so readers must stop at the count.
    positions[static_cast<std::size_t>(i)] = {x, y};
    OutlineCells(picture1, origin, x, y, x + 1, y + 1, kNpcMarkerColour);
  }
}

void DrawChestMarkers(PixelCanvas& picture1, const ObjectList& chests, const MarkerView& view) {
  DrawCellMarkers(picture1, chests, MapOrigin(view), kChestMarkerColour);
}

void DrawEventTriggerMarkers(PixelCanvas& picture1, const ObjectList& eventTriggers, const MarkerView& view) {
  DrawCellMarkers(picture1, eventTriggers, WorldAwareOrigin(view), kEventTriggerMarkerColour);
}

void DrawShortEntranceMarkers(PixelCanvas& picture1, const ObjectList& shortEntrances, const MarkerView& view) {
  DrawCellMarkers(picture1, shortEntrances, WorldAwareOrigin(view), kEntranceMarkerColour);
}

void DrawLongEntranceMarkers(PixelCanvas& picture1, const ObjectList& longEntrances, const MarkerView& view) {
  const Origin origin = MapOrigin(view);
  for (int i = 0; i < longEntrances.count; ++i) {
    const CellSpan cells = LongEntranceCells(longEntrances.records[static_cast<std::size_t>(i)]);
    OutlineCells(picture1, origin, cells.left, cells.top, cells.right, cells.bottom, kEntranceMarkerColour);
  }
}

CellSpan LongEntranceCells(const ObjectRecord& record) {
  const int x = record[0], y = record[1], run = record[2];
  // A horizontal run counts the cells after the first: x = 10 with run 3 covers columns 10 to 13,
  // so right is 14.
  if (run < kVerticalRun) return {x, y, x + run + 1, y + 1};
  // A vertical run counts all its cells, hence no + 1: 0x83 covers rows y to y + 2. At 0x80 bottom
  // equals top, so Contains is false for every cell.
  return {x, y, x + 1, y + (run - kVerticalRun)};
}

void RefreshMarkers(PixelCanvas& picture1, const MarkerObjects& objects, const MarkerBoxes& boxes,
                    const MarkerView& view, int selectedMap, const ObjectRecordLoader& load, MarkerReload reload) {
  if (selectedMap < 0) return;
  const auto reloadKind = [&](ObjectKind kind) {
    // Calling an empty std::function would throw, hence the test.
    if (load) load(kind, selectedMap);
  };
  const bool npcs = boxes.Check1 == 1, chests = boxes.Check2 == 1;
  const bool events = boxes.Check3 == 1, entrances = boxes.Check4 == 1;

  // This branch returns before `reload` is looked at, so over a world map only ticked kinds are
  // reloaded, even with AllKinds.
  if (view.WorldMapMode) {
    if (entrances) {
      reloadKind(ObjectKind::ShortEntrance);
      DrawShortEntranceMarkers(picture1, objects.ShortEntranceRecords, view);
    }
    if (events) {
      reloadKind(ObjectKind::EventTrigger);
      DrawEventTriggerMarkers(picture1, objects.EventTriggerRecords, view);
    }
    return;
  }

  const bool all = reload == MarkerReload::AllKinds;
  if (all) {
    // All lists are filled before the first outline is drawn; reloadTicked then does nothing, so
    // no kind is loaded twice in one refresh.
    for (ObjectKind kind : {ObjectKind::Npc, ObjectKind::LongEntrance, ObjectKind::ShortEntrance, ObjectKind::Chest,
                            ObjectKind::EventTrigger}) {
      reloadKind(kind);
    }
  }
  // Otherwise each ticked kind is reloaded just before it is outlined.
  const auto reloadTicked = [&](ObjectKind kind) {
    if (!all) reloadKind(kind);
  };
  if (npcs) {
    reloadTicked(ObjectKind::Npc);
    DrawNpcMarkers(picture1, objects.NpcRecords, objects.NpcPositions, view);
  }
  if (entrances) {
    reloadTicked(ObjectKind::LongEntrance);
    DrawLongEntranceMarkers(picture1, objects.LongEntranceRecords, view);
    reloadTicked(ObjectKind::ShortEntrance);
    DrawShortEntranceMarkers(picture1, objects.ShortEntranceRecords, view);
  }
  if (chests) {
    reloadTicked(ObjectKind::Chest);
    DrawChestMarkers(picture1, objects.ChestRecords, view);
  }
  if (events) {
    reloadTicked(ObjectKind::EventTrigger);
    DrawEventTriggerMarkers(picture1, objects.EventTriggerRecords, view);
  }
}

}  // namespace ombrivale
