#include <string>

#include "core/hex_text.h"
#include "events/listing/command_listing.h"
#include "events/listing/command_rows.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

namespace {

// 0x73 and 0x74: X, Y, width and height, then one cell of H lines of W
// two-digit values, each value followed by a space and each line by CR LF.
void ListMapData(ScriptListing& listing, std::uint8_t opcode) {
  WriteHeadRow(listing, opcode, EventOpcodeTable(opcode).explanation);
  const std::int64_t start = listing.pos;
  for (int i = 0; i < 4; ++i)
    WriteParameterRow(listing, HexText(ScriptByteAt(listing.script, start + 1 + i)), ParameterLabel(opcode, i));
  const int width = ScriptByteAt(listing.script, start + 3);
  const int height = ScriptByteAt(listing.script, start + 4);

  std::string data;
  data.reserve(static_cast<std::size_t>(height) * (3 * static_cast<std::size_t>(width) + 2));
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const std::uint8_t value = ScriptByteAt(listing.script, start + 5 + std::int64_t{r} * width + c);
      if (value < 0x10) data += '0';
      data += HexText(value);
      data += ' ';
    }
    data += "\r\n";
  }
  const std::int32_t row = WriteParameterRow(listing, data, ParameterLabel(opcode, 4));
  listing.grid.SetRowHeight(row, RowHeightForLines(height, kTwipsPerListedLine));
  listing.pos = static_cast<std::int32_t>(start + 4 + std::int64_t{width} * height);
}

// `count` script addresses from `first` on, one per line, each line ended by
// CR LF; in one cell, 250 twips per address.
std::int32_t WriteAddressList(ScriptListing& listing, std::int64_t first, int count, const std::string& label) {
  std::string list;
  for (int i = 0; i < count; ++i) list += ScriptAddressText(ScriptAddressAt(listing.script, first + 3 * i)) + "\r\n";
  const std::int32_t row = WriteParameterRow(listing, list, label);
  listing.grid.SetRowHeight(row, RowHeightForLines(count, kTwipsPerListedLine));
  return row;
}

// 0xB6: one address per choice of the dialogue before it.
void ListChoiceJump(ScriptListing& listing, std::uint8_t opcode) {
  WriteHeadRow(listing, opcode, EventOpcodeTable(opcode).explanation);
  const int count = listing.choiceCount;
  WriteAddressList(listing, std::int64_t{listing.pos} + 1, count, ParameterLabel(opcode, 0));
  listing.pos += 3 * count;
}

// 0xBE: its count, which the next 0xB6 also takes, then that many addresses.
void ListIndexedJump(ScriptListing& listing, std::uint8_t opcode) {
  WriteHeadRow(listing, opcode, EventOpcodeTable(opcode).explanation);
  const std::uint8_t count = ScriptByteAt(listing.script, std::int64_t{listing.pos} + 1);
  WriteParameterRow(listing, HexText(count), ParameterLabel(opcode, 0));
  listing.choiceCount = count;
  WriteAddressList(listing, std::int64_t{listing.pos} + 2, count, ParameterLabel(opcode, 1));
  listing.pos += 1 + 3 * count;
}

}  // namespace

void DecodeEventCommand70ToBF(ScriptListing& listing) {
  const std::uint8_t opcode = ScriptByteAt(listing.script, listing.pos);
  if (ListingDecoderOf(opcode) != ListingDecoder::Commands70ToBF) {
    listing.notHandled = true;
    return;
  }
  switch (FamilyOfOpcode(opcode)) {
    case CommandFamily::MapData:
      ListMapData(listing, opcode);
      break;
    case CommandFamily::ChoiceOffsets:
      ListChoiceJump(listing, opcode);
      break;
    case CommandFamily::IndexedOffsets:
      ListIndexedJump(listing, opcode);
      break;
    default:
      ListTabledCommand(listing, opcode);
      break;
  }
}

}  // namespace ombrivale
