#pragma once

#include <array>
#include <cstdint>

#include "core/image_position.h"

namespace ombrivale {

// The five kinds of map objects, numbered as the "Object Info" tabs.
enum class ObjectKind { Npc = 1, Chest = 2, EventTrigger = 3, ShortEntrance = 4, LongEntrance = 5 };

// The bytes of one object record; a kind uses its first RecordSize bytes.
using ObjectRecord = std::array<std::uint8_t, 9>;

// A map's records of one kind as the main window holds them: record i's byte
// j is records[i][j]; up to 256 records of up to 9 bytes. The arrays are never
// cleared, so records of an earlier map stay behind the current count.
struct ObjectList {
  std::array<ObjectRecord, 256> records{};
  std::uint8_t count = 0;
};

}  // namespace ombrivale
