// The entry of a new action queue in the in-cell editor: its count, then one
// action per Enter, each action's operands, and at last the end action.
// While a queue is typed, EditRow stays one row above the row that receives
// the next action.

#include "core/hex_text.h"
#include "events/editor/command_blocks.h"
#include "events/editor/event_script_editor.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

namespace {
constexpr std::uint8_t kEndQueueAction = 0xFF;
constexpr const char* kQueueFullPrompt =
    "This action queue is full: a queue holds at most 80 (hex) bytes, its End Queue included, so it ends here.";
// An action code is one byte: two hex digits at most, leading zeros aside.
constexpr std::size_t kActionCodeDigits = 2;
}  // namespace

void EventScriptEditor::MoveEditorToTertiaryCell() {
  f_.EditRow += 1;
  grid_.SetCol(TertiaryColumn);
  grid_.SetRow(f_.EditRow);
  PlaceEditorOverCurrentCell(grid_, window_);
}

void EventScriptEditor::OperandStep() {
  EditState& s = f_.State;
  if (s.OperandsLeft <= 0) return;
  const std::int32_t below = f_.EditRow;  // the row below the operand row typed
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  grid_.SetRow(below);
  grid_.SetCol(TertiaryColumn);
  PlaceEditorOverCurrentCell(grid_, window_);
  grid_.SetTextMatrix(below - 1, TertiaryColumn, " " + EditorText());
  s.OperandsLeft -= 1;
  if (s.OperandsLeft > 0) {
    f_.EditRow = below + 1;
    return;
  }
  grid_.AddItem(" ", below);  // the row for the queue's next entry
  f_.EditRow = below - 2;
  s.OperandsDone = 1;
  operandsActionRow_.reset();
}

void EventScriptEditor::AskForTheActionAgain() {
  grid_.SetRow(f_.EditRow + 1);
  grid_.SetCol(SecondaryColumn);
  ShowAndPlaceEditor();
}

void EventScriptEditor::ActionStep() {
  EditState& s = f_.State;
  if (s.ActionsLeft <= 0 || s.BlockRowCount != 0 || s.OperandsLeft != 0) return;
  HexParse typed;
  if (s.OperandsDone != 1) {
    // What is not an action code is typed again, in the same row.
    typed = ParseHexCopy(EditorText(), boxes_);
    if (typed.messageShown) return AskForTheActionAgain();
    if (SignificantHexDigits(EditorText()) > kActionCodeDigits) {
      boxes_.Inform("The action code " + CleanHexText(EditorText()) +
                        " you've entered is larger than FF: an action code is one byte. Type the action again.",
                    std::nullopt);
      return AskForTheActionAgain();
    }
  }
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  grid_.SetRow(f_.EditRow + 2);
  grid_.SetCol(SecondaryColumn);
  PlaceEditorOverCurrentCell(grid_, window_);

  if (s.OperandsDone == 1) {
    // The text was the last operand of the action before, not a code.
    window_.SetEditorText("");
    s.OperandsDone = 0;
  } else {
    const auto code = static_cast<std::uint8_t>(typed.value);
    const ActionCodeEntry& action = ActionCodeTable(code);
    if (queueBytes_ + 1 + ActionOperandBytes(action.shape) + 1 > kLargestQueueByteCount) {
      // No count byte could tell the queue's length: its End Queue goes into
      // the row prepared for this action instead.
      boxes_.Inform(kQueueFullPrompt, std::nullopt);
      s.ActionsLeft = 0;
      FinishQueueEntry();
      return;
    }
    script_.scriptWork[2] = code;
    const int operandRows = ActionOperandRows(action.shape);
    if (operandRows > 0) {
      f_.EditRow += 1;
      grid_.SetTextMatrix(f_.EditRow, ExplanationColumn, action.explanation);
      grid_.SetTextMatrix(f_.EditRow, SecondaryColumn, " " + HexText(code));
      for (int i = 1; i <= operandRows; ++i) {
        grid_.AddItem(" ", f_.EditRow + i);
        grid_.SetTextMatrix(f_.EditRow + i, ExplanationColumn, action.operandLabels[i - 1]);
      }
      s.OperandsLeft = operandRows;
      operandsActionRow_ = f_.EditRow;
      queueBytes_ += 1 + ActionOperandBytes(action.shape);
      MoveEditorToTertiaryCell();
      f_.EditRow += 1;
      return;
    }
    // Listed into the prepared row as the listing lists an action.
    std::int32_t pos = 0;
    std::int32_t gridRow = f_.EditRow;
    std::int32_t queueIndex = 0;
    DecodeActionQueueCommand(pos, gridRow, script_.scriptWork, queueIndex, grid_, notesText_);
    grid_.SetTextMatrix(f_.EditRow + 1, SecondaryColumn, " " + grid_.TextMatrix(f_.EditRow + 1, SecondaryColumn));
    grid_.AddItem(" ", f_.EditRow + 2);  // the row for the queue's next entry
    queueBytes_ += 1;
  }
  s.ActionsLeft -= 1;
  f_.EditRow += 1;
  if (s.ActionsLeft == 0) FinishQueueEntry();
}

void EventScriptEditor::CountStep() {
  EditState& s = f_.State;
  if (s.QueueFlag != 1 || s.BlockRowCount != 0) return;
  const HexParse typed = ParseHexCopy(EditorText(), boxes_);
  if (typed.messageShown) {
    // Typed again: the editor goes back to the count row.
    s.BlockRowCount = 1;
    f_.ParamIndex -= 1;
    grid_.SetRow(f_.EditRow + f_.ParamIndex);
    grid_.SetCol(SecondaryColumn);
    ShowAndPlaceEditor();
    return;
  }
  const std::int32_t count = typed.value;
  s.QueueFlag = 0;
  queueBytes_ = 0;
  if (count <= 0) {
    // A queue of no action at all: its count row is its last row.
    window_.SetEditorVisible(false);
    WriteQueueByteCount();
    return;
  }
  s.ActionsLeft = count - 1;
  grid_.AddItem(" ", f_.EditRow + 2);  // the row for the first action
  f_.EditRow += 1;
  grid_.SetRow(f_.EditRow + 1);
  grid_.SetCol(SecondaryColumn);
  PlaceEditorOverCurrentCell(grid_, window_);
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  // A count of 1 is the end action alone.
  if (s.ActionsLeft == 0) FinishQueueEntry();
}

void EventScriptEditor::FinishQueueEntry() {
  grid_.SetTextMatrix(f_.EditRow + 1, SecondaryColumn, " " + HexText(kEndQueueAction));
  grid_.SetTextMatrix(f_.EditRow + 1, ExplanationColumn, ActionCodeTable(kEndQueueAction).explanation);
  queueBytes_ += 1;
  window_.SetEditorVisible(false);
  WriteQueueByteCount();
}

void EventScriptEditor::WriteQueueByteCount() {
  // The count was typed as the number of actions; the script's count byte
  // is the number of queue bytes, as the listing shows it.
  grid_.SetTextMatrix(f_.HeadRow + 1, SecondaryColumn, " " + HexText(queueBytes_));
  grid_.SetTextMatrix(f_.HeadRow + 1, ExplanationColumn, ParameterLabel(0x00, 0));
}

}  // namespace ombrivale

namespace ombrivale {

bool EventScriptEditor::QueueEntryGoingOn() const {
  const EditState& s = f_.State;
  return s.QueueFlag == 1 || s.ActionsLeft > 0 || s.OperandsLeft > 0;
}

void EventScriptEditor::EndQueueEntryAsTyped(std::int32_t* keepRow) {
  EditState& s = f_.State;
  if (s.QueueFlag == 1) {
    // The count was not typed: the queue is its End Queue alone.
    const std::int32_t endRow = f_.HeadRow + 2;
    grid_.AddItem(" ", endRow);
    if (keepRow && *keepRow >= endRow) *keepRow += 1;
    queueBytes_ = 0;
    f_.EditRow = f_.HeadRow + 1;
  } else if (s.OperandsLeft > 0 && operandsActionRow_) {
    // The action whose operands were not all typed goes with its operand
    // rows; its row takes the End Queue.
    const std::int32_t action = *operandsActionRow_;
    const ActionShape shape = ActionShapeOf(ParseHexCopy(grid_.TextMatrix(action, SecondaryColumn), boxes_).value);
    const int operandRows = ActionOperandRows(shape);
    for (int i = 0; i < operandRows; ++i) grid_.RemoveItem(action + 1);
    if (keepRow && *keepRow > action + operandRows)
      *keepRow -= operandRows;
    else if (keepRow && *keepRow > action)
      *keepRow = action;
    queueBytes_ -= 1 + ActionOperandBytes(shape);
    f_.EditRow = action - 1;
  }
  // Otherwise the row prepared for the next action, below EditRow, takes it.
  FinishQueueEntry();
  s.QueueFlag = 0;
  s.ActionsLeft = 0;
  s.OperandsLeft = 0;
  s.OperandsDone = 0;
  s.BlockRowCount = 0;
  operandsActionRow_.reset();
}

}  // namespace ombrivale
