#pragma once

#include <cstdint>
#include <string>

#include "core/message_boxes.h"
#include "events/editor/edit_state.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// Rows of the block of `opcode` whose head row is `headRow`: fixed by the
// opcode's family, walked for an action queue (never past the block); 0 for
// an opcode of no family.
std::int32_t CommandBlockRows(const EventGrid& grid, std::int32_t headRow, std::int32_t opcode, MessageBoxes& boxes);

// Removes the rows of the command whose opcode text is `prevOpcodeText` and
// whose head row is `editRow`, each removal at `editRow`. Stops at the grid's
// end. An opcode of no family removes nothing.
void RemoveCommandRows(EventGrid& grid, const std::string& prevOpcodeText, std::int32_t editRow, MessageBoxes& boxes);

// Inserts at `editRow` the block of the opcode typed in `typedOpcodeText`:
// its head row (a space and the opcode in hex) and its empty parameter rows,
// with the template's texts. Leaves BlockRowCount at the new block's row
// count (0 for a one-row command) and `paramIndex` at 0, and sets QueueFlag
// for an action queue and DialogueFlag for a dialogue command. An opcode of
// no family, or a row where none can be inserted, inserts nothing and
// changes no state. Returns the rows inserted.
std::int32_t InsertCommandTemplate(EventGrid& grid, const std::string& typedOpcodeText, std::int32_t editRow,
                                   EditState& state, std::int32_t& paramIndex, MessageBoxes& boxes);

}  // namespace ombrivale
