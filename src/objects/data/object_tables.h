#pragma once

#include <array>
#include <cstdint>

#include "core/image_file.h"
#include "core/map_properties.h"
#include "objects/data/object_kinds.h"

namespace ombrivale {

// Each kind's pointer table holds one 16-bit word per map (and one more that
// closes the last map's list); a map's records run from record base + p(m) up
// to record base + p(m + 1). Maps 0 to kMapCount - 1 have lists; entry
// kMapCount closes the last one.
constexpr ImagePosition kNpcTable = 0x041C10;
constexpr ImagePosition kChestPointerTable = 0x2D84F4;
constexpr ImagePosition kChestRecordArea = 0x2D8834;
constexpr ImagePosition kEventTriggerTable = 0x040200;
constexpr ImagePosition kShortEntranceTable = 0x1FBD00;
constexpr ImagePosition kLongEntranceTable = 0x2DF680;

// A map holds at most this many records of a kind (the count is one byte).
constexpr int kMaxObjectCount = 255;

struct ObjectTable {
  ImagePosition pointerTable;
  ImagePosition recordBase;
  int recordSize;
};

// The table, record base and record size of a kind.
const ObjectTable& ObjectTableOf(ObjectKind kind);
inline int RecordSize(ObjectKind kind) { return ObjectTableOf(kind).recordSize; }

// The five kinds in the order of the "Object Info" tabs.
constexpr std::array<ObjectKind, 5> kObjectKinds = {ObjectKind::Npc, ObjectKind::Chest, ObjectKind::EventTrigger,
                                                    ObjectKind::ShortEntrance, ObjectKind::LongEntrance};

// The count of a table difference of `difference` bytes for records of
// `recordSize` bytes: the quotient rounded to the nearest whole number, a
// half going to the even one. A quotient outside 0-255 does not fit the count
// and counts as an empty list.
std::uint8_t CountFromDifference(std::int32_t difference, int recordSize);

// The number of records of `kind` on `map`, from the two neighbouring table
// words. A map outside 0-413 (-1: none selected) has none.
std::uint8_t CountObjects(const ImageFile& image, ObjectKind kind, int map);

// The table word p(map) of a kind: where the map's records begin, counted from
// the kind's record base.
std::int32_t ObjectListStart(const ImageFile& image, ObjectKind kind, int map);

// Image position of byte 0 of record `index` of a list that begins at the
// start offset `recordStart`.
ImagePosition ObjectRecordPosition(ObjectKind kind, std::int32_t recordStart, int index);

// The objects of the selected map as the main window holds them. Nothing here
// is cleared when another map or image comes: a load overwrites only what it
// reads, so records of an earlier map stay behind the current count.
struct MapObjects {
  // The loaded records and their counts (ObjectList::count).
  ObjectList NpcRecords, ChestRecords, EventTriggerRecords, ShortEntranceRecords, LongEntranceRecords;

  // p(m) of the map whose records each kind's loader last read; a record is
  // written back at record base + start + size * index. The chest loader sets
  // its start on every load, the others only when the map has records.
  std::int32_t NpcRecordStart = 0, ChestRecordStart = 0, EventTriggerRecordStart = 0,
               ShortEntranceRecordStart = 0, LongEntranceRecordStart = 0;

  // The map each kind's list (count, records below the count, and the start
  // while the count is above 0) was loaded for; -1 before the first load and
  // after ForgetLoadedMaps. A write-back must refuse a record whose list
  // was loaded for another map.
  int NpcLoadedForMap = -1, ChestLoadedForMap = -1, EventTriggerLoadedForMap = -1,
      ShortEntranceLoadedForMap = -1, LongEntranceLoadedForMap = -1;

  // The counts taken at the last map selection (SetObjectCounts); they give
  // the range of the "Object Info" scroll bar.
  std::uint8_t MapNpcCount = 0, MapChestCount = 0, MapEventTriggerCount = 0, MapLongEntranceCount = 0,
               MapShortEntranceCount = 0;

  ObjectList& Records(ObjectKind kind);
  const ObjectList& Records(ObjectKind kind) const;
  std::int32_t& RecordStart(ObjectKind kind);
  std::int32_t RecordStart(ObjectKind kind) const;
  int& LoadedForMap(ObjectKind kind);
  int LoadedForMap(ObjectKind kind) const;
  std::uint8_t MapCount(ObjectKind kind) const;

  // Marks every list as loaded for no map, so that nothing loaded from an
  // earlier image is taken for a list of the image opened now.
  void ForgetLoadedMaps();
};

// The loaders read the kind's table for `map` anew (-1: no map selected, and
// then nothing happens), store the count, keep the start offset and copy the
// records into the kind's list. An empty list leaves the records as they were.
void LoadObjectRecords(const ImageFile& image, ObjectKind kind, int map, MapObjects& objects);
void LoadNpcRecords(const ImageFile& image, int map, MapObjects& objects);
void LoadChestRecords(const ImageFile& image, int map, MapObjects& objects);
void LoadEventTriggerRecords(const ImageFile& image, int map, MapObjects& objects);
void LoadShortEntranceRecords(const ImageFile& image, int map, MapObjects& objects);
void LoadLongEntranceRecords(const ImageFile& image, int map, MapObjects& objects);

// Keeps the five counts computed at a map selection, in this order.
void SetObjectCounts(MapObjects& objects, std::uint8_t npcCount, std::uint8_t chestCount,
                     std::uint8_t eventTriggerCount, std::uint8_t longEntranceCount,
                     std::uint8_t shortEntranceCount);

}  // namespace ombrivale
