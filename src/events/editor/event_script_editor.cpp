/*
 * Turns clicks, scrolls, Enter and the buttons of the event script window into changes of its
 * grid, then hands the grid to the save. A click fixes the edited cell and the current command
 * (EditRow, EditCol, HeadRow, HeadText), and the later handlers work on these. Enter runs a chain
 * of steps that share EditState: its counters decide which step takes the typed text. Before
 * another cell or an added row is opened, a half-typed command is ended and a pending added row is
 * given up, and row indexes held meanwhile are shifted to match.
 */
#include "events/editor/event_script_editor.h"

#include <algorithm>
#include <cctype>

#include "core/hex_text.h"
#include "events/editor/cell_normalizing.h"
#include "events/editor/command_block_editing.h"
#include "events/editor/command_blocks.h"
#include "events/listing/dialogue_text.h"
#include "events/listing/event_command_set.h"

namespace ombrivale {

namespace {

constexpr const char* kEmptyEntryMessage = "You must enter some valid hex fool";
constexpr const char* kEmptyEntryTitle = "Nope";
// A typed dialogue's row is 200 twips high per line of its text.
constexpr int kTwipsPerTypedDialogueLine = 200;
// Keeps the low 14 bits of a typed number as the dialogue's index: 4005 (hex) lists dialogue 5.
constexpr std::int32_t kDialogueIndexMask = 0x3FFF;

// The opcode cells of the two dialogue commands, as listed or normalised.
bool IsDialogueHeadCell(const std::string& text) { return text == " 48" || text == " 4B"; }

// Characters pass through unsigned char because std::toupper is undefined for negative values
// other than EOF.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// The grid must already hold the listed script: listed_ copies its cells here, and HasUnsavedEdits
// compares against that copy.
EventScriptEditor::EventScriptEditor(EventGrid& grid, EventScriptFields& script, const EventScriptLoad& load,
                                     ImageFile& image, MessageBoxes& boxes, EventEditorWindow& window,
                                     NotesTextWriter notesText)
    : grid_(grid),
      script_(script),
      scriptPosition_(load.scriptPosition),
      dialoguePatched_(load.dialoguePatched),
      image_(image),
      boxes_(boxes),
      window_(window),
      notesText_(std::move(notesText)),
      listed_(grid) {
  // A window just loaded edits no cell yet.
  window_.SetEditorVisible(false);
}

void EventScriptEditor::ShowAndPlaceEditor() {
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  PlaceEditorOverCurrentCell(grid_, window_);
}

bool EventScriptEditor::NormalizeCurrentCommand() {
  if (f_.HeadText.empty()) return false;
  return NormalizeCommandCells(grid_, f_.HeadRow, f_.HeadText, f_.State, window_, boxes_);
}

// The queue is ended first, while its counters still tell how far it was typed. ClearEntry comes
// after the normalising, which works with the same state, and it leaves the re-entry marks alone,
// so a rejected cell stays marked for typing again.
bool EventScriptEditor::FinishEntryGoingOn(std::int32_t* keepRow) {
  if (!f_.State.EntryGoingOn()) return false;
  if (QueueEntryGoingOn()) EndQueueEntryAsTyped(keepRow);
  if (keepRow) grid_.SetRow(*keepRow);
  const bool rejected = NormalizeCurrentCommand();
  f_.State.ClearEntry();
  return rejected;
}

void EventScriptEditor::AbandonPendingEdits(std::int32_t* row) {
  f_.State.LineAdded = 0;
  f_.State.ValidationFailed = 0;
  f_.State.IndexedValidationFailed = 0;
  if (!addedRow_) return;
  const std::int32_t added = *addedRow_;
  addedRow_.reset();
  // Indexes shift only if the row really goes; a row whose opcode cell is filled, or that the grid
  // does not remove, leaves them as they are. With row 7 removed, a HeadRow of 9 becomes 8.
  if (!IsBlankText(grid_.TextMatrix(added, PrimaryColumn)) || !grid_.RemoveItem(added)) return;
  if (!f_.HeadText.empty() && added < f_.HeadRow) f_.HeadRow -= 1;
  if (row && *row > added) *row -= 1;
}

void EventScriptEditor::grid_Click() {
  std::int32_t clickedRow = grid_.Row();
  const std::int32_t clickedCol = grid_.Col();
  if (addedRow_ && clickedRow == *addedRow_) {
    // The row that "Add Item" added: its opcode cell opens again; any other
    // of its cells is blank, and the row goes.
    if (clickedCol == PrimaryColumn) {
      // LineAdded and addedRow_ stay set, so the next Enter still fills this row instead of
      // replacing a command.
      f_.EditRow = clickedRow;
      f_.EditCol = clickedCol;
      ShowAndPlaceEditor();
      window_.SetEditorText("");
      return;
    }
    // The clicked row is the one that goes, so there is no index to keep; the grid is asked for
    // its current cell afterwards.
    AbandonPendingEdits();
    f_.EditRow = grid_.Row();
    f_.EditCol = grid_.Col();
    f_.HeadText.clear();
    window_.SetEditorVisible(false);
    return;
  }
  AbandonPendingEdits(&clickedRow);
  grid_.SetRow(clickedRow);

  const bool rejected = FinishEntryGoingOn(&clickedRow);
  // Read back from the grid, not from the click: a rejected cell may have become the current one.
  f_.EditRow = grid_.Row();
  f_.EditCol = grid_.Col();
  // Also needed when no entry was going on, since FinishEntryGoingOn then returns before clearing
  // and flags such as OperandsDone could remain.
  f_.State.ClearEntry();

  // The headings row is no cell of the script.
  const bool editable = f_.EditRow >= EventGrid::kFixedRows && f_.EditCol != ExplanationColumn;
  const std::string cell = grid_.TextMatrix(f_.EditRow, f_.EditCol);
  // A rejected cell opens even when blank, because it must be typed again.
  if (editable && (rejected || !IsBlankText(cell))) {
    const std::optional<std::int32_t> head = HeadRowOf(grid_, f_.EditRow);
    if (head) {
      f_.HeadRow = *head;
      f_.HeadText = WithoutSpaces(grid_.TextMatrix(*head, PrimaryColumn));
    } else {
      f_.HeadText.clear();
    }
    ShowAndPlaceEditor();
    window_.SetEditorText(cell);
    // OpcodeStep later passes this text to RemoveCommandRows to name the command being replaced.
    f_.PrevOpcodeText = cell;
  } else {
    f_.HeadText.clear();
    window_.SetEditorVisible(false);
  }
}

void EventScriptEditor::grid_Scroll() {
  if (window_.EditorVisible()) PlaceEditorOverCurrentCell(grid_, window_);
}

// The order of the steps matters. ParameterStep brings BlockRowCount to 0 before DialogueStep and
// CountStep test it. OperandStep precedes ActionStep, which must see OperandsDone to know the text
// was an operand and not a code. CountStep follows ActionStep, or the count just typed would also
// be read as the first action.
void EventScriptEditor::Text2_KeyPress(int keyAscii) {
  if (keyAscii != kEnterKey || !window_.EditorVisible() || f_.EditRow < EventGrid::kFixedRows) return;
  if (WithoutSpaces(EditorText()).empty()) {
    boxes_.Inform(kEmptyEntryMessage, std::string(kEmptyEntryTitle));
    return;
  }
  f_.TypedOpcodeText = EditorText();
  if (grid_.Col() == PrimaryColumn) {
    if (!OpcodeStep()) return;
  } else {
    ValueStep();
  }
  ParameterStep();
  DialogueStep();
  OperandStep();
  ActionStep();
  CountStep();
  ReEntryStep();
  window_.SetEditorText("");
}

bool EventScriptEditor::OpcodeStep() {
  const std::string typed = EditorText();
  const HexParse opcode = ParseHexCopy(typed, boxes_);
  if (opcode.messageShown || FamilyOfOpcode(opcode.value) == CommandFamily::None) {
    // Nothing can take the command's place: it stays as it was, and a row
    // added for the new command goes again.
    if (f_.State.LineAdded != 0) AbandonPendingEdits();
    window_.SetEditorText("");
    window_.SetEditorVisible(false);
    return false;
  }
  f_.HeadRow = f_.EditRow;
  f_.HeadText = typed;
  // An added row has no old command to remove; otherwise the replaced command's rows go before the
  // new ones come in at the same place.
  if (f_.State.LineAdded == 0) RemoveCommandRows(grid_, f_.PrevOpcodeText, f_.EditRow, boxes_);
  const std::int32_t rowsBefore = grid_.Rows();
  InsertCommandTemplate(grid_, f_.TypedOpcodeText, f_.EditRow, f_.State, f_.ParamIndex, boxes_);
  operandsActionRow_.reset();
  if (f_.State.LineAdded != 0) {
    // The added row, pushed down below the new command, goes.
    grid_.RemoveItem(f_.EditRow + (grid_.Rows() - rowsBefore));
    // Cleared before ReEntryStep runs, which would take a mark still set for rejected map data and
    // write five rows below the head.
    f_.State.LineAdded = 0;
    addedRow_.reset();
  }
  // The remaining steps of this Enter read the editor again and must not find the opcode there as
  // a parameter.
  window_.SetEditorText("");
  return true;
}

// Handles a single cell edited in place; while a new command's rows are being typed, the later
// steps store the text.
void EventScriptEditor::ValueStep() {
  const EditState& s = f_.State;
  if (s.BlockRowCount != 0 || s.DialogueFlag != 0) return;
  const std::string typed = EditorText();
  if (IsDialogueHeadCell(grid_.TextMatrix(f_.EditRow - 1, PrimaryColumn))) {
    ListTypedDialogue(f_.EditRow, typed);
    grid_.SetTextMatrix(f_.EditRow, SecondaryColumn, UpperCase(typed));
  } else if (s.ActionsLeft == 0) {
    grid_.SetTextMatrix(f_.EditRow, f_.EditCol, " " + typed);
  }
}

void EventScriptEditor::ParameterStep() {
  window_.SetEditorVisible(false);
  if (f_.State.BlockRowCount <= 0) return;
  MoveEditorToNextParameter();
  // ParamIndex has already moved on, so the text belongs one row above the editor. From ParamIndex
  // 1 and BlockRowCount 1, the editor goes to row EditRow + 2, the text lands in EditRow + 1, and
  // the count of 0 hides the editor.
  grid_.SetTextMatrix(f_.EditRow + f_.ParamIndex - 1, SecondaryColumn, " " + EditorText());
  if (f_.State.BlockRowCount == 0) window_.SetEditorVisible(false);
}

void EventScriptEditor::MoveEditorToNextParameter() {
  f_.ParamIndex += 1;
  grid_.SetRow(f_.EditRow + f_.ParamIndex);
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  grid_.SetCol(SecondaryColumn);
  PlaceEditorOverCurrentCell(grid_, window_);
  f_.State.BlockRowCount -= 1;
}

void EventScriptEditor::DialogueStep() {
  EditState& s = f_.State;
  if (s.DialogueFlag != 1 || s.BlockRowCount != 0) return;
  // EditRow is still the head row here, so the number row is the one below it.
  ListTypedDialogue(f_.EditRow + 1, EditorText());
  s.DialogueFlag = 0;
}

void EventScriptEditor::ListTypedDialogue(std::int32_t row, const std::string& text) {
  const std::int32_t index = ParseHexCopy(text, boxes_).value & kDialogueIndexMask;
  const DialogueText dialogue = ReadDialogueText(image_, index, dialoguePatched_);
  grid_.SetRowHeight(row, RowHeightForLines(dialogue.lines, kTwipsPerTypedDialogueLine));
  grid_.SetTextMatrix(row, ExplanationColumn, dialogue.text);
}

// Runs only once no parameter, action or operand is outstanding. One mark at most is used up per
// Enter, and it is cleared before the normalising, which can reject the cell anew.
void EventScriptEditor::ReEntryStep() {
  EditState& s = f_.State;
  if (s.BlockRowCount != 0 || s.ActionsLeft != 0 || s.OperandsLeft != 0) return;
  const std::string typed = EditorText();
  if (s.LineAdded == 1) {
    grid_.SetTextMatrix(f_.HeadRow + 5, SecondaryColumn, typed);
    s.LineAdded = 0;
  } else if (s.ValidationFailed == 1) {
    grid_.SetTextMatrix(f_.HeadRow + 1, SecondaryColumn, typed);
    s.ValidationFailed = 0;
  } else if (s.IndexedValidationFailed == 1) {
    grid_.SetTextMatrix(f_.HeadRow + 2, SecondaryColumn, typed);
    s.IndexedValidationFailed = 0;
  }
  // After a rejection EditRow and EditCol follow the grid to the waiting cell, so the next Enter
  // edits that one.
  if (NormalizeCurrentCommand()) {
    f_.EditRow = grid_.Row();
    f_.EditCol = grid_.Col();
  }
}

void EventScriptEditor::Command2_Click() {
  if (FinishEntryGoingOn()) {
    // The command left has a cell to type again first.
    f_.EditRow = grid_.Row();
    f_.EditCol = grid_.Col();
    return;
  }
  AbandonPendingEdits(&f_.EditRow);
  // The search starts at the edited row itself. On a head row the new row goes directly above it;
  // from operand row 6 with the next head at 9, it goes in at 9 and that head moves to 10.
  std::int32_t index = std::max(f_.EditRow, EventGrid::kFixedRows);
  while (index < grid_.Rows() && !IsHeadRow(grid_, index)) ++index;
  // Below the last command: the Return ends the script, so a command added
  // there goes before it.
  if (index == grid_.Rows()) index = LastReturnRow(grid_).value_or(index);
  if (!grid_.AddItem(" ", index)) return;
  grid_.SetRow(index);
  grid_.SetCol(PrimaryColumn);
  PlaceEditorOverCurrentCell(grid_, window_);
  window_.SetEditorText("");
  window_.SetEditorVisible(true);
  window_.FocusEditor();
  f_.EditRow = index;
  f_.State.LineAdded = 1;
  addedRow_ = index;
  // Mirrors the shift in AbandonPendingEdits: a head at or below the new row moves down one, and
  // back up if the row is given up.
  if (!f_.HeadText.empty() && index <= f_.HeadRow) f_.HeadRow += 1;
}

void EventScriptEditor::Command1_Click() {
  AbandonPendingEdits();
  f_.PrevOpcodeText = f_.HeadText;
  f_.EditRow = f_.HeadRow;
  if (!f_.HeadText.empty()) RemoveCommandRows(grid_, f_.PrevOpcodeText, f_.EditRow, boxes_);
  window_.SetEditorText("");
  window_.SetEditorVisible(false);
  // The command is gone: nothing is current, and an entry of it has ended.
  f_.HeadText.clear();
  // Counters left from an unfinished entry would send the next Enter's text into rows that are
  // gone.
  f_.State.ClearEntry();
  operandsActionRow_.reset();
}

void EventScriptEditor::Text3_KeyPress(int keyAscii, const std::string& offsetText) {
  if (keyAscii != kEnterKey) return;
  // The parser's own messages say what is wrong with an empty or non-hex
  // offset; nothing is listed then.
  const HexParse offset = ParseHexCopy(offsetText, boxes_);
  if (offset.messageShown) return;
  const bool pastTheEnd =
      SignificantHexDigits(offsetText) > kMostHexDigitsParsed || offset.value < 0 || offset.value >= image_.Size();
  // The range is checked only with an open image. A value from 80000000 (hex) up turns negative in
  // 32 bits, hence the test below zero beside the one on digits.
  if (image_.IsOpen() && pastTheEnd) {
    boxes_.Inform("The offset 0x" + CleanHexText(offsetText) +
                      " lies past the end of the image, whose last offset is 0x" + HexText(image_.Size() - 1) +
                      ", so no event script is listed there.",
                  std::nullopt);
    return;
  }
  // Asked only after the offset has passed its checks, so a mistyped offset never puts the edits
  // up for dropping.
  if (HasUnsavedEdits() && !window_.MayDropUnsavedEdits()) return;
  // The field is 1-based: offset 1F becomes "32". The sum is made in 64 bits because 7FFFFFFF + 1
  // would overflow 32.
  window_.SetScriptPositionText(std::to_string(std::int64_t{offset.value} + 1));
  window_.ReloadWindow();
}

ScriptSaveResult EventScriptEditor::Save_Click() {
  if (f_.State.EntryGoingOn()) {
    RefuseSave(boxes_, "The command of row " + std::to_string(f_.HeadRow) +
                           " is still being entered: type the rest of it, or click another cell to end it as far as "
                           "it is typed.");
    return ScriptSaveResult::NotWritable;
  }
  if (addedRow_) {
    RefuseSave(boxes_, "Row " + std::to_string(*addedRow_) +
                           ", added with \"Add Item\", has no command yet: type its opcode, or click another cell to "
                           "give it up.");
    return ScriptSaveResult::NotWritable;
  }
  const ScriptSaveResult result =
      SaveEventScript(grid_, script_, scriptPosition_, image_, boxes_, f_.AssembledBytes, f_.AssembledLength);
  // Only a written script becomes the new reference; after any other result the edits still count
  // as unsaved.
  if (result == ScriptSaveResult::Written) listed_.Take(grid_);
  return result;
}

}  // namespace ombrivale
