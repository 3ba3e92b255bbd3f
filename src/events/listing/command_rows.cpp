/*
 * Lists one command as a head row followed by a row for each parameter. ListTabledCommand gets the
 * row kinds from ParameterRowsOf, turns back before writing if one needs more than its own bytes,
 * then reads each value at a cursor that ParameterByteCount advances. The writers share the
 * listing's grid and gridRow: the head row goes at the current gridRow, and each parameter row
 * moves it on by one.
 */
#include "events/listing/command_rows.h"

#include <vector>

#include "core/bit_string.h"
#include "core/hex_text.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

namespace {

// The colour pair byte's two halves through its bit string: characters 1-4
// are the colour, 5-8 the intensity.
std::uint32_t ColourPairHalf(std::uint8_t value, bool colour) {
  // 0x5A, bits 01011010, gives 5 for the colour and 0xA for the intensity.
  return BitStringValue(BitsOfByte(value).substr(colour ? 0 : 4, 4));
}

bool IsTabledKind(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Byte:
    case ParameterKind::Word:
    case ParameterKind::Address:
    case ParameterKind::ColourNibble:
    case ParameterKind::IntensityNibble:
      return true;
    case ParameterKind::QueueCount:
    case ParameterKind::MapDataCell:
    case ParameterKind::AddressList:
      return false;
  }
  return false;
}

std::string ValueText(std::span<const std::uint8_t> script, std::int64_t at, ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Word:
      return HexText(ScriptWordAt(script, at));
    case ParameterKind::Address:
      return ScriptAddressText(ScriptAddressAt(script, at));
    case ParameterKind::ColourNibble:
      return HexText(ColourPairHalf(ScriptByteAt(script, at), true));
    case ParameterKind::IntensityNibble:
      return HexText(ColourPairHalf(ScriptByteAt(script, at), false));
    // Byte ends here; the untabled kinds would too, but ListTabledCommand has turned them away
    // before.
    default:
      return HexText(ScriptByteAt(script, at));
  }
}

}  // namespace

void WriteHeadRow(ScriptListing& listing, std::uint8_t opcode, const std::string& explanation) {
  listing.grid.AddItem(" ");
  listing.grid.SetTextMatrix(listing.gridRow, PrimaryColumn, HexText(opcode));
  listing.grid.SetTextMatrix(listing.gridRow, ExplanationColumn, explanation);
}

std::int32_t WriteParameterRow(ScriptListing& listing, const std::string& value, const std::string& label) {
  listing.grid.AddItem(" ");
  // The row stepped to is the spare one left by the row before, so a head row must have been
  // written first.
  listing.gridRow += 1;
  listing.grid.SetTextMatrix(listing.gridRow, SecondaryColumn, value);
  listing.grid.SetTextMatrix(listing.gridRow, ExplanationColumn, label);
  return listing.gridRow;
}

bool ListTabledCommand(ScriptListing& listing, std::uint8_t opcode) {
  const std::vector<ParameterKind> rows = ParameterRowsOf(opcode);
  for (ParameterKind kind : rows)
    if (!IsTabledKind(kind)) return false;
  if (EventOpcodeTable(opcode).dialogue != DialogueRow::None) return false;

  WriteHeadRow(listing, opcode, EventOpcodeTable(opcode).explanation);
  std::int64_t at = std::int64_t{listing.pos} + 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    WriteParameterRow(listing, ValueText(listing.script, at, rows[i]), ParameterLabel(opcode, static_cast<int>(i)));
    // A ColourNibble adds 0, so the IntensityNibble after it reads the same byte. For 0x55 at pos
    // 10 both read position 11 and the cursor ends at 12.
    at += ParameterByteCount(rows[i]);
  }
  // The cursor is one past the command; pos goes back to its last byte, 11 in that case.
  listing.pos = static_cast<std::int32_t>(at - 1);
  return true;
}

}  // namespace ombrivale
