#include "events/forms/event_grid_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <vector>

#include <gtest/gtest.h>

#include "event_window_fixture.h"

namespace ombrivale::testing {
namespace {

TEST(PixelSpans, EdgesFallOnTheNearestPixelOfTheirTwips) {
  struct Case {
    std::vector<int> twips;
    std::vector<int> pixels;
  };
  const Case cases[] = {
      {{}, {}},
      {{240, 240, 240}, {16, 16, 16}},
      // 250 twips is 16.67 pixels: 17, 16, 17 keeps every edge within half a pixel.
      {{250, 250, 250}, {17, 16, 17}},
      {{1200, 1200, 1200, 5000}, {80, 80, 80, 333}},
      // Spans below a pixel do not start an edge of their own.
      {{7, 7, 7}, {0, 1, 0}},
      {{0, 240, -30, 15}, {0, 16, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelSpans(c.twips), c.pixels) << ::testing::PrintToString(c.twips);

  // Over many rows the edges stay where the twips put them.
  const std::vector<int> many(400, 250);
  const std::vector<int> pixels = PixelSpans(many);
  int edge = 0;
  for (int p : pixels) edge += p;
  EXPECT_EQ(edge, (400 * 250 + 7) / 15);
}

TEST(DisplayText, ShowsLineBreaksAndKeepsEverythingElse) {
  EXPECT_EQ(DisplayText("  7"), QStringLiteral("  7"));
  EXPECT_EQ(DisplayText(" 0102\r\n0304\r\n "), QStringLiteral(" 0102\n0304\n "));
  EXPECT_EQ(DisplayText("a wrapped\rline\r\nand more"), QStringLiteral("a wrapped\nline\nand more"));
  EXPECT_EQ(DisplayText(""), QString());
}

// A view on a grid of its own, shown as the window shows it.
class EventGridViewTest : public ::testing::Test {
 protected:
  EventGridViewTest() : view(model) {
    view.resize(481, 169);
    view.show();
  }

  EventGrid model;
  EventGridView view;
};

TEST_F(EventGridViewTest, FollowsEveryChangeOfTheGrid) {
  model.SetTextMatrix(0, 0, "Primary\r\nCommands");
  model.SetRowHeight(0, 500);
  model.SetColWidth(3, 5000);
  model.SetTextMatrix(1, 0, " FE");
  model.SetTextMatrix(1, 3, "Return");
  model.AddItem(" ");
  model.AddItem(" 35", 1);
  model.SetTextMatrix(1, 1, "  7");
  model.SetTextMatrix(3, 1, " 0102\r\n0304");
  model.SetRowHeight(3, 500);

  EXPECT_EQ(view.rowCount(), model.Rows() - 1);
  ExpectShowsModel(view);
  EXPECT_EQ(view.ShownText(0, 0), QStringLiteral("Primary\nCommands"));
  EXPECT_EQ(view.ShownText(1, 1), QStringLiteral("  7"));
  EXPECT_EQ(view.ShownText(3, 1), QStringLiteral(" 0102\n0304"));
  EXPECT_EQ(view.ShownRowHeight(0), 33);
  EXPECT_EQ(view.ShownColWidth(3), 333);

  model.RemoveItem(1);
  EXPECT_EQ(view.rowCount(), model.Rows() - 1);
  ExpectShowsModel(view);
  EXPECT_EQ(view.ShownText(1, 0), QStringLiteral(" FE"));

  model.ResetToDesign();
  EXPECT_EQ(view.rowCount(), 1);
  ExpectShowsModel(view);
}

TEST_F(EventGridViewTest, ABulkChangeIsShownWhenItEnds) {
  view.BeginBulkChange();
  for (int i = 0; i < 50; ++i) model.AddItem(" " + std::to_string(i));
  model.SetTextMatrix(10, 3, "ten");
  EXPECT_EQ(view.rowCount(), 1) << "the view waits for the end of the change";
  view.EndBulkChange();
  EXPECT_EQ(view.rowCount(), model.Rows() - 1);
  ExpectShowsModel(view);
}

TEST_F(EventGridViewTest, TheCurrentCellIsTheGridsBothWays) {
  for (int i = 0; i < 5; ++i) model.AddItem(" " + std::to_string(i));
  model.SetRow(4);
  model.SetCol(2);
  EXPECT_EQ(view.currentRow(), 3);
  EXPECT_EQ(view.currentColumn(), 2);

  int clicks = 0;
  QObject::connect(&view, &EventGridView::clicked, [&] { ++clicks; });
  ClickCell(view, 2, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(model.Row(), 2);
  EXPECT_EQ(model.Col(), 1);
}

TEST_F(EventGridViewTest, ScrollingMovesTheGridsTopRowAndItsCellPositions) {
  for (int i = 0; i < 40; ++i) model.AddItem(" " + std::to_string(i));
  QApplication::processEvents();  // the table lays its rows out
  int scrolls = 0;
  QObject::connect(&view, &EventGridView::scrolled, [&] { ++scrolls; });
  view.verticalScrollBar()->setValue(5);
  EXPECT_EQ(model.TopRow(), 6);
  EXPECT_EQ(scrolls, 1);

  // The cell's place in twips is where the table draws it.
  model.SetRow(8);
  model.SetCol(1);
  const QRect shown = view.ShownCellRect(8, 1);
  EXPECT_NEAR(model.CellTop() / 15.0, shown.top(), 1.0);
  EXPECT_NEAR(model.CellLeft() / 15.0, shown.left(), 1.0);

  // The grid's own scroll moves the table, without a scroll event.
  model.SetTopRow(2);
  EXPECT_EQ(view.verticalScrollBar()->value(), 1);
  EXPECT_EQ(scrolls, 1);
}

}  // namespace
}  // namespace ombrivale::testing
