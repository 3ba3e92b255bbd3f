#include "objects/data/object_tables.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;

// Puts the table words of `map` and `map + 1` for a kind.
void PutList(SyntheticImage& synthetic, ObjectKind kind, int map, std::uint16_t start, std::uint16_t end) {
  const ImagePosition table = ObjectTableOf(kind).pointerTable;
  synthetic.PutWord(table + 2 * map, start);
  synthetic.PutWord(table + 2 * (map + 1), end);
}

// Fills `count` records of a list beginning at `start` with bytes that tell
// record and byte apart: 16 * record + byte + 1.
void PutRecords(SyntheticImage& synthetic, ObjectKind kind, std::uint16_t start, int count) {
  const ObjectTable& table = ObjectTableOf(kind);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < table.recordSize; ++j)
      synthetic.Put(table.recordBase + start + table.recordSize * i + j, {static_cast<std::uint8_t>(16 * i + j + 1)});
}

void Open(ImageFile& image, const SyntheticImage& synthetic) { image.OpenInMemory(synthetic.bytes()); }

TEST(ObjectTables, KindsHaveTheirTablesBasesAndSizes) {
  struct Case {
    ObjectKind kind;
    ImagePosition table, base;
    int size;
  };
  const Case cases[] = {
      {ObjectKind::Npc, 0x041C10, 0x041C10, 9},
      {ObjectKind::Chest, 0x2D84F4, 0x2D8834, 5},
      {ObjectKind::EventTrigger, 0x040200, 0x040200, 5},
      {ObjectKind::ShortEntrance, 0x1FBD00, 0x1FBD00, 6},
      {ObjectKind::LongEntrance, 0x2DF680, 0x2DF680, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(ObjectTableOf(c.kind).pointerTable, c.table);
    EXPECT_EQ(ObjectTableOf(c.kind).recordBase, c.base);
    EXPECT_EQ(RecordSize(c.kind), c.size);
  }
  // The chest words count from the record area after room for 416 words.
  EXPECT_EQ(kChestRecordArea - kChestPointerTable, 416 * 2);
}

TEST(ObjectTables, CountRoundsTheQuotientHalfToEven) {
  struct Case {
    std::int32_t difference;
    int size;
    int count;
  };
  const Case cases[] = {
      {0, 9, 0},    {14, 9, 2},   {13, 9, 1},   {9, 9, 1},    {4, 9, 0},   {5, 9, 1},
      {3, 6, 0},    {9, 6, 2},    {15, 6, 2},   {21, 6, 4},   {27, 6, 4},  {33, 6, 6},
      {2, 5, 0},    {3, 5, 1},    {10, 7, 1},   {11, 7, 2},
      // The largest list that fits the count, and the first that does not.
      {255 * 9, 9, 255}, {255 * 9 + 4, 9, 255}, {255 * 9 + 5, 9, 0}, {256 * 6, 6, 0},
      // Falling words: a small fall rounds to 0, a larger one is no list at all.
      {-2, 9, 0},   {-5, 9, 0},   {-3, 6, 0},   {-65535, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.difference << " / " << c.size);
    EXPECT_EQ(CountFromDifference(c.difference, c.size), c.count);
  }
}

TEST(ObjectTables, CountObjectsReadsTheMapsTwoTableWords) {
  SyntheticImage synthetic;
  PutList(synthetic, ObjectKind::Npc, 7, 0x0100, 0x0100 + 14);
  PutList(synthetic, ObjectKind::Chest, 7, 0x0040, 0x0040 + 15);
  PutList(synthetic, ObjectKind::EventTrigger, 7, 0x1234, 0x1234 + 10);
  PutList(synthetic, ObjectKind::ShortEntrance, 7, 0x0300, 0x0300 + 9);
  PutList(synthetic, ObjectKind::LongEntrance, 7, 0x0010, 0x0010 + 21);
  // Map 413's list is closed by entry 414 of each table.
  PutList(synthetic, ObjectKind::ShortEntrance, 413, 0xFF00, 0xFF00 + 15);
  PutList(synthetic, ObjectKind::LongEntrance, 413, 0x2000, 0x2000 + 7);
  ImageFile image;
  Open(image, synthetic);

  EXPECT_EQ(CountObjects(image, ObjectKind::Npc, 7), 2);
  EXPECT_EQ(CountObjects(image, ObjectKind::Chest, 7), 3);
  EXPECT_EQ(CountObjects(image, ObjectKind::EventTrigger, 7), 2);
  EXPECT_EQ(CountObjects(image, ObjectKind::ShortEntrance, 7), 2);
  EXPECT_EQ(CountObjects(image, ObjectKind::LongEntrance, 7), 3);
  EXPECT_EQ(CountObjects(image, ObjectKind::ShortEntrance, 413), 2);
  EXPECT_EQ(CountObjects(image, ObjectKind::LongEntrance, 413), 1);
  // Map 6 ends where map 7 begins, at 0x0100, and begins at 0: 28 NPCs.
  EXPECT_EQ(CountObjects(image, ObjectKind::Npc, 6), 28);
  // No map selected, or none such: no objects.
  EXPECT_EQ(CountObjects(image, ObjectKind::Npc, -1), 0);
  EXPECT_EQ(CountObjects(image, ObjectKind::Npc, 414), 0);
}

TEST(ObjectTables, LoaderCopiesTheMapsRecordsAndKeepsItsStart) {
  SyntheticImage synthetic;
  // 14 bytes: two NPCs, the second reaching 4 bytes into the next map's list.
  PutList(synthetic, ObjectKind::Npc, 20, 0x0090, 0x0090 + 14);
  PutRecords(synthetic, ObjectKind::Npc, 0x0090, 2);
  PutList(synthetic, ObjectKind::Chest, 20, 0x0030, 0x0030 + 10);
  PutRecords(synthetic, ObjectKind::Chest, 0x0030, 2);
  ImageFile image;
  Open(image, synthetic);

  MapObjects objects;
  LoadNpcRecords(image, 20, objects);
  LoadChestRecords(image, 20, objects);

  ASSERT_EQ(objects.NpcRecords.count, 2);
  EXPECT_EQ(objects.NpcRecordStart, 0x0090);
  EXPECT_EQ(objects.NpcLoadedForMap, 20);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 9; ++j) EXPECT_EQ(objects.NpcRecords.records[i][j], 16 * i + j + 1) << i << "," << j;
  // The chest records come from the record area, not the pointer table.
  ASSERT_EQ(objects.ChestRecords.count, 2);
  EXPECT_EQ(objects.ChestRecordStart, 0x0030);
  EXPECT_EQ(objects.ChestRecords.records[1][4], 16 + 4 + 1);
  EXPECT_EQ(objects.ChestRecords.records[1][5], 0);  // bytes beyond the size stay untouched
  EXPECT_EQ(ObjectRecordPosition(ObjectKind::Chest, objects.ChestRecordStart, 1), 0x2D8834 + 0x30 + 5);
}

TEST(ObjectTables, EmptyListLeavesRecordsAndAllStartsButTheChestOne) {
  SyntheticImage synthetic;
  for (ObjectKind kind : kObjectKinds) {
    PutList(synthetic, kind, 3, 0x0400, 0x0400 + static_cast<std::uint16_t>(2 * RecordSize(kind)));
    PutRecords(synthetic, kind, 0x0400, 2);
    PutList(synthetic, kind, 4, 0x0400 + static_cast<std::uint16_t>(2 * RecordSize(kind)),
            0x0400 + static_cast<std::uint16_t>(2 * RecordSize(kind)));
  }
  ImageFile image;
  Open(image, synthetic);

  for (ObjectKind kind : kObjectKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    MapObjects objects;
    LoadObjectRecords(image, kind, 3, objects);
    const ObjectList before = objects.Records(kind);
    LoadObjectRecords(image, kind, 4, objects);
    const ObjectList& after = objects.Records(kind);
    EXPECT_EQ(after.count, 0);
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(objects.LoadedForMap(kind), 4);
    const std::int32_t expectedStart = kind == ObjectKind::Chest ? 0x0400 + 2 * RecordSize(kind) : 0x0400;
    EXPECT_EQ(objects.RecordStart(kind), expectedStart);
  }
}

TEST(ObjectTables, ShorterListLeavesTheEarlierMapsLaterRecords) {
  SyntheticImage synthetic;
  // The records of these kinds follow their table, from 0x340 on.
  PutList(synthetic, ObjectKind::Npc, 1, 0x0400, 0x0400 + 45);  // 5 NPCs
  PutRecords(synthetic, ObjectKind::Npc, 0x0400, 5);
  PutList(synthetic, ObjectKind::Npc, 2, 0x0800, 0x0800 + 27);  // 3 NPCs, all zero
  ImageFile image;
  Open(image, synthetic);

  MapObjects objects;
  LoadNpcRecords(image, 1, objects);
  LoadNpcRecords(image, 2, objects);
  EXPECT_EQ(objects.NpcRecords.count, 3);
  EXPECT_EQ(objects.NpcRecordStart, 0x0800);
  EXPECT_EQ(objects.NpcRecords.records[0][0], 0);
  EXPECT_EQ(objects.NpcRecords.records[3][0], 16 * 3 + 1);
  EXPECT_EQ(objects.NpcRecords.records[4][8], 16 * 4 + 9);
}

TEST(ObjectTables, LoadersReadTheTableAnewAndNeedASelectedMap) {
  SyntheticImage synthetic;
  PutList(synthetic, ObjectKind::EventTrigger, 0, 0x0400, 0x0400 + 5);
  PutRecords(synthetic, ObjectKind::EventTrigger, 0x0400, 1);
  ImageFile image;
  Open(image, synthetic);

  MapObjects objects;
  LoadEventTriggerRecords(image, 0, objects);
  EXPECT_EQ(objects.EventTriggerRecords.count, 1);

  // A record written back shows at the next load; so does a longer list.
  ASSERT_TRUE(image.WriteByte(kEventTriggerTable + 0x0400, 0x77));
  ASSERT_TRUE(image.WriteWord(kEventTriggerTable + 2, 0x0400 + 10));
  LoadEventTriggerRecords(image, 0, objects);
  EXPECT_EQ(objects.EventTriggerRecords.count, 2);
  EXPECT_EQ(objects.EventTriggerRecords.records[0][0], 0x77);

  // With no map selected nothing changes.
  const MapObjects before = objects;
  for (ObjectKind kind : kObjectKinds) LoadObjectRecords(image, kind, -1, objects);
  LoadShortEntranceRecords(image, -1, objects);
  LoadLongEntranceRecords(image, -1, objects);
  EXPECT_EQ(objects.EventTriggerRecords.count, before.EventTriggerRecords.count);
  EXPECT_EQ(objects.EventTriggerRecords.records, before.EventTriggerRecords.records);
  EXPECT_EQ(objects.EventTriggerLoadedForMap, 0);
  EXPECT_EQ(objects.ChestLoadedForMap, -1);
}

TEST(ObjectTables, ListLoadedForAnotherMapOrImageIsMarked) {
  SyntheticImage synthetic;
  PutList(synthetic, ObjectKind::LongEntrance, 9, 0x0400, 0x0400 + 7);
  ImageFile image;
  Open(image, synthetic);

  MapObjects objects;
  EXPECT_EQ(objects.LoadedForMap(ObjectKind::LongEntrance), -1);
  LoadLongEntranceRecords(image, 9, objects);
  LoadShortEntranceRecords(image, 12, objects);
  EXPECT_EQ(objects.LongEntranceLoadedForMap, 9);
  EXPECT_EQ(objects.ShortEntranceLoadedForMap, 12);
  objects.ForgetLoadedMaps();
  for (ObjectKind kind : kObjectKinds) EXPECT_EQ(objects.LoadedForMap(kind), -1);
  EXPECT_EQ(objects.LongEntranceRecords.count, 1);  // the lists themselves stay
}

TEST(ObjectTables, SetObjectCountsKeepsTheFiveCountsInItsOrder) {
  MapObjects objects;
  SetObjectCounts(objects, 1, 2, 3, 4, 5);
  EXPECT_EQ(objects.MapNpcCount, 1);
  EXPECT_EQ(objects.MapChestCount, 2);
  EXPECT_EQ(objects.MapEventTriggerCount, 3);
  EXPECT_EQ(objects.MapLongEntranceCount, 4);
  EXPECT_EQ(objects.MapShortEntranceCount, 5);
  EXPECT_EQ(objects.MapCount(ObjectKind::ShortEntrance), 5);
  EXPECT_EQ(objects.MapCount(ObjectKind::LongEntrance), 4);
  // The loaders leave the map counts alone.
  SyntheticImage synthetic;
  ImageFile image;
  Open(image, synthetic);
  LoadNpcRecords(image, 0, objects);
  EXPECT_EQ(objects.MapNpcCount, 1);
  EXPECT_EQ(objects.NpcRecords.count, 0);
}

}  // namespace
}  // namespace ombrivale
