/*
 * Gives the shape of script commands and queue actions: which parameters follow a code, how many
 * bytes they take and how many grid rows they fill. An opcode is first mapped to its family, the
 * family to a list of parameter kinds, and byte lengths and row counts are summed from that list.
 * Families whose size depends on script bytes or on the number of choices get their length in
 * CommandLength instead. The lookup tables are built on first use and do not change afterwards,
 * and script reads outside the array give 0.
 */
#include "events/listing/event_command_set.h"

#include "core/hex_text.h"

namespace ombrivale {

namespace {

// A run of opcodes of one family, both ends included. The runs do not overlap; if two did, the
// later one in the table would win when FamilyByOpcode expands them.
struct FamilyRange {
  int first;
  int last;
  CommandFamily family;
};

// CommandFamily: every opcode range and its family.
constexpr FamilyRange kFamilyRanges[] = {
    {0x00, 0x34, CommandFamily::ActionQueue},    {0x35, 0x36, CommandFamily::OneByte},
    {0x37, 0x37, CommandFamily::TwoBytes},       {0x38, 0x3B, CommandFamily::NoParameter},
    {0x3C, 0x3C, CommandFamily::FourBytes},      {0x3D, 0x3E, CommandFamily::OneByte},
    {0x3F, 0x40, CommandFamily::TwoBytes},       {0x41, 0x42, CommandFamily::OneByte},
    {0x43, 0x44, CommandFamily::TwoBytes},       {0x45, 0x45, CommandFamily::NoParameter},
    {0x46, 0x46, CommandFamily::OneByte},        {0x47, 0x47, CommandFamily::NoParameter},
    {0x48, 0x48, CommandFamily::Word},           {0x49, 0x4A, CommandFamily::NoParameter},
    {0x4B, 0x4B, CommandFamily::Word},           {0x4C, 0x4D, CommandFamily::TwoBytes},
    {0x4E, 0x4F, CommandFamily::NoParameter},    {0x50, 0x50, CommandFamily::OneByte},
    {0x51, 0x51, CommandFamily::TwoBytes},       {0x52, 0x52, CommandFamily::OneByte},
    {0x53, 0x53, CommandFamily::TwoBytes},       {0x54, 0x54, CommandFamily::NoParameter},
    {0x55, 0x57, CommandFamily::ColorNibbles},   {0x58, 0x5A, CommandFamily::OneByte},
    {0x5B, 0x5C, CommandFamily::NoParameter},    {0x5D, 0x60, CommandFamily::TwoBytes},
    {0x61, 0x61, CommandFamily::ThreeBytes},     {0x62, 0x63, CommandFamily::OneByte},
    {0x64, 0x65, CommandFamily::TwoBytes},       {0x6A, 0x6B, CommandFamily::LoadMap},
    {0x6C, 0x6C, CommandFamily::ThreeWords},     {0x70, 0x72, CommandFamily::TwoBytes},
    {0x73, 0x74, CommandFamily::MapData},        {0x75, 0x75, CommandFamily::NoParameter},
    {0x77, 0x78, CommandFamily::OneByte},        {0x79, 0x79, CommandFamily::ThreeBytes},
    {0x7A, 0x7A, CommandFamily::FourBytes},      {0x7B, 0x7B, CommandFamily::NoParameter},
    {0x7C, 0x7D, CommandFamily::OneByte},        {0x7E, 0x7F, CommandFamily::TwoBytes},
    {0x80, 0x81, CommandFamily::OneByte},        {0x82, 0x82, CommandFamily::NoParameter},
    {0x84, 0x85, CommandFamily::Word},           {0x86, 0x87, CommandFamily::OneByte},
    {0x88, 0x8A, CommandFamily::ThreeBytes},     {0x8B, 0x8C, CommandFamily::TwoBytes},
    {0x8D, 0x8D, CommandFamily::OneByte},        {0x8E, 0x97, CommandFamily::NoParameter},
    {0x98, 0x98, CommandFamily::OneByte},        {0x99, 0x99, CommandFamily::ThreeBytes},
    {0x9A, 0x9A, CommandFamily::NoParameter},    {0x9B, 0x9C, CommandFamily::OneByte},
    {0x9D, 0x9D, CommandFamily::NoParameter},    {0xA0, 0xA0, CommandFamily::FiveBytes},
    {0xA1, 0xA1, CommandFamily::OneByte},        {0xA2, 0xA2, CommandFamily::NoParameter},
    {0xA6, 0xA6, CommandFamily::NoParameter},    {0xA7, 0xA7, CommandFamily::OneByte},
    {0xA8, 0xAF, CommandFamily::NoParameter},    {0xB0, 0xB0, CommandFamily::OneByte},
    {0xB1, 0xB1, CommandFamily::NoParameter},    {0xB2, 0xB2, CommandFamily::Offset},
    {0xB3, 0xB3, CommandFamily::ByteOffset},     {0xB4, 0xB5, CommandFamily::OneByte},
    {0xB6, 0xB6, CommandFamily::ChoiceOffsets},  {0xB7, 0xB7, CommandFamily::ByteOffset},
    {0xB8, 0xBA, CommandFamily::OneByte},        {0xBB, 0xBB, CommandFamily::NoParameter},
    {0xBC, 0xBC, CommandFamily::TwoBytes},       {0xBD, 0xBD, CommandFamily::Offset},
    {0xBE, 0xBE, CommandFamily::IndexedOffsets}, {0xBF, 0xBF, CommandFamily::NoParameter},
    {0xC0, 0xCF, CommandFamily::Conditional},    {0xD0, 0xDD, CommandFamily::OneByte},
    {0xDE, 0xE4, CommandFamily::NoParameter},    {0xE7, 0xE7, CommandFamily::NoParameter},
    {0xE8, 0xEB, CommandFamily::ByteWord},       {0xEF, 0xEF, CommandFamily::TwoBytes},
    {0xF0, 0xF0, CommandFamily::OneByte},        {0xF1, 0xF1, CommandFamily::TwoBytes},
    {0xF2, 0xF4, CommandFamily::OneByte},        {0xF5, 0xF6, CommandFamily::ThreeBytes},
    {0xF7, 0xF8, CommandFamily::NoParameter},    {0xF9, 0xF9, CommandFamily::OneByte},
    {0xFA, 0xFA, CommandFamily::NoParameter},    {0xFE, 0xFE, CommandFamily::Return},
};

// Expands the ranges once, on the first call, into one entry per opcode, so that a later lookup is
// a plain index.
const std::array<CommandFamily, 256>& FamilyByOpcode() {
  static const std::array<CommandFamily, 256> table = [] {
    std::array<CommandFamily, 256> t{};
    // Opcodes in the gaps between the ranges, such as 0x66 to 0x69, keep this value.
    t.fill(CommandFamily::None);
    for (const FamilyRange& range : kFamilyRanges)
      for (int op = range.first; op <= range.last; ++op) t[static_cast<std::size_t>(op)] = range.family;
    return t;
  }();
  return table;
}

using Kind = ParameterKind;

// The parameter rows of each family with a fixed list of rows.
struct FamilyRows {
  CommandFamily family;
  // In the order of the bytes in the script, since a reader steps through them by
  // ParameterByteCount.
  std::vector<ParameterKind> rows;
};

// Holds no entry for Conditional, whose word count comes from the opcode itself, nor for None;
// ParameterRowsOf deals with both.
const std::vector<FamilyRows>& FixedFamilyRows() {
  static const std::vector<FamilyRows> table = {
      {CommandFamily::ActionQueue, {Kind::QueueCount}},
      {CommandFamily::NoParameter, {}},
      {CommandFamily::Return, {}},
      {CommandFamily::OneByte, {Kind::Byte}},
      {CommandFamily::TwoBytes, {Kind::Byte, Kind::Byte}},
      {CommandFamily::ThreeBytes, {Kind::Byte, Kind::Byte, Kind::Byte}},
      {CommandFamily::FourBytes, {Kind::Byte, Kind::Byte, Kind::Byte, Kind::Byte}},
      {CommandFamily::MapData, {Kind::Byte, Kind::Byte, Kind::Byte, Kind::Byte, Kind::MapDataCell}},
      {CommandFamily::FiveBytes, {Kind::Byte, Kind::Byte, Kind::Byte, Kind::Byte, Kind::Byte}},
      {CommandFamily::Word, {Kind::Word}},
      {CommandFamily::ByteWord, {Kind::Byte, Kind::Word}},
      {CommandFamily::ThreeWords, {Kind::Word, Kind::Word, Kind::Word}},
      {CommandFamily::LoadMap, {Kind::Word, Kind::Byte, Kind::Byte, Kind::Byte}},
      {CommandFamily::Offset, {Kind::Address}},
      {CommandFamily::ChoiceOffsets, {Kind::AddressList}},
      {CommandFamily::IndexedOffsets, {Kind::Byte, Kind::AddressList}},
      {CommandFamily::ByteOffset, {Kind::Byte, Kind::Address}},
      {CommandFamily::ColorNibbles, {Kind::ColourNibble, Kind::IntensityNibble}},
  };
  return table;
}

// Indexed by the enumerator's number, so the names must stay in the order of CommandFamily; an
// enumerator added there needs its name at the same place here.
constexpr const char* kFamilyNames[] = {
    "None",      "ActionQueue",   "NoParameter",    "Return",     "OneByte",     "TwoBytes",     "ThreeBytes",
    "FourBytes", "MapData",       "FiveBytes",      "Word",       "ByteWord",    "ThreeWords",   "LoadMap",
    "Offset",    "ChoiceOffsets", "IndexedOffsets", "ByteOffset", "Conditional", "ColorNibbles",
};

}  // namespace

// Bytes 34 12 give 0x1234. A word that starts on the last byte of the script keeps its low byte
// and gets 0 for the high one.
std::int32_t ScriptWordAt(std::span<const std::uint8_t> script, std::int64_t position) {
  return ScriptByteAt(script, position) + 256 * ScriptByteAt(script, position + 1);
}

// Bytes 56 34 12 give 0x123456. The largest value, 0xFFFFFF, leaves room in 32 bits for the bias
// that ScriptAddressText adds.
std::int32_t ScriptAddressAt(std::span<const std::uint8_t> script, std::int64_t position) {
  return ScriptByteAt(script, position) + 256 * ScriptByteAt(script, position + 1) +
         65536 * ScriptByteAt(script, position + 2);
}

// Script address 0x1234 is shown as the hex of 0x0A1434.
std::string ScriptAddressText(std::int32_t scriptAddress) { return HexText(scriptAddress + kScriptAddressBias); }

CommandFamily FamilyOfOpcode(std::int32_t opcode) {
  // Checked before the table is indexed, as the parameter is wider than a byte.
  if (opcode < 0 || opcode > 0xFF) return CommandFamily::None;
  return FamilyByOpcode()[static_cast<std::size_t>(opcode)];
}

const char* CommandFamilyName(CommandFamily family) { return kFamilyNames[static_cast<int>(family)]; }

int ParameterByteCount(ParameterKind kind) {
  switch (kind) {
    case Kind::Byte:
    case Kind::IntensityNibble:
    case Kind::QueueCount:
      return 1;
    case Kind::Word:
      return 2;
    case Kind::Address:
      return 3;
    // Takes no byte of its own: the IntensityNibble that follows counts the byte they share, so
    // the pair adds up to 1.
    case Kind::ColourNibble:
    case Kind::MapDataCell:
    case Kind::AddressList:
      return 0;
  }
  return 0;
}

int ParameterDigitCount(ParameterKind kind) {
  switch (kind) {
    case Kind::Byte:
    // Both nibble kinds have two digits, though their value is at most 0xF.
    case Kind::ColourNibble:
    case Kind::IntensityNibble:
    case Kind::QueueCount:
      return 2;
    case Kind::Word:
      return 4;
    case Kind::Address:
      return 6;
    case Kind::MapDataCell:
    case Kind::AddressList:
      return 0;
  }
  return 0;
}

std::vector<ParameterKind> ParameterRowsOf(std::int32_t opcode) {
  const CommandFamily family = FamilyOfOpcode(opcode);
  // 0xC2 gives (2 + 1) = 3 words and then the address, four rows in all. Only the low three bits
  // count, so 0xCA has the same rows.
  if (family == CommandFamily::Conditional) {
    std::vector<ParameterKind> rows(static_cast<std::size_t>(ConditionalWordCount(opcode)), Kind::Word);
    rows.push_back(Kind::Address);
    return rows;
  }
  for (const FamilyRows& entry : FixedFamilyRows())
    if (entry.family == family) return entry.rows;
  // An opcode of no family ends here, with a head row and nothing after it.
  return {};
}

// The sizes that depend on data are worked out in the switch; the other families add up their
// parameter kinds. A position outside the script reads as opcode 0x00 with a count of 0 and so
// gives 2.
std::int32_t CommandLength(std::span<const std::uint8_t> script, std::int32_t position, std::uint8_t choiceCount) {
  const std::uint8_t opcode = ScriptByteAt(script, position);
  switch (FamilyOfOpcode(opcode)) {
    case CommandFamily::ActionQueue:
      // The opcode and the count byte, then the queue. A count byte of 0x83 means 3 queue bytes,
      // so the length is 5.
      return 2 + QueueByteCount(ScriptByteAt(script, std::int64_t{position} + 1));
    case CommandFamily::MapData:
      // The opcode and four bytes, of which the last two are the map's width and height, then one
      // byte per cell: 4 x 3 gives 5 + 12 = 17.
      return 5 + ScriptByteAt(script, std::int64_t{position} + 3) * ScriptByteAt(script, std::int64_t{position} + 4);
    case CommandFamily::ChoiceOffsets:
      // The number of addresses is not in the command, so the caller must pass the count of the
      // dialogue shown before; 2 choices give 7 bytes.
      return 1 + 3 * choiceCount;
    case CommandFamily::IndexedOffsets:
      // The byte after the opcode counts the addresses of three bytes each: 3 of them give 2 + 9 =
      // 11.
      return 2 + 3 * ScriptByteAt(script, std::int64_t{position} + 1);
    default:
      break;
  }
  // Starts at 1 for the opcode. 0xC1 adds two words and an address, 1 + 4 + 3 = 8; an opcode of no
  // family stays at 1.
  std::int32_t length = 1;
  for (ParameterKind kind : ParameterRowsOf(opcode)) length += ParameterByteCount(kind);
  return length;
}

// Map cells and address lists count as one row however many lines they hold, so 0x73 has 1 + 5 = 6
// rows and 0xB6 has 2.
std::optional<int> FixedBlockRowCount(std::int32_t opcode) {
  const CommandFamily family = FamilyOfOpcode(opcode);
  if (family == CommandFamily::None || family == CommandFamily::ActionQueue) return std::nullopt;
  return 1 + static_cast<int>(ParameterRowsOf(opcode).size());
}

ActionShape ActionShapeOf(std::int32_t code) {
  if (code < 0 || code > 0xFF) return ActionShape::NoLength;
  if (code <= 0xD1 || code == 0xD7 || code == 0xDC || code == 0xDD || code == 0xFF) return ActionShape::NoOperand;
  if ((code >= 0xE0 && code <= 0xE6) || (code >= 0xFA && code <= 0xFD)) return ActionShape::OneOperand;
  if (code == 0xD5) return ActionShape::TwoOperands;
  if (code == 0xF9) return ActionShape::Address;
  // Left over are 0xD2-0xD4, 0xD6, 0xD8-0xDB, 0xDE, 0xDF, 0xE7-0xF8 and 0xFE.
  return ActionShape::NoLength;
}

// NoLength gives 0 just as NoOperand does, so a caller that must tell them apart has to look at
// the shape itself.
int ActionOperandBytes(ActionShape shape) {
  switch (shape) {
    case ActionShape::OneOperand:
      return 1;
    case ActionShape::TwoOperands:
      return 2;
    case ActionShape::Address:
      return 3;
    case ActionShape::NoOperand:
    case ActionShape::NoLength:
      return 0;
  }
  return 0;
}

int ActionOperandRows(ActionShape shape) {
  switch (shape) {
    case ActionShape::OneOperand:
    // Three bytes but one row: the only shape whose byte and row counts differ.
    case ActionShape::Address:
      return 1;
    case ActionShape::TwoOperands:
      return 2;
    case ActionShape::NoOperand:
    case ActionShape::NoLength:
      return 0;
  }
  return 0;
}

}  // namespace ombrivale
