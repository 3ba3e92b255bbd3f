#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "events/editor/event_editor_window.h"
#include "events/listing/event_grid.h"

namespace ombrivale::testing {

// One grid row's four cells.
using Cells = std::array<std::string, 4>;

inline std::vector<Cells> RowsOf(const EventGrid& grid, int first, int last) {
  std::vector<Cells> rows;
  for (int r = first; r <= last; ++r)
    rows.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3)});
  return rows;
}
inline std::vector<Cells> AllRows(const EventGrid& grid) { return RowsOf(grid, 1, grid.Rows() - 1); }

// Replaces rows 1 on of the grid by `rows`.
inline void SetRows(EventGrid& grid, const std::vector<Cells>& rows) {
  grid.ResetToDesign();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= grid.Rows()) grid.AddItem("");
    for (int col = 0; col < 4; ++col) grid.SetTextMatrix(row, col, rows[i][static_cast<std::size_t>(col)]);
  }
}

// Cells as the load leaves them: every cell of columns 0 to 2 with its
// leading space.
inline Cells Head(const std::string& opcode, const std::string& explanation = "") {
  return {" " + opcode, " ", " ", explanation};
}
inline Cells Param(const std::string& value, const std::string& label = "") { return {"  ", " " + value, " ", label}; }
inline Cells Operand(const std::string& value, const std::string& label = "") {
  return {"  ", " ", " " + value, label};
}
// The grid's spare last row.
inline Cells Spare() { return {" ", "", "", ""}; }

// CR LF made visible, for messages of failed comparisons.
inline std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>";
    else
      out += c;
  }
  return out;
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

  std::string text;
  bool visible = false;
  int focusCount = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string scriptPositionText;
  int reloads = 0;
};

}  // namespace ombrivale::testing
