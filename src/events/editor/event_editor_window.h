#pragma once

#include <string>

#include "events/listing/event_grid.h"

namespace ombrivale {

// What the editing logic needs of the event script window: its in-cell
// editor (a text field that lies over one grid cell while a cell is being
// edited), the main window's script position field, and reloading itself.
// Positions and sizes are in twips, on the window.
class EventEditorWindow {
 public:
  virtual ~EventEditorWindow() = default;

  // The in-cell editor's text, as the user typed it.
  virtual std::string EditorText() const = 0;
  virtual void SetEditorText(const std::string& text) = 0;
  virtual bool EditorVisible() const = 0;
  virtual void SetEditorVisible(bool visible) = 0;
  virtual void FocusEditor() = 0;
  // Moves the editor, keeping its size.
  virtual void MoveEditor(int left, int top) = 0;
  virtual void ResizeEditor(int width, int height) = 0;

  // Writes the main window's script position field (decimal text of the
  // script's 1-based file position).
  virtual void SetScriptPositionText(const std::string& decimalText) = 0;
  // Unloads the window, loads it afresh (which lists the script at the
  // position field) and shows it. The window's editing logic may be gone
  // when this returns.
  virtual void ReloadWindow() = 0;
  // The offset field is about to list a script afresh, dropping the grid
  // with edits not yet saved: asks the user whether they may go. True when
  // the user agrees; nothing more is asked for them after that. Otherwise
  // the grid stays as it is and the offset field shows the listed script's
  // offset again.
  virtual bool MayDropUnsavedEdits() = 0;
};

// Lays the editor exactly over the grid's current cell.
inline void PlaceEditorOverCurrentCell(const EventGrid& grid, EventEditorWindow& window) {
  window.ResizeEditor(grid.CellWidth(), grid.CellHeight());
  window.MoveEditor(EventGrid::kLeft + grid.CellLeft(), EventGrid::kTop + grid.CellTop());
}

}  // namespace ombrivale
