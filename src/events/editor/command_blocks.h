#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/message_boxes.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// A cell is blank when it holds nothing but spaces.
bool IsBlankText(const std::string& text);
// The text with every space removed.
std::string WithoutSpaces(const std::string& text);
// The text with every space, CR and LF removed.
std::string WithoutSpacesAndLineBreaks(const std::string& text);

// Hex digits of the value a cell's text stands for: its characters without
// spaces and line breaks, leading zeros not counted. A value of more than
// eight digits does not fit the 32 bits the hex parser keeps.
std::size_t SignificantHexDigits(const std::string& text);
constexpr std::size_t kMostHexDigitsParsed = 8;

// A head row is a row whose opcode cell is not blank.
bool IsHeadRow(const EventGrid& grid, std::int32_t row);
// A head row whose opcode is the Return command (FE).
bool IsReturnHeadRow(const EventGrid& grid, std::int32_t row);
// The last Return head row of the grid, if any.
std::optional<std::int32_t> LastReturnRow(const EventGrid& grid);
// The head row of a row: the nearest row at or above it (down to row 1)
// whose opcode cell is not blank; none when there is no such row.
std::optional<std::int32_t> HeadRowOf(const EventGrid& grid, std::int32_t row);
// The first head row below `row`, or the grid's row count when there is none:
// the end of the block whose head is `row`, as far as the grid shows it.
std::int32_t NextHeadRowBelow(const EventGrid& grid, std::int32_t row);

// Walks the action queue whose head row is `headRow` the way the editor
// counts a queue: the count cell (the row below the head) read as the number
// of the queue's actions with its end action, all 8 bits as they are. Every
// action before the last is handed to `visit` with its row and shape, and its
// operand rows are stepped over. The walk never leaves the block: it ends at
// the next head row or the grid's end, however large the count, so a count of
// queue bytes (as the listing shows it) or of 0 walks the whole block.
// Returns the block's rows, head and count row included. Cells are read with
// the hex parser, which reports what is not hex through `boxes`.
std::int32_t WalkQueueBlock(const EventGrid& grid, std::int32_t headRow, MessageBoxes& boxes,
                            const std::function<void(std::int32_t actionRow, ActionShape shape)>& visit);

}  // namespace ombrivale
