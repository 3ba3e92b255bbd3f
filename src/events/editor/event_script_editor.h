#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image_file.h"
#include "core/message_boxes.h"
#include "events/editor/edit_state.h"
#include "events/editor/event_editor_window.h"
#include "events/editor/script_assembly.h"
#include "events/listing/action_queue_listing.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"

namespace ombrivale {

// The key code that commits an entry.
constexpr int kEnterKey = 13;

// The event script window's editing fields.
struct EventEditFields {
  // Text of the cell last clicked, as the cell held it (the opcode about to
  // be replaced, for an opcode cell).
  std::string PrevOpcodeText;
  // The editor's text at the last Enter.
  std::string TypedOpcodeText;
  // The row and column last clicked; see the handlers for their other uses.
  std::int32_t EditRow = 0;
  std::int32_t EditCol = 0;
  EditState State;
  // The parameter row of a new command that the editor is on, from its head.
  std::int32_t ParamIndex = 0;
  // The current command: its head row and opcode text. An empty HeadText
  // means there is none.
  std::int32_t HeadRow = 0;
  std::string HeadText;
  // The script as assembled by the last save.
  ScriptArray AssembledBytes{};
  std::int32_t AssembledLength = 0;
};

// The editing handlers of the event script window, on its grid. The window
// places its in-cell text field where EventEditorWindow is told to, and
// forwards to these handlers its grid's clicks and scrolls, the keys typed
// into the in-cell editor and the offset field, its buttons and its Save.
class EventScriptEditor {
 public:
  // `script` and `load` are what the window's load left: the bytes and
  // length read, the position Save writes to and the dialogue patch flag.
  // `notesText` receives the action codes listed while a queue is typed.
  EventScriptEditor(EventGrid& grid, EventScriptFields& script, const EventScriptLoad& load, ImageFile& image,
                    MessageBoxes& boxes, EventEditorWindow& window, NotesTextWriter notesText = {});

  // A click on the grid; the grid's current cell (Row, Col) is the cell
  // clicked. Finishes a command left while being entered, then opens the
  // editor over the cell (of the first three columns, not blank) or hides it.
  void grid_Click();
  // The grid scrolled: a visible editor is laid over the current cell again.
  void grid_Scroll();
  // A key typed into the in-cell editor; Enter commits the entry.
  void Text2_KeyPress(int keyAscii);
  // "Add Item": an empty row above the next command, its opcode cell open.
  void Command2_Click();
  // "Remove Item": removes the rows of the current command.
  void Command1_Click();
  // A key typed into the "Event Offset" field, whose text is `offsetText`:
  // Enter writes that image offset + 1 into the script position field and
  // reloads the window. Nothing of this object may be used after that. An
  // offset that is empty, no hex or past the image's end lists nothing: the
  // window stays as it is, and a message says why. So does a reload that
  // would drop edits not yet saved, when the user keeps them.
  void Text3_KeyPress(int keyAscii, const std::string& offsetText);
  // File > Save. Refused while a new command or queue is still being typed.
  ScriptSaveResult Save_Click();

  const EventEditFields& Fields() const { return f_; }
  // The grid differs from the script as listed or last written. A grid that
  // lists no script holds nothing that Save could write.
  bool HasUnsavedEdits() const { return scriptPosition_ && listed_.DifferFrom(grid_); }

 private:
  std::string EditorText() const { return window_.EditorText(); }
  void ShowAndPlaceEditor();

  // Enter, in its steps.
  bool OpcodeStep();
  void ValueStep();
  void ParameterStep();
  void DialogueStep();
  void OperandStep();
  void ActionStep();
  void CountStep();
  void ReEntryStep();

  void MoveEditorToNextParameter();
  void MoveEditorToTertiaryCell();
  // Lists the dialogue typed as `text` beside the number in `row`.
  void ListTypedDialogue(std::int32_t row, const std::string& text);
  // Writes the End Queue row below EditRow and ends the queue's entry.
  void FinishQueueEntry();
  // Puts the byte count of the queue typed into its count row.
  void WriteQueueByteCount();

  // NormalizeCommandCells on the current command; true when it rejected a
  // cell (the editor then waits over it).
  bool NormalizeCurrentCommand();
  // A command left while it was being entered is ended as far as it was
  // typed, normalised, and its entry state cleared. True when a cell was
  // rejected. `keepRow`, when given, is a row index kept pointing at the
  // same row, which is made the grid's current row before normalising.
  bool FinishEntryGoingOn(std::int32_t* keepRow = nullptr);
  // A queue being typed.
  bool QueueEntryGoingOn() const;
  // Ends the queue being typed as far as it was typed: the row prepared for
  // the next action, or an action whose operands were not all typed (with
  // its operand rows), gives way to the End Queue row, and the count row
  // gets the bytes of what remains.
  void EndQueueEntryAsTyped(std::int32_t* keepRow);
  // Puts the editor back over the row prepared for the next action.
  void AskForTheActionAgain();
  // Gives up a row that "Add Item" added and no opcode filled, and a
  // rejected cell that waits to be typed again. `row`, when given, is a row
  // index that is kept pointing at the same row.
  void AbandonPendingEdits(std::int32_t* row = nullptr);

  EventGrid& grid_;
  EventScriptFields& script_;
  std::optional<ImagePosition> scriptPosition_;
  bool dialoguePatched_;
  ImageFile& image_;
  MessageBoxes& boxes_;
  EventEditorWindow& window_;
  NotesTextWriter notesText_;
  EventEditFields f_;
  // The grid as the script was listed or last written.
  ListedCells listed_;
  // The row that "Add Item" added, while no opcode has filled it.
  std::optional<std::int32_t> addedRow_;
  // Script bytes of the actions of the queue being typed, the end included.
  std::int32_t queueBytes_ = 0;
  // The row of the queue action whose operands are being typed.
  std::optional<std::int32_t> operandsActionRow_;
};

}  // namespace ombrivale
