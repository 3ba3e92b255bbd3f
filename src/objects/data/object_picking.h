#pragma once

#include <cstdint>
#include <vector>

#include "objects/data/object_kinds.h"
#include "objects/data/object_markers.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

// One object found under the cursor: its kind (which is also the number of
// its "Object Info" tab) and its index within the kind.
struct ObjectHit {
  ObjectKind kind;
  int index;
  bool operator==(const ObjectHit&) const = default;
};

// The objects tool's search of the cell (pickCol, pickRow) of the map view,
// both bytes as the view computes them. Only kinds whose overlay box has the
// value 1 and whose count is above 0 are searched, each over its records 0 to
// count - 1.
//
// On a map: NPCs at the cells their markers were last drawn at (`npcPositions`,
// not the records), then chests, event triggers, short entrances (box
// "Entrance") and long entrances (box "Entrance" too), each over the cells
// its marker outlines (LongEntranceCells), so a run of 0x80 covers nothing.
//
// On a world map only short entrances, then event triggers.
//
// Every hit is listed in the order found; the caller requests each in turn,
// so that the last one stays shown.
std::vector<ObjectHit> FindObjectsAt(const MapObjects& objects, const NpcPositionTable& npcPositions,
                                     const MarkerBoxes& boxes, bool worldMapMode, std::uint8_t pickCol,
                                     std::uint8_t pickRow);

}  // namespace ombrivale
