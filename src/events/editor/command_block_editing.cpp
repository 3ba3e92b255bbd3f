/*
 * Counts the grid rows a command takes, and uses the count to remove an old command. A queue is
 * counted by walking its cells, so removal needs the old rows still in place when it starts.
 * Insertion adds the head row, then the empty rows below it, then the template texts, and last
 * sets the shared edit state for the typing that follows.
 */
#include "events/editor/command_block_editing.h"

#include "core/hex_text.h"
#include "events/editor/command_blocks.h"
#include "events/editor/command_templates.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

std::int32_t CommandBlockRows(const EventGrid& grid, std::int32_t headRow, std::int32_t opcode, MessageBoxes& boxes) {
  switch (FamilyOfOpcode(opcode)) {
    case CommandFamily::None:
      return 0;
    case CommandFamily::ActionQueue:
      // With an empty visitor the walk just counts rows.
      return WalkQueueBlock(grid, headRow, boxes, {});
    default:
      return FixedBlockRowCount(opcode).value_or(0);
  }
}

void RemoveCommandRows(EventGrid& grid, const std::string& prevOpcodeText, std::int32_t editRow, MessageBoxes& boxes) {
  const std::int32_t opcode = ParseHexCopy(prevOpcodeText, boxes).value;
  const std::int32_t rows = CommandBlockRows(grid, editRow, opcode, boxes);
  for (std::int32_t i = 0; i < rows; ++i)
    if (!grid.RemoveItem(editRow)) break;
}

std::int32_t InsertCommandTemplate(EventGrid& grid, const std::string& typedOpcodeText, std::int32_t editRow,
                                   EditState& state, std::int32_t& paramIndex, MessageBoxes& boxes) {
  const std::int32_t opcode = ParseHexCopy(typedOpcodeText, boxes).value;
  const CommandFamily family = FamilyOfOpcode(opcode);
  std::int32_t rows = 0;
  if (family == CommandFamily::ActionQueue) {
    rows = 2;  // the head and the count row; the actions are typed later
  } else if (family != CommandFamily::None) {
    rows = FixedBlockRowCount(opcode).value_or(0);
  }
  // The head's insertion decides: when it fails, neither the rows nor the state have been touched
  // yet.
  if (rows == 0 || !grid.AddItem(" " + HexText(opcode), editRow)) return 0;
  for (std::int32_t i = 1; i < rows; ++i) grid.AddItem("", editRow + 1);
  DescribeInsertedCommand(grid, opcode, editRow);

  // A block of 3 rows stores 3; a one-row command stores 0, so it does not make EntryGoingOn true.
  state.BlockRowCount = rows == 1 ? 0 : rows;
  paramIndex = 0;
  if (family == CommandFamily::ActionQueue) state.QueueFlag = 1;
  if (EventOpcodeTable(static_cast<std::uint8_t>(opcode)).dialogue != DialogueRow::None) state.DialogueFlag = 1;
  return rows;
}

}  // namespace ombrivale
