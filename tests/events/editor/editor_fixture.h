#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "events/editor/event_editor_window.h"
#include "events/editor/script_assembly.h"
#include "events/listing/event_grid.h"
#include "support/loaded_event_rows.h"

namespace ombrivale::testing {

using loaded::Head;
using loaded::Operand;
using loaded::Param;

// Rows of an action queue as the user types it (object 5), once normalised.
namespace typed {
inline const std::string kBytesLabel = "Number of Bytes in Queue (includes end command)";
inline const Cells kQueueHead = {" 05", " ", "", "Action Queue"};
inline Cells Count(const std::string& value) { return {"", " " + value, "", kBytesLabel}; }
inline Cells Action(const std::string& code, const std::string& explanation) {
  return {" ", " " + code, "", explanation};
}
inline Cells Operand(const std::string& value, const std::string& label) { return {" ", "", " " + value, label}; }
inline const Cells kEnd = Action("FF", "End Queue");
}  // namespace typed

// Replaces rows 1 on of the grid by `rows`.
inline void SetRows(EventGrid& grid, const std::vector<Cells>& rows) {
  grid.ResetToDesign();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= grid.Rows()) grid.AddItem("");
    for (int col = 0; col < 4; ++col) grid.SetTextMatrix(row, col, rows[i][static_cast<std::size_t>(col)]);
  }
}

// A grid's script as the assembly writes it: its outcome and the bytes of
// its length.
struct AssembledScript {
  AssemblyOutcome outcome;
  std::vector<std::uint8_t> bytes;
  std::int32_t length = 0;
};

inline AssembledScript Assemble(const EventGrid& grid, MessageBoxes& boxes) {
  ScriptArray out{};
  AssembledScript a;
  a.outcome = AssembleEventScript(grid, boxes, out, a.length);
  a.bytes.assign(out.begin(), out.begin() + a.length);
  return a;
}

// The window as the editing logic sees it: records what it is told.
class FakeEditorWindow : public EventEditorWindow {
 public:
  std::string EditorText() const override { return text; }
  void SetEditorText(const std::string& t) override { text = t; }
  bool EditorVisible() const override { return visible; }
  void SetEditorVisible(bool v) override { visible = v; }
  void FocusEditor() override { ++focusCount; }
  void MoveEditor(int l, int t) override {
    left = l;
    top = t;
  }
  void ResizeEditor(int w, int h) override {
    width = w;
    height = h;
  }
  void SetScriptPositionText(const std::string& t) override { scriptPositionText = t; }
  void ReloadWindow() override { ++reloads; }
  bool MayDropUnsavedEdits() override {
    ++dropQuestions;
    return !keepUnsavedEdits;
  }

  std::string text;
  bool visible = false;
  int focusCount = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string scriptPositionText;
  int reloads = 0;
  // How often the window was asked whether unsaved edits may go, and the
  // user's answer: keep them (Cancel) or not.
  int dropQuestions = 0;
  bool keepUnsavedEdits = false;
};

}  // namespace ombrivale::testing
