/*
 * Holds the event grid's cells, row heights, column widths, current cell and scroll position, and
 * reports changes to an observer if there is one. Setters check their row or column first and
 * return false, changing nothing, when it is outside the grid. State is changed before the
 * observer is called, so the observer can read the new values back.
 */
#include "events/listing/event_grid.h"

#include <algorithm>

namespace ombrivale {

namespace {
// Lets TextMatrix return a reference even for a cell outside the grid.
const std::string kNoText;
}

EventGrid::EventGrid() { ResetToDesign(); }

void EventGrid::ResetToDesign() {
  rows_.assign(kDesignRows, GridRow{});
  col_widths_.fill(kDefaultColWidth);
  row_ = kFixedRows;
  col_ = 0;
  top_row_ = kFixedRows;
  left_col_ = 0;
  if (observer_) observer_->GridReset();
}

// The reference points into the rows, so it must not be kept across AddItem, RemoveItem or
// ResetToDesign.
const std::string& EventGrid::TextMatrix(int row, int col) const {
  if (!HasCell(row, col)) return kNoText;
  return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

bool EventGrid::SetTextMatrix(int row, int col, std::string text) {
  if (!HasCell(row, col)) return false;
  rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)] = std::move(text);
  if (observer_) observer_->CellChanged(row, col);
  return true;
}

void EventGrid::AddItem(const std::string& item) { AddItem(item, Rows()); }

// An index equal to Rows() appends. The current and top rows keep their numbers: with row 5
// current, an insertion at 3 leaves 5 current, which now holds the former row 4.
bool EventGrid::AddItem(const std::string& item, int index) {
  if (index < kFixedRows || index > Rows()) return false;
  GridRow row;
  row.cells[0] = item;
  rows_.insert(rows_.begin() + index, std::move(row));
  if (observer_) observer_->RowInserted(index);
  return true;
}

bool EventGrid::RemoveItem(int index) {
  // Fixed rows cannot be removed, nor can the last row below them.
  if (index < kFixedRows || index >= Rows() || Rows() <= kFixedRows + 1) return false;
  rows_.erase(rows_.begin() + index);
  if (observer_) observer_->RowRemoved(index);
  KeepCurrentCellInside();
  return true;
}

int EventGrid::RowHeight(int row) const {
  if (!HasRow(row)) return 0;
  return rows_[static_cast<std::size_t>(row)].height;
}

bool EventGrid::SetRowHeight(int row, int twips) {
  if (!HasRow(row)) return false;
  rows_[static_cast<std::size_t>(row)].height = std::clamp(twips, 0, kMaxRowHeight);
  if (observer_) observer_->RowHeightChanged(row);
  return true;
}

int EventGrid::ColWidth(int col) const {
  if (!HasCol(col)) return 0;
  return col_widths_[static_cast<std::size_t>(col)];
}

bool EventGrid::SetColWidth(int col, int twips) {
  if (!HasCol(col)) return false;
  col_widths_[static_cast<std::size_t>(col)] = std::max(twips, 0);
  if (observer_) observer_->ColWidthChanged(col);
  return true;
}

// Setting the value already held tells the observer nothing.
void EventGrid::Change(int& field, int value, void (EventGridObserver::*changed)()) {
  if (value == field) return;
  field = value;
  if (observer_) (observer_->*changed)();
}

bool EventGrid::SetRow(int row) {
  if (!HasRow(row)) return false;
  Change(row_, row, &EventGridObserver::CurrentCellChanged);
  return true;
}

bool EventGrid::SetCol(int col) {
  if (!HasCol(col)) return false;
  Change(col_, col, &EventGridObserver::CurrentCellChanged);
  return true;
}

bool EventGrid::SetTopRow(int row) {
  if (row < kFixedRows || row >= Rows()) return false;
  Change(top_row_, row, &EventGridObserver::ScrollChanged);
  return true;
}

bool EventGrid::SetLeftCol(int col) {
  if (!HasCol(col)) return false;
  Change(left_col_, col, &EventGridObserver::ScrollChanged);
  return true;
}

// Distance from the left edge of left_col_; negative when the current column is scrolled out on
// the left. With left column 2, current column 0 and widths of 100 it is -200.
int EventGrid::CellLeft() const {
  int left = 0;
  if (col_ >= left_col_) {
    for (int c = left_col_; c < col_; ++c) left += ColWidth(c);
  } else {
    for (int c = col_; c < left_col_; ++c) left -= ColWidth(c);
  }
  return left;
}

int EventGrid::CellTop() const {
  if (row_ < kFixedRows) {
    int top = 0;
    for (int r = 0; r < row_; ++r) top += RowHeight(r);
    return top;
  }
  int top = 0;
  // Fixed rows do not scroll, so their height comes before any scrolled row. If they take 240, the
  // top row is 5, the current row 3 and each row 240, the result is 240 - 480 = -240.
  for (int r = 0; r < kFixedRows; ++r) top += RowHeight(r);
  if (row_ >= top_row_) {
    for (int r = top_row_; r < row_; ++r) top += RowHeight(r);
  } else {
    for (int r = row_; r < top_row_; ++r) top -= RowHeight(r);
  }
  return top;
}

// Needed after a removal, when the current or top row may lie past the new last row.
void EventGrid::KeepCurrentCellInside() {
  const int last = Rows() - 1;
  if (row_ > last) {
    row_ = last;
    if (observer_) observer_->CurrentCellChanged();
  }
  if (top_row_ > last) {
    top_row_ = std::max(last, kFixedRows);
    if (observer_) observer_->ScrollChanged();
  }
}

int RowHeightForLines(std::int64_t lines, int perLine) {
  // Multiplied in 64 bits and clamped before narrowing, so a large line count ends at
  // kMaxRowHeight.
  const std::int64_t height = lines * perLine;
  return static_cast<int>(std::clamp<std::int64_t>(height, 0, EventGrid::kMaxRowHeight));
}

}  // namespace ombrivale
