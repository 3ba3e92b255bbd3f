#pragma once

#include <cstdint>
#include <string>

#include "core/message_boxes.h"
#include "events/editor/edit_state.h"
#include "events/editor/event_editor_window.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// Twips per line of a reformatted address list or map data cell.
constexpr int kTwipsPerNormalizedLine = 250;

// One cell padded to `width` digits: spaces removed, "0"s put in front of a
// shorter text (an empty one becomes `width` zeros), a longer one left whole,
// then written back behind one leading space. Nothing else is checked.
void NormalizeCell(EventGrid& grid, std::int32_t row, int col, int width);

// `text` with CR LF and one space after every `lineLength` characters: the
// form of the multi-line cells (one address, or one map row, per line).
std::string JoinAsLines(const std::string& text, std::size_t lineLength);

// Brings the cells of the command block whose head row is `headRow` into the
// form that saving reads: each value padded by its parameter's width (2, 4
// or 6 digits), address lists (0xB6, 0xBE) and map data (0x73, 0x74) checked
// and reformatted one line per address or map row. The opcode comes from
// `headText`; an opcode of no family leaves every cell as it is.
//
// A list or map data cell that fails its check is left as it was: its
// message is shown, the grid's current cell and the in-cell editor (emptied,
// shown, focused) are put on it, and `state` marks which cell is typed again
// (LineAdded for map data, ValidationFailed for 0xB6, IndexedValidationFailed
// for 0xBE). Returns true then.
bool NormalizeCommandCells(EventGrid& grid, std::int32_t headRow, const std::string& headText, EditState& state,
                           EventEditorWindow& window, MessageBoxes& boxes);

}  // namespace ombrivale
