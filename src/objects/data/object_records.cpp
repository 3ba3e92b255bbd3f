/*
 * Converts object records to the texts and selections of the object window and back. The two
 * public functions look up the decoder or encoder of a kind in kKindFields. An encoder sends its
 * entries through one SaveChecks, which shows the messages and remembers whether there were any,
 * and hands its finished record to Result, which drops it after a failure. Decoder and encoder of
 * a kind must agree on the place of every bit, or a load followed by a save would change the
 * record.
 */
#include "objects/data/object_records.h"

#include <algorithm>
#include <iterator>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

constexpr const char* kAddressTooLarge = "The event address you've entered is too large";
constexpr const char* kAddressOutOfRange = "The event address must lie between 0xA0200 and 0xE01FF";
constexpr const char* kNpcFlagFormat = "Your input must be in the following format xxxx:y";
constexpr const char* kNpcFlagBit = "Your flag bit must 0 - 7";
constexpr const char* kChestFlag =
    "Your byte:bit is in an incorrect format. The format must be x:y and your\r\n"
    "byte must be no greater than 1F and your bit must be no greater than 7";
constexpr const char* kErrorTitle = "Error";
constexpr const char* kLowerCaseErrorTitle = "error";

// NPC event flags are numbered from this flag byte on.
constexpr std::int32_t kNpcFlagByteBase = 0x1EE0;

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
  return out;
}

// Up to `length` characters of `text` from `first` on (nothing past its end).
std::string Part(const std::string& text, std::size_t first, std::size_t length) {
  // substr throws when the start lies past the end; the test turns that into an empty text, so an
  // encoder can go on with an entry that is too short.
  return first < text.size() ? text.substr(first, length) : std::string();
}

// The checks of one save: every message goes through here, so that the save
// knows whether one was shown.
class SaveChecks {
 public:
  explicit SaveChecks(MessageBoxes& boxes) : boxes_(boxes) {}

  // The failure mark is only ever set, never cleared, so a later good field cannot hide an earlier
  // bad one.
  HexParse Parse(const std::string& text) {
    const HexParse parsed = ParseHexCopy(text, boxes_);
    failed_ = failed_ || parsed.messageShown;
    return parsed;
  }
  std::int32_t Hex(const std::string& text) { return Parse(text).value; }
  // Keeps the low byte of a larger value: 123 hex becomes 23.
  std::uint8_t HexByte(const std::string& text) { return static_cast<std::uint8_t>(Hex(text) & 0xFF); }

  // Does not stop the encoder. The remaining fields are still checked, so one save can show
  // several messages.
  void Fail(const char* prompt, const char* title) {
    boxes_.Inform(prompt, std::string(title));
    failed_ = true;
  }

  // The selected index of a list of `entryCount` entries; a list with no
  // entry selected cannot be stored.
  int ListIndex(int index, int entryCount, const char* label) {
    // The 0 returned after a failure is only a filler that lets the encoder finish; Result
    // discards the record.
    if (index >= 0 && index < entryCount) return index;
    Fail(("The " + std::string(label) + " you've entered is not in the list").c_str(), kErrorTitle);
    return 0;
  }

  // Must come after the last check, as it judges by the messages shown up to then.
  std::optional<ObjectRecord> Result(const ObjectRecord& record) const {
    if (failed_) return std::nullopt;
    return record;
  }

 private:
  MessageBoxes& boxes_;
  bool failed_ = false;
};

int Bit(std::uint8_t value, int bit) { return (value >> bit) & 1; }

// NPC: bytes 0-2 script address and palette, 2-3 event flag, 4-5 position and
// speed, 6 sprite, 7 movement, walking and vehicle, 8 facing and turning.
ObjectInfoDisplay DecodeNpc(const ObjectRecord& r) {
  ObjectInfoDisplay d;
  const std::int32_t address = NpcScriptAddress(r);
  // A stored address of 0x1234 is shown as A1434.
  d.Text1 = HexText(address + kScriptBankPosition);
  d.scriptPositionText = ScriptPositionText(address);
  d.Text2 = HexText((r[2] >> 2) & 7);
  // The flag bit is split over two bytes: its low two bits are bits 6-7 of byte 2, its third is
  // bit 0 of byte 3. Byte 2 = 0x40 with byte 3 = 0x03 gives flag byte 0x1EE0 + 1 and bit 4 + 1,
  // shown as 1EE1:5.
  d.Text4 = HexText(kNpcFlagByteBase + (r[3] >> 1)) + ":" + HexText((r[3] & 1) * 4 + (r[2] >> 6));
  d.Text5 = HexText(r[4]);
  d.Text6 = HexText(r[5] & 0x3F);
  d.Text7 = HexText(r[6]);
  d.Combo1 = r[7] >> 6;
  d.Combo2 = r[8] & 3;
  d.Combo3 = r[5] >> 6;
  d.Combo4 = r[7] & 0x0F;
  // Inverted against the other boxes: ticked means bit 2 is clear. EncodeNpc adds 4 when the box
  // is not ticked.
  d.Check3 = Bit(r[8], 2) == 0;
  d.Check1 = Bit(r[7], 4) == 1;
  d.Check2 = Bit(r[7], 5) == 1;
  return d;
}

std::optional<ObjectRecord> EncodeNpc(const ObjectInfoEntries& e, const ObjectRecord& handOver, SaveChecks& c) {
  ObjectRecord r{};
  // Script position: at most five digits, read as six with leading zeros.
  std::string position = WithoutSpaces(e.Text1);
  // Counts characters, not value, so six digits with a leading zero are refused too. The text is
  // still parsed below.
  const bool tooLong = position.size() >= 6;
  if (tooLong)
    c.Fail(kAddressTooLarge, kErrorTitle);
  else
    position.insert(0, 6 - position.size(), '0');
  const HexParse typed = c.Parse(position);
  // Widened to 64 bits so that subtracting the bank position cannot overflow.
  const std::int64_t address = static_cast<std::int64_t>(typed.value) - kScriptBankPosition;
  // Held back when this field has already drawn a message, so the user is not told twice about one
  // entry.
  if (!tooLong && !typed.messageShown && (address < 0 || address >= kNpcScriptAddressLimit))
    c.Fail(kAddressOutOfRange, kErrorTitle);
  // Cutting to 18 bits leaves at most 3 for byte 2, even for an address that failed, so it cannot
  // spill into the palette bits above.
  const std::int64_t kept = address & (kNpcScriptAddressLimit - 1);
  r[0] = static_cast<std::uint8_t>(kept & 0xFF);
  r[1] = static_cast<std::uint8_t>((kept >> 8) & 0xFF);
  int byte2 = static_cast<int>(kept >> 16);
  byte2 |= (c.Hex(e.Text2) & 7) << 2;
  // No control shows this bit; without this line a save would clear it.
  byte2 |= handOver[2] & 0x20;

  // Event flag, typed exactly as xxxx:y.
  const std::string& flag = e.Text4;
  if (flag.size() != 6 || flag[4] != ':') c.Fail(kNpcFlagFormat, kLowerCaseErrorTitle);
  const std::int32_t flagBit = c.Hex(Part(flag, 5, 1));
  if (flagBit > 7) c.Fail(kNpcFlagBit, kErrorTitle);
  const std::int64_t flagByte = c.Hex(Part(flag, 0, 4));
  // The reverse of the split in DecodeNpc: 1EE1:5 puts 5 & 3 = 1 into bits 6-7 (0x40), and byte 3
  // becomes 1 * 2 + 1 = 3.
  byte2 |= (flagBit & 3) << 6;
  r[2] = static_cast<std::uint8_t>(byte2);
  r[3] = static_cast<std::uint8_t>(((flagByte - kNpcFlagByteBase) * 2 + (flagBit >> 2)) & 0xFF);

  r[4] = c.HexByte(e.Text5);
  const int speed = c.ListIndex(e.Combo3, static_cast<int>(kSpeedEntries.size()), "Speed");
  // Speed takes bits 6-7 and the row bits 0-5: speed 2 and row 5 give 0x85.
  r[5] = static_cast<std::uint8_t>(speed * 64 + (c.Hex(e.Text6) & 0x3F));
  r[6] = c.HexByte(e.Text7);
  const int vehicle = c.ListIndex(e.Combo1, static_cast<int>(kVehicleEntries.size()), "Vehicle");
  const int movement = c.ListIndex(e.Combo4, kMovementEntryCount, "Movement");
  // ListIndex holds vehicle to 0-3 and movement to 0-15, so the sums cannot run into each other:
  // vehicle 1, Check1 and movement 3 give 0x53.
  r[7] = static_cast<std::uint8_t>(vehicle * 64 + (e.Check2 ? 0x20 : 0) + (e.Check1 ? 0x10 : 0) + movement);
  const int facing = c.ListIndex(e.Combo2, static_cast<int>(kFacingEntries.size()), "Facing");
  r[8] = static_cast<std::uint8_t>((handOver[8] & 0xF8) + (e.Check3 ? 0 : 4) + facing);
  return c.Result(r);
}

// Chest: bytes 0-1 position, 2 flag byte and bit, 3 check boxes and kind, 4
// contents.
ObjectInfoDisplay DecodeChest(const ObjectRecord& r) {
  ObjectInfoDisplay d;
  d.Text1 = HexText(r[0]);
  d.Text2 = HexText(r[1]);
  // 0x4B is shown as 9:3, the upper five bits being the byte and the lower three the bit.
  d.Text4 = HexText(r[2] >> 3) + ":" + HexText(r[2] & 7);
  d.Check2 = Bit(r[3], 0) == 1;
  d.Check1 = Bit(r[3], 1) == 1;
  d.Check3 = Bit(r[3], 2) == 1;
  d.Option = 0;
  // Options 1 to 5 are bits 3 to 7, and the lowest set bit wins: 0x20 is bit 5, so option 3. A
  // record with several of these bits set is therefore saved with just one.
  for (int option = 1; option <= 5; ++option)
    if (Bit(r[3], option + 2) == 1) {
      d.Option = option;
      break;
    }
  d.Combo2 = r[4];
  d.notesText = HexText(r[4]);
  return d;
}

std::optional<ObjectRecord> EncodeChest(const ObjectInfoEntries& e, const ObjectRecord&, SaveChecks& c) {
  ObjectRecord r{};
  r[0] = c.HexByte(e.Text1);
  r[1] = c.HexByte(e.Text2);
  // Flag, typed as x:y or xx:y.
  std::string flag = WithoutSpaces(e.Text4);
  if (flag.size() > 4) c.Fail(kChestFlag, kErrorTitle);
  // Brings the short form to the long one, 5:3 to 05:3, so that the colon is at index 2 in both.
  if (flag.size() == 3) flag.insert(0, "0");
  // Also catches entries of fewer than three characters, for which Part returns an empty text.
  if (Part(flag, 2, 1) != ":") c.Fail(kChestFlag, kErrorTitle);
  const std::int32_t flagByte = c.Hex(Part(flag, 0, 2));
  if (flagByte > 0x1F) c.Fail(kChestFlag, kErrorTitle);
  const std::int32_t flagBit = c.Hex(Part(flag, 3, 1));
  if (flagBit > 7) c.Fail(kChestFlag, kErrorTitle);
  // With the byte at most 1F and the bit at most 7 the sum fits one byte: 9:3 gives 9 * 8 + 3 =
  // 0x4B.
  r[2] = static_cast<std::uint8_t>((flagByte * 8 + flagBit) & 0xFF);
  // Option 3 gives 0x08 << 2 = 0x20; 0 or a number outside 1-5 sets no kind bit.
  const int kindBit = e.Option >= 1 && e.Option <= 5 ? 0x08 << (e.Option - 1) : 0;
  r[3] = static_cast<std::uint8_t>((e.Check3 ? 4 : 0) + (e.Check1 ? 2 : 0) + (e.Check2 ? 1 : 0) + kindBit);
  r[4] = static_cast<std::uint8_t>(c.ListIndex(e.Combo2, kChestItemEntryCount, "Contents"));
  return c.Result(r);
}

// Event trigger: bytes 0-1 position, 2-4 script address.
ObjectInfoDisplay DecodeEventTrigger(const ObjectRecord& r) {
  ObjectInfoDisplay d;
  d.Text1 = HexText(r[0]);
  d.Text2 = HexText(r[1]);
  const std::int32_t address = EventTriggerScriptAddress(r);
  d.scriptPositionText = ScriptPositionText(address);
  d.Text4 = HexText(address + kScriptBankPosition);
  return d;
}

std::optional<ObjectRecord> EncodeEventTrigger(const ObjectInfoEntries& e, const ObjectRecord&, SaveChecks& c) {
  ObjectRecord r{};
  r[0] = c.HexByte(e.Text1);
  r[1] = c.HexByte(e.Text2);
  // Typing A1434 leaves 0x1234, stored low byte first as 34 12 00.
  const std::int64_t address = static_cast<std::int64_t>(c.Hex(e.Text4)) - kScriptBankPosition;
  r[2] = static_cast<std::uint8_t>(address & 0xFF);
  r[3] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
  r[4] = static_cast<std::uint8_t>((address >> 16) & 0xFF);
  return c.Result(r);
}

// Entrances: bytes 0-1 position, then from `mapByte` on the destination map
// (two bytes) and the destination. A long entrance has its width (run) in
// byte 2, before the map.
constexpr std::size_t kShortEntranceMapByte = 2;
constexpr std::size_t kLongEntranceMapByte = 3;

ObjectInfoDisplay DecodeEntrance(const ObjectRecord& r, std::size_t mapByte) {
  ObjectInfoDisplay d;
  d.Text1 = HexText(r[0]);
  d.Text2 = HexText(r[1]);
  // The map number is stored low byte first: FF 01 is shown as 1FF.
  d.Text4 = HexText(r[mapByte] + 256 * r[mapByte + 1]);
  d.Text7 = HexText(r[mapByte + 2]);
  d.Text5 = HexText(r[mapByte + 3]);
  return d;
}

// Leaves byte 2 of a long entrance untouched; EncodeLongEntrance fills it afterwards. The highest
// byte written is mapByte + 3, which is 5 for short and 6 for long entrances.
void EncodeEntrance(const ObjectInfoEntries& e, SaveChecks& c, std::size_t mapByte, ObjectRecord& r) {
  r[0] = c.HexByte(e.Text1);
  r[1] = c.HexByte(e.Text2);
  const std::int32_t map = c.Hex(e.Text4);
  r[mapByte] = static_cast<std::uint8_t>(map & 0xFF);
  r[mapByte + 1] = static_cast<std::uint8_t>((map >> 8) & 0xFF);
  r[mapByte + 2] = c.HexByte(e.Text7);
  r[mapByte + 3] = c.HexByte(e.Text5);
}

ObjectInfoDisplay DecodeShortEntrance(const ObjectRecord& r) {
  ObjectInfoDisplay d = DecodeEntrance(r, kShortEntranceMapByte);
  // A short entrance has no run byte, so a fixed 0 is shown, and EncodeShortEntrance does not read
  // this entry.
  d.Text6 = "0";
  return d;
}

std::optional<ObjectRecord> EncodeShortEntrance(const ObjectInfoEntries& e, const ObjectRecord&, SaveChecks& c) {
  ObjectRecord r{};
  EncodeEntrance(e, c, kShortEntranceMapByte, r);
  return c.Result(r);
}

ObjectInfoDisplay DecodeLongEntrance(const ObjectRecord& r) {
  ObjectInfoDisplay d = DecodeEntrance(r, kLongEntranceMapByte);
  d.Text6 = HexText(r[2]);
  return d;
}

std::optional<ObjectRecord> EncodeLongEntrance(const ObjectInfoEntries& e, const ObjectRecord&, SaveChecks& c) {
  ObjectRecord r{};
  EncodeEntrance(e, c, kLongEntranceMapByte, r);
  r[2] = c.HexByte(e.Text6);
  return c.Result(r);
}

struct KindFields {
  ObjectInfoDisplay (*decode)(const ObjectRecord&);
  std::optional<ObjectRecord> (*encode)(const ObjectInfoEntries&, const ObjectRecord&, SaveChecks&);
};

// The order must follow the numbers of ObjectKind, since FieldsOf takes entry kind - 1.
constexpr std::array<KindFields, 5> kKindFields = {{
    {DecodeNpc, EncodeNpc},
    {DecodeChest, EncodeChest},
    {DecodeEventTrigger, EncodeEventTrigger},
    {DecodeShortEntrance, EncodeShortEntrance},
    {DecodeLongEntrance, EncodeLongEntrance},
}};

// at() throws for a number outside 1-5; 0 becomes a huge index and is caught as well.
const KindFields& FieldsOf(ObjectKind kind) { return kKindFields.at(static_cast<std::size_t>(static_cast<int>(kind) - 1)); }

}  // namespace

ObjectInfoDisplay DecodeObjectFields(ObjectKind kind, const ObjectRecord& record) {
  return FieldsOf(kind).decode(record);
}

std::optional<ObjectRecord> EncodeObjectFields(ObjectKind kind, const ObjectInfoEntries& entries,
                                               const ObjectRecord& handOver, MessageBoxes& boxes) {
  // A fresh object for each save, so a failure of an earlier save does not count against this one.
  SaveChecks checks(boxes);
  return FieldsOf(kind).encode(entries, handOver, checks);
}

// The mask keeps palette and flag bits out of the address; the result is at most 0x3FFFF.
std::int32_t NpcScriptAddress(const ObjectRecord& record) {
  return record[0] + 256 * record[1] + 65536 * (record[2] & 3);
}

std::int32_t EventTriggerScriptAddress(const ObjectRecord& record) {
  return record[2] + 256 * record[3] + 65536 * record[4];
}

// Address 0 gives 655873, which is A0201 in decimal.
std::string ScriptPositionText(std::int32_t scriptAddress) {
  return std::to_string(static_cast<std::int64_t>(scriptAddress) + kScriptBankPosition + 1);
}

}  // namespace ombrivale
