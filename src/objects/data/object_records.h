#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/image_position.h"
#include "core/message_boxes.h"
#include "objects/data/object_kinds.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

// Script addresses are offsets into the event script bank and are shown and
// typed as the script's image position, address + kScriptBankPosition.
constexpr ImagePosition kScriptBankPosition = 0x0A0200;
// NPC records hold 18 bits of script address: positions A0200 to E01FF.
constexpr std::int32_t kNpcScriptAddressLimit = 1 << 18;

// The list entries of the NPC tab, in the order of their list indexes.
inline constexpr std::array<const char*, 4> kVehicleEntries = {"None", "Ravalo", "Arcanix Armor", "Raft"};
inline constexpr std::array<const char*, 4> kFacingEntries = {"Up", "Right", "Down", "Left"};
inline constexpr std::array<const char*, 4> kSpeedEntries = {"Slowest", "Slow", "Fast", "Fastest"};
// The movement list holds the decimal texts "0" to "15".
constexpr int kMovementEntryCount = 16;
// The chest contents list holds one entry per item.
constexpr int kChestItemEntryCount = 256;

// What the "Object Info" window shows for one record: each member is one of
// its controls (named after it) and is set when the tab of the record's kind
// fills that control. Combo members are the selected list index; Option is
// the selected one of Option1 to Option5 (1-5), 0 for none selected.
struct ObjectInfoDisplay {
  std::optional<std::string> Text1, Text2, Text4, Text5, Text6, Text7;
  std::optional<int> Combo1, Combo2, Combo3, Combo4;
  std::optional<bool> Check1, Check2, Check3;
  std::optional<int> Option;
  // The main window's script position field (Form1.Text36), for an NPC or an
  // event trigger: decimal text of the script's image position + 1.
  std::optional<std::string> scriptPositionText;
  // The main window's notes field (Form1.Text20), for a chest: its contents
  // in hex.
  std::optional<std::string> notesText;
};

// What the window's controls hold when the user saves. A list whose text was
// typed so that no entry is selected has index -1.
struct ObjectInfoEntries {
  std::string Text1, Text2, Text4, Text5, Text6, Text7;
  int Combo1 = -1, Combo2 = -1, Combo3 = -1, Combo4 = -1;
  bool Check1 = false, Check2 = false, Check3 = false;
  int Option = 0;
};

// The record's fields in the window's text forms (hex in upper case, flags as
// Byte:Bit, script positions as address + A0200).
ObjectInfoDisplay DecodeObjectFields(ObjectKind kind, const ObjectRecord& record);

// Rebuilds the record of `kind` from the window's entries, checking them in
// the order the window lists its fields and showing a message for each field
// that fails (hex fields through ParseHexString). `handOver` is the record as
// loaded; the NPC's byte 2 bit 5 and byte 8 bits 3-7, which no control shows,
// come from it. Returns nothing when any message was shown: then nothing must
// be written. Bytes beyond the kind's size are 0.
std::optional<ObjectRecord> EncodeObjectFields(ObjectKind kind, const ObjectInfoEntries& entries,
                                               const ObjectRecord& handOver, MessageBoxes& boxes);

// The 18-bit script address of an NPC record (bytes 0, 1 and bits 0-1 of 2)
// and the 24-bit one of an event trigger (bytes 2 to 4).
std::int32_t NpcScriptAddress(const ObjectRecord& record);
std::int32_t EventTriggerScriptAddress(const ObjectRecord& record);

// The text handed to the event script window: the decimal text of the
// script's image position + 1, address + A0201.
std::string ScriptPositionText(std::int32_t scriptAddress);

}  // namespace ombrivale
