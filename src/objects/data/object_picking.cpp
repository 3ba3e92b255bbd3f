/*
 * Finds the objects on one map cell by running a search per kind over the loaded records. Each
 * search appends its hits to one shared vector, so the order of the Search calls is the order of
 * the result.
 */
#include "objects/data/object_picking.h"

namespace ombrivale {

namespace {

// A kind's search: whether record i covers the cell.
template <class Covers>
void Search(const ObjectList& list, ObjectKind kind, bool ticked, Covers covers, std::vector<ObjectHit>& hits) {
  if (!ticked) return;
  for (int i = 0; i < list.count; ++i)
    if (covers(list.records[static_cast<std::size_t>(i)], i)) hits.push_back({kind, i});
}

}  // namespace

std::vector<ObjectHit> FindObjectsAt(const MapObjects& objects, const NpcPositionTable& npcPositions,
                                     const MarkerBoxes& boxes, bool worldMapMode, std::uint8_t pickCol,
                                     std::uint8_t pickRow) {
  std::vector<ObjectHit> hits;
  const auto atCell = [&](const ObjectRecord& r, int) { return r[1] == pickRow && r[0] == pickCol; };

  if (worldMapMode) {
    Search(objects.ShortEntranceRecords, ObjectKind::ShortEntrance, boxes.Check4 == 1, atCell, hits);
    Search(objects.EventTriggerRecords, ObjectKind::EventTrigger, boxes.Check3 == 1, atCell, hits);
    return hits;
  }

  // Uses only the index, as the cell comes from the table that DrawNpcMarkers fills. NPCs loaded
  // but not yet drawn are still matched at the cells stored before.
  const auto npcAtCell = [&](const ObjectRecord&, int i) {
    const auto& position = npcPositions[static_cast<std::size_t>(i)];
    return position[1] == pickRow && position[0] == pickCol;
  };
  // The span is compared in whole numbers, so a run past column 255 does not wrap: x = 250 with
  // run 10 has right = 261 and still covers column 255.
  const auto longEntranceCovers = [&](const ObjectRecord& r, int) {
    return LongEntranceCells(r).Contains(pickCol, pickRow);
  };
  Search(objects.NpcRecords, ObjectKind::Npc, boxes.Check1 == 1, npcAtCell, hits);
  Search(objects.ChestRecords, ObjectKind::Chest, boxes.Check2 == 1, atCell, hits);
  Search(objects.EventTriggerRecords, ObjectKind::EventTrigger, boxes.Check3 == 1, atCell, hits);
  Search(objects.ShortEntranceRecords, ObjectKind::ShortEntrance, boxes.Check4 == 1, atCell, hits);
  Search(objects.LongEntranceRecords, ObjectKind::LongEntrance, boxes.Check4 == 1, longEntranceCovers, hits);
  return hits;
}

}  // namespace ombrivale
