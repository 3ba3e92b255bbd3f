/*
 * Rewrites the cells of one command block in padded form, led by the parameter kinds of its
 * opcode. NormalizeCommandCells parses the opcode and runs a temporary BlockNormalizer, which pads
 * the head cell and then goes down the parameter rows, one grid row per kind. Address lists and
 * map data are checked before they are rewritten, and the first that fails ends the run with the
 * editor placed over it. Rows are taken from the top because the map data check needs the width
 * and height read further up.
 */
#include "events/editor/cell_normalizing.h"

#include <vector>

#include "core/hex_text.h"
#include "events/editor/address_lists.h"
#include "events/editor/command_blocks.h"
#include "events/listing/event_command_set.h"

namespace ombrivale {

namespace {

// A map byte takes two digits, so a map of width 4 and height 3 needs 4 * 3 * 2 = 24 digits, 8 to
// a line.
constexpr std::size_t kMapValueDigits = 2;

constexpr const char* kAddressListMessage =
    "Each offset must be 6 digit hex, (i.e. 0A0200 or some such thing)\r\n"
    "You can use spaces as seporators, but nothing else or so help me God...";
constexpr const char* kAddressListTitle = "Oh no jou dihdn't";
constexpr const char* kMapDataMessage =
    "You've entered the map data in an incorrect format.\r\n"
    "Each byte must be two didgit hex (i.e. 01 or 1F)\r\n"
    "and you must enter exactly (Width*Height) bytes of data.";
constexpr const char* kMapDataTitle = "Nope";

class BlockNormalizer {
 public:
  BlockNormalizer(EventGrid& grid, std::int32_t headRow, EditState& state, EventEditorWindow& window,
                  MessageBoxes& boxes)
      : grid_(grid), headRow_(headRow), state_(state), window_(window), boxes_(boxes) {}

  // True means a cell was rejected: rows above it are already rewritten and rows below it are
  // untouched. False stands for success and also for an opcode of no family.
  bool Run(std::int32_t opcode) {
    const CommandFamily family = FamilyOfOpcode(opcode);
    if (family == CommandFamily::None) return false;
    NormalizeCell(grid_, headRow_, PrimaryColumn, 2);

    const std::vector<ParameterKind> rows = ParameterRowsOf(opcode);
    std::int64_t mapWidth = 0;
    std::int64_t mapHeight = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::int32_t row = headRow_ + 1 + static_cast<std::int32_t>(i);
      switch (rows[i]) {
        case ParameterKind::QueueCount:
          // Padding comes first: it turns an empty count into 00, so the queue walk, which parses
          // this same cell, finds digits in it.
          NormalizeCell(grid_, row, SecondaryColumn, ParameterDigitCount(rows[i]));
          NormalizeQueueActions();
          break;
        case ParameterKind::AddressList: {
          std::int32_t& mark =
              family == CommandFamily::ChoiceOffsets ? state_.ValidationFailed : state_.IndexedValidationFailed;
          if (!CheckAddressList(row, mark)) return true;
          break;
        }
        case ParameterKind::MapDataCell:
          if (!CheckMapData(row, mapWidth, mapHeight)) return true;
          break;
        default:
          NormalizeCell(grid_, row, SecondaryColumn, ParameterDigitCount(rows[i]));
          // Map data takes its width and height from rows +3 and +4 (the
          // low bytes, as saving writes them); the number of addresses of
          // 0xBE is only put through the parser, which reports a bad one.
          if (family == CommandFamily::MapData && i == 2) mapWidth = ValueAfterSpace(row) & 0xFF;
          if (family == CommandFamily::MapData && i == 3) mapHeight = ValueAfterSpace(row) & 0xFF;
          if (family == CommandFamily::IndexedOffsets && i == 0) ValueAfterSpace(row);
          break;
      }
    }
    return false;
  }

 private:
  // The value of a cell just padded (the parser drops its leading space).
  std::int32_t ValueAfterSpace(std::int32_t row) {
    return ParseHexCopy(grid_.TextMatrix(row, SecondaryColumn), boxes_).value;
  }

  // Every action row and operand row but the last action's, which is the
  // end action of a queue typed with the number of its actions.
  void NormalizeQueueActions() {
    // The walk tests action rows against the block's end but not operand rows, so the end is
    // needed here too: without it, an action cut short would have padding written into the next
    // command's rows.
    const std::int32_t blockEnd = NextHeadRowBelow(grid_, headRow_);
    WalkQueueBlock(grid_, headRow_, boxes_, [&](std::int32_t actionRow, ActionShape shape) {
      if (shape == ActionShape::NoLength) return;
      // The walk has parsed this cell before calling back, so rewriting it here cannot change the
      // shape in use.
      NormalizeCell(grid_, actionRow, SecondaryColumn, ParameterDigitCount(ParameterKind::Byte));
      const int width =
          ParameterDigitCount(shape == ActionShape::Address ? ParameterKind::Address : ParameterKind::Byte);
      for (int i = 1; i <= ActionOperandRows(shape) && actionRow + i < blockEnd; ++i)
        NormalizeCell(grid_, actionRow + i, TertiaryColumn, width);
    });
  }

  // The list as the listing shows it passes as well as one typed with six
  // digits per address; what is no address is typed again.
  bool CheckAddressList(std::int32_t row, std::int32_t& mark) {
    const std::optional<std::vector<AddressListEntry>> addresses =
        ParseAddressList(grid_.TextMatrix(row, SecondaryColumn));
    if (!addresses) return Reject(row, kAddressListMessage, kAddressListTitle, mark);
    grid_.SetRowHeight(row, RowHeightForLines(static_cast<std::int64_t>(addresses->size()), kTwipsPerNormalizedLine));
    grid_.SetTextMatrix(row, SecondaryColumn, AddressListCellText(*addresses));
    return true;
  }

  bool CheckMapData(std::int32_t row, std::int64_t width, std::int64_t height) {
    // Line breaks go as well as spaces, so a cell already split into map rows passes the check
    // again.
    const std::string digits = WithoutSpacesAndLineBreaks(grid_.TextMatrix(row, SecondaryColumn));
    if (static_cast<std::int64_t>(digits.size()) != width * height * static_cast<std::int64_t>(kMapValueDigits))
      return Reject(row, kMapDataMessage, kMapDataTitle, state_.LineAdded);
    grid_.SetRowHeight(row, RowHeightForLines(height, kTwipsPerNormalizedLine));
    grid_.SetTextMatrix(row, SecondaryColumn,
                        " " + JoinAsLines(digits, static_cast<std::size_t>(width) * kMapValueDigits));
    return true;
  }

  // The user types the cell again: the editor waits over it, empty.
  bool Reject(std::int32_t row, const char* message, const char* title, std::int32_t& mark) {
    boxes_.Inform(message, std::string(title));
    // The current cell is set first because CellLeft and CellTop take no row or column and are
    // read for that cell.
    grid_.SetRow(row);
    grid_.SetCol(SecondaryColumn);
    window_.MoveEditor(EventGrid::kLeft + grid_.CellLeft(), EventGrid::kTop + grid_.CellTop());
    window_.SetEditorText("");
    window_.SetEditorVisible(true);
    window_.FocusEditor();
    // The mark is the field the caller chose; the false goes up through the check and makes Run
    // return true.
    mark = 1;
    return false;
  }

  EventGrid& grid_;
  std::int32_t headRow_;
  EditState& state_;
  EventEditorWindow& window_;
  MessageBoxes& boxes_;
};

}  // namespace

void NormalizeCell(EventGrid& grid, std::int32_t row, int col, int width) {
  std::string text = WithoutSpaces(grid.TextMatrix(row, col));
  // The size test guards the subtraction, which is unsigned and would wrap for a longer text. With
  // width 4, "1F" becomes "001F".
  if (text.size() < static_cast<std::size_t>(width)) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  grid.SetTextMatrix(row, col, " " + text);
}

std::string JoinAsLines(const std::string& text, std::size_t lineLength) {
  std::string out;
  // A map of width 0 arrives here with length 0, which would be a division by zero in the next
  // line.
  if (lineLength == 0) return out;
  out.reserve(text.size() + 3 * (text.size() / lineLength + 1));
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // The break follows the last full line too: "0A0B0C0D" with length 4 gives "0A0B", CR LF,
    // space, "0C0D", CR LF, space.
    if ((i + 1) % lineLength == 0) out += "\r\n ";
  }
  return out;
}

bool NormalizeCommandCells(EventGrid& grid, std::int32_t headRow, const std::string& headText, EditState& state,
                           EventEditorWindow& window, MessageBoxes& boxes) {
  const std::int32_t opcode = ParseHexCopy(headText, boxes).value;
  return BlockNormalizer(grid, headRow, state, window, boxes).Run(opcode);
}

}  // namespace ombrivale
