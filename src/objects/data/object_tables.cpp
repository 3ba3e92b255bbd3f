/*
 * Locates the object records of a map in the image and copies them into MapObjects. A map's list
 * starts at its word in the kind's pointer table and ends where the next map's list starts; the
 * difference divided by the record size is the count. LoadObjectRecords does this for every kind,
 * with kTables supplying the image positions and kMembers the fields to fill. Both tables are
 * indexed by KindSlot, so their entries must stay in the order of ObjectKind.
 */
#include "objects/data/object_tables.h"

namespace ombrivale {

namespace {

// Only chests have separate places for pointers and records; for the other kinds the starts are
// offsets from the pointer table itself.
constexpr std::array<ObjectTable, 5> kTables = {{
    {kNpcTable, kNpcTable, 9},
    {kChestPointerTable, kChestRecordArea, 5},
    {kEventTriggerTable, kEventTriggerTable, 5},
    {kShortEntranceTable, kShortEntranceTable, 6},
    {kLongEntranceTable, kLongEntranceTable, 7},
}};

// Where each kind keeps its list, start, load mark and map count.
struct KindMembers {
  ObjectList MapObjects::*records;
  std::int32_t MapObjects::*start;
  int MapObjects::*loadedForMap;
  std::uint8_t MapObjects::*mapCount;
};

constexpr std::array<KindMembers, 5> kMembers = {{
    {&MapObjects::NpcRecords, &MapObjects::NpcRecordStart, &MapObjects::NpcLoadedForMap, &MapObjects::MapNpcCount},
    {&MapObjects::ChestRecords, &MapObjects::ChestRecordStart, &MapObjects::ChestLoadedForMap,
     &MapObjects::MapChestCount},
    {&MapObjects::EventTriggerRecords, &MapObjects::EventTriggerRecordStart, &MapObjects::EventTriggerLoadedForMap,
     &MapObjects::MapEventTriggerCount},
    {&MapObjects::ShortEntranceRecords, &MapObjects::ShortEntranceRecordStart,
     &MapObjects::ShortEntranceLoadedForMap, &MapObjects::MapShortEntranceCount},
    {&MapObjects::LongEntranceRecords, &MapObjects::LongEntranceRecordStart, &MapObjects::LongEntranceLoadedForMap,
     &MapObjects::MapLongEntranceCount},
}};

std::size_t KindSlot(ObjectKind kind) { return static_cast<std::size_t>(static_cast<int>(kind) - 1); }
const KindMembers& MembersOf(ObjectKind kind) { return kMembers.at(KindSlot(kind)); }

bool IsMap(int map) { return map >= 0 && map < kMapCount; }

}  // namespace

const ObjectTable& ObjectTableOf(ObjectKind kind) { return kTables.at(KindSlot(kind)); }

// With s = 6, a difference of 9 is one and a half records and rounds to the even 2, while 3 rounds
// to 0.
std::uint8_t CountFromDifference(std::int32_t difference, int recordSize) {
  // Whole-number form of rounding d / s half to even: q is the floor of the
  // quotient and r the remainder, 0 <= r < s.
  const std::int64_t d = difference;
  const std::int64_t s = recordSize;
  std::int64_t q = d / s;
  std::int64_t r = d % s;
  // C++ division rounds toward zero, so a negative difference needs this step to reach the floor:
  // -3 / 6 gives q = 0 and r = -3, corrected to q = -1 and r = 3.
  if (r < 0) {
    r += s;
    --q;
  }
  // The parity test is != 0 rather than == 1 because q % 2 is -1 for a negative odd q.
  if (2 * r > s || (2 * r == s && q % 2 != 0)) ++q;
  // A count out of range becomes 0 instead of the nearest limit, so starts that run backwards load
  // no records.
  if (q < 0 || q > kMaxObjectCount) return 0;
  return static_cast<std::uint8_t>(q);
}

std::int32_t ObjectListStart(const ImageFile& image, ObjectKind kind, int map) {
  // Does not check the map, as CountObjects also asks for the entry after the last map to find
  // where that map's list ends.
  return image.ReadWord(ObjectTableOf(kind).pointerTable + 2 * map);
}

std::uint8_t CountObjects(const ImageFile& image, ObjectKind kind, int map) {
  if (!IsMap(map)) return 0;
  const std::int32_t difference = ObjectListStart(image, kind, map + 1) - ObjectListStart(image, kind, map);
  return CountFromDifference(difference, RecordSize(kind));
}

ImagePosition ObjectRecordPosition(ObjectKind kind, std::int32_t recordStart, int index) {
  const ObjectTable& table = ObjectTableOf(kind);
  return table.recordBase + recordStart + table.recordSize * index;
}

ObjectList& MapObjects::Records(ObjectKind kind) { return this->*MembersOf(kind).records; }
const ObjectList& MapObjects::Records(ObjectKind kind) const { return this->*MembersOf(kind).records; }
std::int32_t& MapObjects::RecordStart(ObjectKind kind) { return this->*MembersOf(kind).start; }
std::int32_t MapObjects::RecordStart(ObjectKind kind) const { return this->*MembersOf(kind).start; }
int& MapObjects::LoadedForMap(ObjectKind kind) { return this->*MembersOf(kind).loadedForMap; }
int MapObjects::LoadedForMap(ObjectKind kind) const { return this->*MembersOf(kind).loadedForMap; }
std::uint8_t MapObjects::MapCount(ObjectKind kind) const { return this->*MembersOf(kind).mapCount; }

// -1 is no valid map index, so no kind passes as loaded afterwards. Lists, counts and starts stay
// as they are.
void MapObjects::ForgetLoadedMaps() {
  for (ObjectKind kind : kObjectKinds) LoadedForMap(kind) = -1;
}

void LoadObjectRecords(const ImageFile& image, ObjectKind kind, int map, MapObjects& objects) {
  // For an invalid map everything is left alone, including the count and the load mark of the map
  // loaded before.
  if (!IsMap(map)) return;
  ObjectList& list = objects.Records(kind);
  list.count = CountObjects(image, kind, map);
  objects.LoadedForMap(kind) = map;
  const std::int32_t start = ObjectListStart(image, kind, map);
  // Chests take over the start even when the map has none; the other kinds then keep the start of
  // an earlier load, so RecordStart may belong to a different map than LoadedForMap.
  if (kind == ObjectKind::Chest || list.count > 0) objects.RecordStart(kind) = start;
  const int size = RecordSize(kind);
  for (int i = 0; i < list.count; ++i) {
    const ImagePosition first = ObjectRecordPosition(kind, start, i);
    // Only the kind's own bytes are overwritten; the rest of the nine stay unchanged.
    for (int j = 0; j < size; ++j) list.records[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
        image.ReadByte(first + j);
  }
}

void LoadNpcRecords(const ImageFile& image, int map, MapObjects& objects) {
  LoadObjectRecords(image, ObjectKind::Npc, map, objects);
}
void LoadChestRecords(const ImageFile& image, int map, MapObjects& objects) {
  LoadObjectRecords(image, ObjectKind::Chest, map, objects);
}
void LoadEventTriggerRecords(const ImageFile& image, int map, MapObjects& objects) {
  LoadObjectRecords(image, ObjectKind::EventTrigger, map, objects);
}
void LoadShortEntranceRecords(const ImageFile& image, int map, MapObjects& objects) {
  LoadObjectRecords(image, ObjectKind::ShortEntrance, map, objects);
}
void LoadLongEntranceRecords(const ImageFile& image, int map, MapObjects& objects) {
  LoadObjectRecords(image, ObjectKind::LongEntrance, map, objects);
}

// Sets the per-map counts, which are separate from the count inside each ObjectList that
// LoadObjectRecords sets. Long entrances come before short ones here, unlike in ObjectKind, and as
// all five parameters have one type the compiler cannot notice a swap.
void SetObjectCounts(MapObjects& objects, std::uint8_t npcCount, std::uint8_t chestCount,
                     std::uint8_t eventTriggerCount, std::uint8_t longEntranceCount,
                     std::uint8_t shortEntranceCount) {
  objects.MapNpcCount = npcCount;
  objects.MapChestCount = chestCount;
  objects.MapEventTriggerCount = eventTriggerCount;
  objects.MapLongEntranceCount = longEntranceCount;
  objects.MapShortEntranceCount = shortEntranceCount;
}

}  // namespace ombrivale
