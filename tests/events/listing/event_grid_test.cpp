/*
 * Exercises the grid that the listing writes into: its cells, row heights, scroll position and
 * change notices. It starts with a heading row and one ordinary row, and neither the heading nor
 * the last ordinary row can be removed. Indices outside the grid are refused or read as empty
 * instead of growing it. Text and height move with their row, and cell positions follow from
 * widths, heights and the first visible row and column.
 */
#include "events/listing/event_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrivale {
namespace {

std::vector<std::string> Column0(const EventGrid& grid) {
  std::vector<std::string> out;
  for (int r = 0; r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, 0));
  return out;
}

TEST(EventGrid, StartsAsDesignedWithTwoEmptyRows) {
  EventGrid grid;
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 0);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.TextMatrix(r, c), "");
}

TEST(EventGrid, AddItemAppendsOrInsertsARowWithTheItemInColumnZero) {
  EventGrid grid;
  grid.SetTextMatrix(1, 3, "first");
  grid.AddItem(" ");
  grid.AddItem("x", 1);  // pushes the rows from 1 down
  EXPECT_EQ(Column0(grid), (std::vector<std::string>{"", "x", "", " "}));
  EXPECT_EQ(grid.TextMatrix(2, 3), "first");
  EXPECT_EQ(grid.TextMatrix(1, 3), "");
  // An index equal to Rows() is accepted and appends; one more is refused.
  EXPECT_TRUE(grid.AddItem("end", grid.Rows()));
  EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 0), "end");
  // Not into the heading row, nor past the end.
  EXPECT_FALSE(grid.AddItem("h", 0));
  EXPECT_FALSE(grid.AddItem("far", grid.Rows() + 1));
  EXPECT_EQ(grid.Rows(), 5);
}

TEST(EventGrid, RemoveItemMovesTheRowsBelowUpAndKeepsOneNonFixedRow) {
  EventGrid grid;
  grid.AddItem("a");
  grid.AddItem("b");
  EXPECT_TRUE(grid.RemoveItem(2));
  EXPECT_EQ(Column0(grid), (std::vector<std::string>{"", "", "b"}));
  EXPECT_FALSE(grid.RemoveItem(0));
  // Three rows are left, so 3 is one past the last index.
  EXPECT_FALSE(grid.RemoveItem(3));
  EXPECT_TRUE(grid.RemoveItem(1));
  EXPECT_FALSE(grid.RemoveItem(1)) << "the last non-fixed row stays";
  EXPECT_EQ(Column0(grid), (std::vector<std::string>{"", "b"}));
}

TEST(EventGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites) {
  EventGrid grid;
  EXPECT_EQ(grid.TextMatrix(5, 0), "");
  EXPECT_EQ(grid.TextMatrix(1, 4), "");
  EXPECT_EQ(grid.TextMatrix(-1, 0), "");
  EXPECT_FALSE(grid.SetTextMatrix(2, 0, "x"));
  EXPECT_FALSE(grid.SetTextMatrix(1, -1, "x"));
  EXPECT_FALSE(grid.SetRowHeight(7, 100));
  EXPECT_FALSE(grid.SetRow(2));
  EXPECT_EQ(grid.Rows(), 2);
}

TEST(EventGrid, RowHeightsAreHeldAsTheControlHoldsThem) {
  EventGrid grid;
  EXPECT_EQ(grid.RowHeight(1), EventGrid::kDefaultRowHeight);
  grid.SetRowHeight(1, 1000);
  EXPECT_EQ(grid.RowHeight(1), 1000);
  // 200 * 250 is 50000, which is cut to 32767; the negative height below becomes 0.
  grid.SetRowHeight(1, 200 * 250);
  EXPECT_EQ(grid.RowHeight(1), 32767);
  grid.SetRowHeight(1, -5);
  EXPECT_EQ(grid.RowHeight(1), 0);
  EXPECT_EQ(RowHeightForLines(4, 250), 1000);
  // 255 * 250 would be 63750, so the same limit already applies in this calculation.
  EXPECT_EQ(RowHeightForLines(255, 250), 32767);
  grid.AddItem(" ", 1);
  EXPECT_EQ(grid.RowHeight(1), EventGrid::kDefaultRowHeight) << "an inserted row has the default height";
  // The height 0 set on row 1 moved down with its row.
  EXPECT_EQ(grid.RowHeight(2), 0);
}

TEST(EventGrid, CellPositionFollowsWidthsHeightsAndScrolling) {
  EventGrid grid;
  for (int i = 0; i < 5; ++i) grid.AddItem(" ");
  grid.SetRowHeight(0, 500);
  grid.SetRowHeight(1, 300);
  grid.SetRowHeight(2, 400);
  grid.SetColWidth(0, 1200);
  grid.SetColWidth(1, 1100);
  grid.SetRow(3);
  grid.SetCol(2);
  // The sum is the heading row plus the rows from TopRow up to the one before the current row.
  EXPECT_EQ(grid.CellTop(), 500 + 300 + 400);
  EXPECT_EQ(grid.CellLeft(), 1200 + 1100);
  EXPECT_EQ(grid.CellWidth(), EventGrid::kDefaultColWidth);
  EXPECT_EQ(grid.CellHeight(), EventGrid::kDefaultRowHeight);
  grid.SetTopRow(2);
  // Row 1 no longer counts, but the heading row does, because it does not scroll.
  EXPECT_EQ(grid.CellTop(), 500 + 400);
  grid.SetRow(1);  // scrolled out above the visible rows
  // Rows from the current one up to TopRow are subtracted, so the result falls short of the
  // heading's height.
  EXPECT_EQ(grid.CellTop(), 500 - 300);
  grid.SetLeftCol(1);
  // Column 0 is not fixed and adds nothing once it is scrolled out.
  EXPECT_EQ(grid.CellLeft(), 1100);
}

TEST(EventGrid, TheCurrentRowStaysInsideWhenRowsGo) {
  EventGrid grid;
  grid.AddItem(" ");
  grid.AddItem(" ");
  grid.SetRow(3);
  grid.SetTopRow(3);
  grid.RemoveItem(3);
  // Row and top row both pointed at the removed last row and move to the new last one.
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.TopRow(), 2);
}

// Turns each notice into a text, so that a test can compare order and arguments in one step.
struct RecordingObserver : EventGridObserver {
  std::vector<std::string> events;
  void GridReset() override { events.push_back("reset"); }
  void RowInserted(int i) override { events.push_back("insert " + std::to_string(i)); }
  void RowRemoved(int i) override { events.push_back("remove " + std::to_string(i)); }
  void CellChanged(int r, int c) override { events.push_back("cell " + std::to_string(r) + "," + std::to_string(c)); }
  void RowHeightChanged(int r) override { events.push_back("height " + std::to_string(r)); }
};

TEST(EventGrid, TellsItsObserverOfEveryChange) {
  EventGrid grid;
  RecordingObserver observer;
  grid.SetObserver(&observer);
  grid.AddItem(" ");
  grid.SetTextMatrix(2, 1, "5");
  grid.SetRowHeight(2, 250);
  grid.RemoveItem(1);
  grid.SetTextMatrix(9, 1, "ignored");
  grid.ResetToDesign();
  // The refused write to row 9 gives no notice, and the reset gives a single one in place of
  // notices for its rows.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"insert 2", "cell 2,1", "height 2", "remove 1", "reset"}));
  EXPECT_EQ(grid.Rows(), 2);
}

}  // namespace
}  // namespace ombrivale
