#pragma once

#include <QString>
#include <QTableWidget>
#include <string>
#include <vector>

#include "events/listing/event_grid.h"

namespace ombrivale {

// Pixel sizes of consecutive spans given in twips, rounded so that every
// span starts at its twip position rounded to the nearest pixel: the sizes
// add up to where the twips put each edge, and no error builds up over many
// rows. A span that does not start an edge of its own gets 0 pixels.
std::vector<int> PixelSpans(const std::vector<int>& twips);

// A cell's text as the view shows it: the grid's line breaks (CR LF, or the
// CR alone that wraps a long dialogue line) as line breaks, every other
// character (leading spaces included) as it is.
QString DisplayText(const std::string& cellText);

// The event script window's grid on the screen: a table that shows an
// EventGrid and follows every change of it. Row 0 of the grid, the fixed
// heading row, is the table's header; grid row r (from 1) is table row r - 1.
// Row heights and column widths are the grid's, in twips, at 15 to a pixel.
//
// The table scrolls one row or column at a time and keeps the grid's scroll
// position (TopRow, LeftCol) in step, so that the grid's cell positions in
// twips name the place on the screen where the table draws the cell. A click
// on a cell makes it the grid's current cell, then emits clicked(); a scroll
// emits scrolled(). Cells are not edited in the table itself.
class EventGridView : public QTableWidget, private EventGridObserver {
  Q_OBJECT

 public:
  explicit EventGridView(EventGrid& model, QWidget* parent = nullptr);
  ~EventGridView() override;

  EventGrid& Model() { return model_; }
  const EventGrid& Model() const { return model_; }

  // While a bulk change runs (the listing of a whole script) the view does
  // not follow the grid change by change; at the end it is rebuilt from the
  // grid at once. Bulk changes may nest.
  void BeginBulkChange();
  void EndBulkChange();

  // Rebuilds the whole table from the grid.
  void Resync();

  // The table's text of grid cell (row, col), row 0 being the header: what
  // the screen shows.
  QString ShownText(int row, int col) const;
  // Height in pixels of grid row `row` as shown (row 0: the header), and
  // width of column `col`.
  int ShownRowHeight(int row) const;
  int ShownColWidth(int col) const;
  // Where grid cell (row, col) is drawn, in the table's own coordinates.
  QRect ShownCellRect(int row, int col) const;

 signals:
  void clicked();
  void scrolled();

 private:
  // EventGridObserver.
  void GridReset() override;
  void RowInserted(int index) override;
  void RowRemoved(int index) override;
  void CellChanged(int row, int col) override;
  void RowHeightChanged(int row) override;
  void ColWidthChanged(int col) override;
  void CurrentCellChanged() override;
  void ScrollChanged() override;

  bool Following() const { return bulkDepth_ == 0; }
  void ShowCell(int row, int col);
  void ShowRow(int row);
  void ApplyRowHeights();
  void ApplyColWidths();
  void ApplyCurrentCell();
  void ApplyScroll();
  void CellClicked(int tableRow, int col);
  void VerticalScrolled(int value);
  void HorizontalScrolled(int value);

  EventGrid& model_;
  int bulkDepth_ = 0;
  // Set while the view itself moves its current cell or scroll bars to match
  // the grid, so that the moves are not taken for the user's.
  bool applying_ = false;
};

}  // namespace ombrivale
