#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrivale {

// The four columns of the event grid.
enum EventGridColumn : int {
  PrimaryColumn = 0,      // the opcode, on a command's head row only
  SecondaryColumn = 1,    // parameter values; the action codes of a queue
  TertiaryColumn = 2,     // the operands of queue actions
  ExplanationColumn = 3,  // descriptions and labels; never read back
};

// Told of every change of an EventGrid, so that a window can show it.
class EventGridObserver {
 public:
  virtual ~EventGridObserver() = default;
  virtual void GridReset() {}
  virtual void RowInserted(int /*index*/) {}
  virtual void RowRemoved(int /*index*/) {}
  virtual void CellChanged(int /*row*/, int /*col*/) {}
  virtual void RowHeightChanged(int /*row*/) {}
  virtual void ColWidthChanged(int /*col*/) {}
  virtual void CurrentCellChanged() {}
  virtual void ScrollChanged() {}
};

// The event script window's grid: rows of four text cells, row 0 the fixed
// heading row, with row heights and column widths in twips, a current cell
// and a scroll position. Rows and columns count from 0.
//
// Indexes outside the grid never fault: reading such a cell gives the empty
// text, and writing it, removing or inserting such a row, or making it the
// current cell, changes nothing and returns false.
class EventGrid {
 public:
  static constexpr int kColumnCount = 4;
  static constexpr int kFixedRows = 1;
  static constexpr int kDesignRows = 2;
  // Height of a row nobody has sized, and width of an unsized column.
  static constexpr int kDefaultRowHeight = 240;
  static constexpr int kDefaultColWidth = 960;
  // Heights are 16-bit signed in the control; larger ones are cut to this.
  static constexpr int kMaxRowHeight = 32767;
  // The control's place and size on the event script window.
  static constexpr int kLeft = 120;
  static constexpr int kTop = 360;
  static constexpr int kWidth = 7215;
  static constexpr int kHeight = 2535;

  // Two empty rows, default sizes, current cell (1, 0), not scrolled.
  EventGrid();

  // Back to the state of a newly created window.
  void ResetToDesign();

  void SetObserver(EventGridObserver* observer) { observer_ = observer; }

  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return kColumnCount; }
  bool HasCell(int row, int col) const { return HasRow(row) && HasCol(col); }
  bool HasRow(int row) const { return row >= 0 && row < Rows(); }
  bool HasCol(int col) const { return col >= 0 && col < kColumnCount; }

  const std::string& TextMatrix(int row, int col) const;
  bool SetTextMatrix(int row, int col, std::string text);

  // Appends a row whose column-0 cell holds `item`, its other cells empty.
  void AddItem(const std::string& item);
  // Inserts such a row at `index` (from the first non-fixed row up to Rows(),
  // which appends), moving the rows from there down by one.
  bool AddItem(const std::string& item, int index);
  // Removes a non-fixed row and moves the rows below it up. The control keeps
  // at least one non-fixed row, so the last one is not removed.
  bool RemoveItem(int index);

  int RowHeight(int row) const;
  // Cut to 0..kMaxRowHeight.
  bool SetRowHeight(int row, int twips);
  int ColWidth(int col) const;
  bool SetColWidth(int col, int twips);

  // The current cell.
  int Row() const { return row_; }
  int Col() const { return col_; }
  bool SetRow(int row);
  bool SetCol(int col);

  // The first scrollable row and column shown.
  int TopRow() const { return top_row_; }
  int LeftCol() const { return left_col_; }
  bool SetTopRow(int row);
  bool SetLeftCol(int col);

  // Place and size of the current cell, measured from the grid's own top-left
  // corner and following the scroll position (a cell scrolled out of view
  // lies above or left of the scrollable area).
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const { return ColWidth(col_); }
  int CellHeight() const { return RowHeight(row_); }

 private:
  struct GridRow {
    std::array<std::string, kColumnCount> cells;
    int height = kDefaultRowHeight;
  };

  void KeepCurrentCellInside();
  // Sets `field` to `value`; the observer hears of it through `changed`, and
  // only when the value changes.
  void Change(int& field, int value, void (EventGridObserver::*changed)());

  std::vector<GridRow> rows_;
  std::array<int, kColumnCount> col_widths_{};
  int row_ = 1;
  int col_ = 0;
  int top_row_ = 1;
  int left_col_ = 0;
  EventGridObserver* observer_ = nullptr;
};

// Rows of `lines` lines, `perLine` twips each, as high as the control allows.
int RowHeightForLines(std::int64_t lines, int perLine);

}  // namespace ombrivale
