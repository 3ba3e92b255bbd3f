#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "events/listing/event_grid.h"

namespace ombrivale {

// The event script window's editing state, shared by the in-cell editor's
// handlers, the normalising of a command block and the template inserting.
struct EditState {
  // Moves of the editor still to be made through a newly inserted command:
  // its row count once inserted (0 for a one-row command), one less per row
  // typed.
  std::int32_t BlockRowCount = 0;
  // 1: the dialogue of a new dialogue command is listed once its number is in.
  std::int32_t DialogueFlag = 0;
  // 1: the count of a new action queue is awaited.
  std::int32_t QueueFlag = 0;
  // Actions still to be typed into a new queue.
  std::int32_t ActionsLeft = 0;
  // Operand rows of the queue action just typed still to be filled.
  std::int32_t OperandsLeft = 0;
  // 1: the text in the editor is the last operand of an action, not a code.
  std::int32_t OperandsDone = 0;
  // 1: the next opcode entry fills the row that "Add Item" added; or the map
  // data of a 0x73 or 0x74 command was rejected and is typed again.
  std::int32_t LineAdded = 0;
  // 1: the address list of a 0xB6 command was rejected and is typed again.
  std::int32_t ValidationFailed = 0;
  // 1: the address list of a 0xBE command was rejected and is typed again.
  std::int32_t IndexedValidationFailed = 0;

  // The entry of a new command or queue is going on.
  bool EntryGoingOn() const { return BlockRowCount > 0 || ActionsLeft > 0 || OperandsLeft > 0; }

  // What a click clears: everything of an entry (not the re-entry marks).
  void ClearEntry() {
    BlockRowCount = 0;
    DialogueFlag = 0;
    QueueFlag = 0;
    ActionsLeft = 0;
    OperandsLeft = 0;
    OperandsDone = 0;
  }
};

// The cells that Save reads back (the opcode, parameter and operand columns
// of every row) as the script was listed or last saved. The grid holds
// edits not yet saved while its cells differ from these; a change undone
// (a row added and given up, a command that could not be removed) is none.
class ListedCells {
 public:
  explicit ListedCells(const EventGrid& grid) { Take(grid); }

  void Take(const EventGrid& grid) {
    rows_.resize(static_cast<std::size_t>(grid.Rows()));
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < kColumns; ++c) rows_[static_cast<std::size_t>(r)][c] = grid.TextMatrix(r, c);
  }

  bool DifferFrom(const EventGrid& grid) const {
    if (static_cast<std::size_t>(grid.Rows()) != rows_.size()) return true;
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < kColumns; ++c)
        if (rows_[static_cast<std::size_t>(r)][c] != grid.TextMatrix(r, c)) return true;
    return false;
  }

 private:
  static constexpr int kColumns = TertiaryColumn + 1;
  std::vector<std::array<std::string, kColumns>> rows_;
};

}  // namespace ombrivale
