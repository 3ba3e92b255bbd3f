#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "objects/data/object_kinds.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

// The overlay boxes (object_markers.h) and the cells at which the NPC
// markers were last drawn, [i][0] the column and [i][1] the row of NPC i.
struct MarkerBoxes;
using NpcPositionTable = std::array<std::array<std::uint8_t, 2>, 256>;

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
// "Entrance") and long entrances (box "Entrance" too). A long entrance with
// run byte w below 0x80 covers columns X to X + w of row Y; from 0x80 on it
// covers rows Y to Y + (w - 0x80) - 1 of column X, so a run of 0x80 covers
// nothing. These sums are whole numbers, not bytes.
//
// On a world map only short entrances, then event triggers.
//
// Every hit is listed in the order found; the caller requests each in turn,
// so that the last one stays shown.
std::vector<ObjectHit> FindObjectsAt(const MapObjects& objects, const NpcPositionTable& npcPositions,
                                     const MarkerBoxes& boxes, bool worldMapMode, std::uint8_t pickCol,
                                     std::uint8_t pickRow);

}  // namespace ombrivale
