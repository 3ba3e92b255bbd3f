#include "objects/data/object_picking.h"

#include <gtest/gtest.h>

#include "objects/data/object_markers.h"

namespace ombrivale {
namespace {

// A few objects placed by hand, with every overlay box ticked.
class ObjectPicking : public ::testing::Test {
 protected:
  static void Add(ObjectList& list, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), list.records[list.count].begin());
    ++list.count;
  }
  void AddNpcAt(std::uint8_t x, std::uint8_t y) {
    positions[objects.NpcRecords.count] = {x, y};
    Add(objects.NpcRecords, {0, 0, 0, 0, x, y, 0, 0, 0});
  }
  std::vector<ObjectHit> At(int col, int row, bool world = false) const {
    return FindObjectsAt(objects, positions, boxes, world, static_cast<std::uint8_t>(col),
                         static_cast<std::uint8_t>(row));
  }

  MapObjects objects;
  NpcPositionTable positions{};
  MarkerBoxes boxes{1, 1, 1, 1};
};

TEST_F(ObjectPicking, EveryHitOnTheCellComesInTheSearchOrder) {
  AddNpcAt(3, 4);
  Add(objects.ChestRecords, {9, 9, 0, 0, 0});
  Add(objects.ChestRecords, {3, 4, 0, 0, 0});
  Add(objects.EventTriggerRecords, {3, 4, 0, 0, 0});
  Add(objects.ShortEntranceRecords, {3, 4, 0, 0, 0, 0});
  Add(objects.LongEntranceRecords, {2, 4, 1, 0, 0, 0, 0});
  const std::vector<ObjectHit> expected = {{ObjectKind::Npc, 0},
                                           {ObjectKind::Chest, 1},
                                           {ObjectKind::EventTrigger, 0},
                                           {ObjectKind::ShortEntrance, 0},
                                           {ObjectKind::LongEntrance, 0}};
  EXPECT_EQ(At(3, 4), expected);
  EXPECT_TRUE(At(3, 5).empty());
  EXPECT_TRUE(At(4, 3).empty()) << "column and row are not interchangeable";
}

TEST_F(ObjectPicking, NpcsAreFoundWhereTheirMarkersWereDrawn) {
  AddNpcAt(3, 4);
  // The record says otherwise: the positions of the last drawing count.
  objects.NpcRecords.records[0][4] = 20;
  EXPECT_EQ(At(3, 4), (std::vector<ObjectHit>{{ObjectKind::Npc, 0}}));
  EXPECT_TRUE(At(20, 4).empty());
}

TEST_F(ObjectPicking, OnAWorldMapOnlyEntrancesThenTriggers) {
  AddNpcAt(7, 7);
  Add(objects.ChestRecords, {7, 7, 0, 0, 0});
  Add(objects.EventTriggerRecords, {7, 7, 0, 0, 0});
  Add(objects.ShortEntranceRecords, {7, 7, 0, 0, 0, 0});
  Add(objects.LongEntranceRecords, {7, 7, 0, 0, 0, 0, 0});
  EXPECT_EQ(At(7, 7, true), (std::vector<ObjectHit>{{ObjectKind::ShortEntrance, 0}, {ObjectKind::EventTrigger, 0}}));
  // On a map the same pair ends with the entrance (and the long one).
  const std::vector<ObjectHit> onMap = At(7, 7);
  ASSERT_EQ(onMap.size(), 5u);
  EXPECT_EQ(onMap[3], (ObjectHit{ObjectKind::ShortEntrance, 0}));
}

TEST_F(ObjectPicking, LongEntrancesCoverTheCellsOfTheirMarkers) {
  Add(objects.LongEntranceRecords, {10, 5, 3, 0, 0, 0, 0});     // horizontal, four cells
  Add(objects.LongEntranceRecords, {30, 5, 0x83, 0, 0, 0, 0});  // vertical, three cells
  Add(objects.LongEntranceRecords, {50, 5, 0x80, 0, 0, 0, 0});  // vertical, no cell
  Add(objects.LongEntranceRecords, {250, 1, 10, 0, 0, 0, 0});   // runs past column 255
  struct Case {
    int col, row;
    int hitIndex;  // -1: no hit
  };
  const Case cases[] = {
      {10, 5, 0},  {13, 5, 0}, {14, 5, -1}, {9, 5, -1},  {10, 6, -1},  //
      {30, 5, 1},  {30, 7, 1}, {30, 4, -1}, {30, 8, -1}, {31, 6, -1},  //
      {50, 5, -1},                                                     //
      {255, 1, 3}, {4, 1, -1},                                         // the run is not wrapped to column 0
  };
  for (const Case& c : cases) {
    const std::vector<ObjectHit> hits = At(c.col, c.row);
    if (c.hitIndex < 0) {
      EXPECT_TRUE(hits.empty()) << c.col << "," << c.row;
    } else {
      EXPECT_EQ(hits, (std::vector<ObjectHit>{{ObjectKind::LongEntrance, c.hitIndex}})) << c.col << "," << c.row;
    }
  }
}

TEST_F(ObjectPicking, UntickedBoxesAndRecordsPastTheCountAreSkipped) {
  AddNpcAt(1, 1);
  Add(objects.ChestRecords, {1, 1, 0, 0, 0});
  Add(objects.EventTriggerRecords, {1, 1, 0, 0, 0});
  Add(objects.ShortEntranceRecords, {1, 1, 0, 0, 0, 0});
  Add(objects.LongEntranceRecords, {1, 1, 0, 0, 0, 0, 0});
  boxes = {0, 1, 0, 0};
  EXPECT_EQ(At(1, 1), (std::vector<ObjectHit>{{ObjectKind::Chest, 0}}));
  // A box counts only with the value 1.
  boxes = {2, 0, 0, 0};
  EXPECT_TRUE(At(1, 1).empty());
  // A record behind the count (an earlier map's) is not searched.
  boxes = {1, 1, 1, 1};
  objects.ChestRecords.count = 0;
  objects.ChestRecords.records[1] = {1, 1};
  for (const ObjectHit& hit : At(1, 1)) EXPECT_NE(hit.kind, ObjectKind::Chest);
  // Within a kind every index on the cell is listed, lowest first.
  AddNpcAt(1, 1);
  const std::vector<ObjectHit> hits = At(1, 1);
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0], (ObjectHit{ObjectKind::Npc, 0}));
  EXPECT_EQ(hits[1], (ObjectHit{ObjectKind::Npc, 1}));
}

}  // namespace
}  // namespace ombrivale
