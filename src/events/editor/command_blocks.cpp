/*
 * Finds where command blocks begin and end, going by the grid's texts. A row with a non-blank
 * opcode cell begins a block, and the next such row or the grid's end closes it; the searches up
 * and down and the queue walk rest on that one test. The text helpers strip spaces and line breaks
 * so that cells can be measured by their digits.
 */
#include "events/editor/command_blocks.h"

#include <algorithm>

#include "core/hex_text.h"

namespace ombrivale {

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
  return out;
}

std::string WithoutSpacesAndLineBreaks(const std::string& text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [](char c) { return c != ' ' && c != '\r' && c != '\n'; });
  return out;
}

std::size_t SignificantHexDigits(const std::string& text) {
  const std::string digits = WithoutSpacesAndLineBreaks(text);
  const std::size_t first = digits.find_first_not_of('0');
  // " 00A02" leaves "00A02", whose first other digit is at index 2, so 3 is returned; an empty
  // text or one of zeros gives 0.
  return first == std::string::npos ? 0 : digits.size() - first;
}

bool IsHeadRow(const EventGrid& grid, std::int32_t row) {
  return grid.HasRow(row) && !IsBlankText(grid.TextMatrix(row, PrimaryColumn));
}

bool IsReturnHeadRow(const EventGrid& grid, std::int32_t row) {
  if (!IsHeadRow(grid, row)) return false;
  const std::string digits = CleanHexText(grid.TextMatrix(row, PrimaryColumn));
  const std::size_t first = digits.find_first_not_of('0');
  return first != std::string::npos && digits.substr(first) == "FE";
}

std::optional<std::int32_t> LastReturnRow(const EventGrid& grid) {
  for (std::int32_t r = grid.Rows() - 1; r >= EventGrid::kFixedRows; --r)
    if (IsReturnHeadRow(grid, r)) return r;
  return std::nullopt;
}

std::optional<std::int32_t> HeadRowOf(const EventGrid& grid, std::int32_t row) {
  for (std::int32_t r = std::min(row, grid.Rows() - 1); r >= EventGrid::kFixedRows; --r)
    if (IsHeadRow(grid, r)) return r;
  return std::nullopt;
}

std::int32_t NextHeadRowBelow(const EventGrid& grid, std::int32_t row) {
  for (std::int32_t r = std::max(row + 1, EventGrid::kFixedRows); r < grid.Rows(); ++r)
    if (IsHeadRow(grid, r)) return r;
  return grid.Rows();
}

std::int32_t WalkQueueBlock(const EventGrid& grid, std::int32_t headRow, MessageBoxes& boxes,
                            const std::function<void(std::int32_t actionRow, ActionShape shape)>& visit) {
  const std::int32_t blockRows = NextHeadRowBelow(grid, headRow) - headRow;
  std::int32_t count = ParseHexCopy(grid.TextMatrix(headRow + 1, SecondaryColumn), boxes).value & 0xFF;
  // Each action adds its operand rows to both the count and the row index,
  // so the walk ends after count - 1 actions, the end action not looked at.
  for (std::int32_t k = 0; k != count - 1;) {
    const std::int32_t actionRow = headRow + 2 + k;
    // A count of 0 makes the loop's target -1, which k never meets, so this test is what ends that
    // walk.
    if (actionRow - headRow >= blockRows) return blockRows;
    const ActionShape shape = ActionShapeOf(ParseHexCopy(grid.TextMatrix(actionRow, SecondaryColumn), boxes).value);
    if (visit) visit(actionRow, shape);
    const int operandRows = ActionOperandRows(shape);
    // The distance from k to count - 1 shrinks by one per action. With count 3 and two operand
    // rows on the first action, count becomes 5 and k becomes 3; a second action without operands
    // makes k 4, the walk ends, and 5 + 2 = 7 rows are returned.
    count += operandRows;
    k += 1 + operandRows;
  }
  return std::min(count + 2, blockRows);
}

}  // namespace ombrivale
