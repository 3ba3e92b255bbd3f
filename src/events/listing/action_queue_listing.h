#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// Receives the text that the action-queue listing puts into the main
// window's notes field: each action code it lists, in decimal.
using NotesTextWriter = std::function<void(const std::string& decimalText)>;

// ActionCodeTable: explanation and operands of one action code of a queue.
struct ActionCodeEntry {
  // False for the codes the table has no entry for; they are listed as an
  // action row with their code and an empty explanation.
  bool hasEntry = false;
  std::string explanation;
  ActionShape shape = ActionShape::NoLength;
  // Column 3 of each operand row (Address: one row for all three bytes).
  const char* operandLabels[2] = {};
};

const ActionCodeEntry& ActionCodeTable(std::uint8_t code);

// Lists the action whose code is at script position pos + 2: its action row
// (code in SecondaryColumn) and its operand rows (values in TertiaryColumn),
// each appended at the end of the grid right before it is written at the
// next gridRow. gridRow comes in as the last row written and goes out as the
// last row this call wrote; pos and queueIndex advance by the operand bytes
// read. `notesText`, when set, receives the code in decimal first.
void DecodeActionQueueCommand(std::int32_t& pos, std::int32_t& gridRow, std::span<const std::uint8_t> script,
                              std::int32_t& queueIndex, EventGrid& grid, const NotesTextWriter& notesText);

}  // namespace ombrivale
