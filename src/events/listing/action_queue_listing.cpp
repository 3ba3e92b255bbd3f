/*
 * Turns one action of a queue into grid rows: a row with its code and explanation, then rows for
 * its operands. The texts and operand shapes come from a table of 256 entries, built on the first
 * lookup from the fixed texts, the computed move texts and ActionShapeOf. The decoder advances the
 * caller's position and queue index by the operand bytes only; the caller's loop adds the step for
 * the code byte.
 */
#include "events/listing/action_queue_listing.h"

#include <array>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

// One run of codes, both ends included, that share a text. Labels left out of the braces are null
// pointers.
struct ActionTexts {
  int first;
  int last;
  const char* explanation;
  std::array<const char*, 2> operandLabels;
};

constexpr const char* kXx = "xx";

// The codes with a text of their own; the moves 0x80-0x9F are computed.
constexpr ActionTexts kActionTexts[] = {
    {0x00, 0x3F, "Graphical Actions", {}},
    {0x40, 0x7F, "Graphical Actions Flipped Horizontally", {}},
    {0xA0, 0xA0, "Move Character Right/Up 1x1 Tiles", {}},
    {0xA1, 0xA1, "Move Character Right/Down 1x1 Tiles", {}},
    {0xA2, 0xA2, "Move Character Left/Up 1x1 Tiles", {}},
    {0xA3, 0xA3, "Move Character Left/Down 1x1 Tiles", {}},
    {0xA4, 0xA4, "Move Character Right/Up 1x2 Tiles", {}},
    {0xA5, 0xA5, "Move Character Right/Up 2x1 Tiles", {}},
    {0xA6, 0xA6, "Move Character Right/Down 1x2 Tiles", {}},
    {0xA7, 0xA7, "Move Character Right/Down 2x1 Tiles", {}},
    {0xA8, 0xA8, "Move Character Left/Up 1x2 Tiles", {}},
    {0xA9, 0xA9, "Move Character Left/Up 2x1 Tiles", {}},
    {0xAA, 0xAA, "Move Character Left/Down 1x2 Tiles", {}},
    {0xAB, 0xAB, "Move Character Left/Down 2x1 Tiles", {}},
    {0xC0, 0xC0, "Set Character's Movement Speed to Slowest", {}},
    {0xC1, 0xC1, "Set Character's Movement Speed to Slow", {}},
    {0xC2, 0xC2, "Set Character's Movement Speed to Normal", {}},
    {0xC3, 0xC3, "Set Character's Movement Speed to Fast", {}},
    {0xC4, 0xC4, "Set Character's Movement Speed to Fastest", {}},
    {0xC5, 0xC5, "Set Character to Walk when Moved", {}},
    {0xC6, 0xC6, "Set Character to Stay Still when Moved", {}},
    {0xC7, 0xC8, "Unknown", {}},
    {0xCC, 0xCC, "Turn Character Up", {}},
    {0xCD, 0xCD, "Turn Chracter Right", {}},
    {0xCE, 0xCE, "Turn Character Down", {}},
    {0xCF, 0xCF, "Turn Character Left", {}},
    {0xD0, 0xD0, "Unknown", {}},
    {0xD1, 0xD1, "Make Character Disappear", {}},
    {0xD5, 0xD5, "Set Position", {"Destination X", "Destination Y"}},
    {0xD7, 0xD7, "Unknown", {}},
    {0xDC, 0xDC, "Make Character Jump (Low)", {}},
    {0xDD, 0xDD, "Make Character Jump (High)", {}},
    {0xE0, 0xE0, "Pause for xx Units", {kXx}},
    {0xE1, 0xE1, "Set event bit $1E80 + xx ($1E80 + $0xx)", {kXx}},
    {0xE2, 0xE2, "Set event bit $1EA0 + xx ($1E80 + $1xx)", {kXx}},
    {0xE3, 0xE3, "Set event bit $1EC0 + xx ($1E80 + $2xx)", {kXx}},
    {0xE4, 0xE4, "Clear event bit $1E80 + xx ($1E80 + $0xx)", {kXx}},
    {0xE5, 0xE5, "Clear event bit $1EA0 + xx ($1E80 + $1xx)", {kXx}},
    {0xE6, 0xE6, "Clear event bit $1EC0 + xx ($1E80 + $2xx)", {kXx}},
    {0xF9, 0xF9, "Branch to Sub Action Queue Code", {"Offset"}},
    {0xFA, 0xFA, "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch backwards xx bytes in the queue", {kXx}},
    {0xFB, 0xFB, "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch forwards xx bytes in the queue", {kXx}},
    {0xFC, 0xFC, "Branch backwards xx bytes in the queue", {kXx}},
    {0xFD, 0xFD, "Branch forwards xx bytes in the queue", {kXx}},
    {0xFF, 0xFF, "End Queue", {}},
};

constexpr const char* kMoveDirections[4] = {"Up", "Right", "Down", "Left"};

// "Move Character " + direction + n + " Tile(s)" for the codes 0x80-0x9F:
// the low two bits give the direction, the rest the number of tiles - 1.
std::string MoveText(int code) {
  // For 0x86 the offset is 6: 6 / 4 + 1 gives 2 tiles and 6 & 3 gives 2, so the text is "Move
  // Character Down 2 Tiles". 0x9F, the last one, gives 8 tiles to the left.
  const int tiles = (code - 0x80) / 4 + 1;
  return std::string("Move Character ") + kMoveDirections[code & 3] + " " + std::to_string(tiles) +
         (tiles == 1 ? " Tile" : " Tiles");
}

const std::array<ActionCodeEntry, 256>& EntriesByCode() {
  // A function-local static is built once, on first use, and lives until the program ends, so
  // references to its entries stay valid.
  static const std::array<ActionCodeEntry, 256> table = [] {
    std::array<ActionCodeEntry, 256> t{};
    // Codes without a text get their shape as well, but hasEntry stays false for them. The counter
    // is an int because an 8-bit one would wrap before reaching 256.
    for (int code = 0; code < 256; ++code) t[static_cast<std::size_t>(code)].shape = ActionShapeOf(code);
    for (const ActionTexts& texts : kActionTexts) {
      for (int code = texts.first; code <= texts.last; ++code) {
        ActionCodeEntry& entry = t[static_cast<std::size_t>(code)];
        entry.hasEntry = true;
        entry.explanation = texts.explanation;
        entry.operandLabels[0] = texts.operandLabels[0];
        entry.operandLabels[1] = texts.operandLabels[1];
      }
    }
    // No row of kActionTexts covers this range, so nothing set above is overwritten.
    for (int code = 0x80; code <= 0x9F; ++code) {
      ActionCodeEntry& entry = t[static_cast<std::size_t>(code)];
      entry.hasEntry = true;
      entry.explanation = MoveText(code);
    }
    return t;
  }();
  return table;
}

}  // namespace

// An 8-bit code cannot index outside the 256 entries.
const ActionCodeEntry& ActionCodeTable(std::uint8_t code) { return EntriesByCode()[code]; }

// With pos 10 the code is at 12 and its operands start at 13. Two operand bytes move pos to 12,
// the caller's step makes it 13, and the next code is read at 15.
void DecodeActionQueueCommand(std::int32_t& pos, std::int32_t& gridRow, std::span<const std::uint8_t> script,
                              std::int32_t& queueIndex, EventGrid& grid, const NotesTextWriter& notesText) {
  gridRow += 1;
  const std::uint8_t code = ScriptByteAt(script, std::int64_t{pos} + 2);
  if (notesText) notesText(std::to_string(code));
  const ActionCodeEntry& entry = ActionCodeTable(code);

  // The row is appended before its cells are set, and gridRow must match it, so the caller has to
  // come in with the grid's last row.
  grid.AddItem(" ");
  grid.SetTextMatrix(gridRow, SecondaryColumn, HexText(code));
  grid.SetTextMatrix(gridRow, ExplanationColumn, entry.explanation);
  // Without an entry no operands are read and pos and queueIndex stay put, so the caller takes the
  // very next byte as an action.
  if (!entry.hasEntry) return;

  // Rows and bytes are counted apart: an address fills one row but takes three bytes. There are
  // two labels per entry, so the row count must not exceed 2.
  const int operandRows = ActionOperandRows(entry.shape);
  for (int i = 0; i < operandRows; ++i) {
    grid.AddItem(" ");
    gridRow += 1;
    const std::int64_t operandAt = std::int64_t{pos} + 3 + i;
    const std::string value = entry.shape == ActionShape::Address
                                  ? ScriptAddressText(ScriptAddressAt(script, operandAt))
                                  : HexText(ScriptByteAt(script, operandAt));
    grid.SetTextMatrix(gridRow, TertiaryColumn, value);
    grid.SetTextMatrix(gridRow, ExplanationColumn, entry.operandLabels[i]);
  }
  const int m = ActionOperandBytes(entry.shape);
  // Moved only after the loop, which reckons operand places from the old pos. queueIndex moves by
  // the same amount because operand bytes count towards the queue's length.
  pos += m;
  queueIndex += m;
}

}  // namespace ombrivale
