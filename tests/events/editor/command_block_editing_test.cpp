/*
 * Checks how the rows of one command leave and enter the event grid. Row 0 holds the headings, so
 * the rows that SetRows writes start at row 1 and the block under test sits at row 2, between two
 * neighbours that must survive. The removal tests compare the grid after RemoveCommandRows with
 * those neighbours. The insertion tests go through a fixture whose Insert calls
 * InsertCommandTemplate, then look at the new rows, the returned row count and the state that
 * later steers typing.
 */
#include "events/editor/command_block_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::AllRows;
using testing::Cells;
using testing::Head;
using testing::Operand;
using testing::Param;
using testing::RecordingMessageBoxes;
using testing::RowsOf;
using testing::SetRows;
using testing::Spare;

const Cells kBefore = Head("38", "Hold Screen");
const Cells kAfter = Head("45", "Refresh Objects");

// Removing the block at row 2: the rows before and after it stay.
TEST(RemoveCommandRows, RemovesTheRowsOfTheBlocksFamily) {
  struct Case {
    const char* name;
    std::string opcodeText;
    std::vector<Cells> block;
  };
  const Case cases[] = {
      {"return", " FE", {Head("FE")}},
      {"no parameter", " 39", {Head("39")}},
      {"one byte", " 35", {Head("35"), Param("7")}},
      {"two bytes", " 51", {Head("51"), Param("10"), Param("20")}},
      {"load map", " 6A", {Head("6A"), Param("105"), Param("10"), Param("20"), Param("0")}},
      {"map data", " 74", {Head("74"), Param("1"), Param("2"), Param("0"), Param("0"), Param("")}},
      {"conditional", " C2", {Head("C2"), Param("1"), Param("2"), Param("3"), Param("A0200")}},
      {"indexed jump", " BE", {Head("BE"), Param("1"), Param("A0200\r\n")}},
      {"queue of three actions", " 5", {Head("5"), Param("3"), Param("80"), Param("E0"), Operand("10"), Param("FF")}},
      {"queue with a branch", " 5", {Head("5"), Param("2"), Param("F9"), Operand("A0200"), Param("FF")}},
      {"queue of one action", " 5", {Head("5"), Param("1"), Param("FF")}},
      {"queue of two-operand action",
       " 5",
       {Head("5"), Param("2"), Param("D5"), Operand("1"), Operand("2"), Param("FF")}},
      // Counts that are no number of actions: the block still ends where
      // the next command begins.
      {"listed byte count", " 5", {Head("5"), Param("4"), Param("E0"), Operand("10"), Param("FF")}},
      {"listed byte count with bit 7", " 5", {Head("5"), Param("83"), Param("80"), Param("81"), Param("FF")}},
      {"count of 0", " 5", {Head("5"), Param("0"), Param("80"), Param("FF")}},
  };
  // A fresh grid and message recorder for each case keep one block's leftovers from hiding a fault
  // in the next.
  for (const Case& c : cases) {
    EventGrid grid;
    RecordingMessageBoxes boxes;
    std::vector<Cells> rows = {kBefore};
    rows.insert(rows.end(), c.block.begin(), c.block.end());
    // The head of this row is the boundary a queue with an unusable count has to stop at. Removing
    // one row too many takes it away, one too few leaves a parameter before it.
    rows.push_back(kAfter);
    rows.push_back(Spare());
    SetRows(grid, rows);
    RemoveCommandRows(grid, c.opcodeText, 2, boxes);
    EXPECT_EQ(AllRows(grid), (std::vector<Cells>{kBefore, kAfter, Spare()})) << c.name;
    // Even the queue counts that do not match their actions, such as 83 or 0, are handled without
    // a message to the user.
    EXPECT_TRUE(boxes.shown.empty()) << c.name;
  }
}

TEST(RemoveCommandRows, AnOpcodeOfNoFamilyRemovesNothing) {
  EventGrid grid;
  RecordingMessageBoxes boxes;
  SetRows(grid, {kBefore, Head("66", "Uncoded"), kAfter});
  RemoveCommandRows(grid, " 66", 2, boxes);
  // Four rows are the headings and the three rows set above, so the unknown opcode took nothing
  // with it.
  EXPECT_EQ(grid.Rows(), 4);
}

TEST(RemoveCommandRows, AQueueAtTheGridsEndStopsAtItsLastRow) {
  EventGrid grid;
  RecordingMessageBoxes boxes;
  // The count is 0, and neither an end command nor another head follows. The search for the
  // block's end has to stop at the last row instead of reading past it.
  SetRows(grid, {kBefore, Head("5"), Param("0"), Param("80"), Param("81")});
  RemoveCommandRows(grid, "5", 2, boxes);
  EXPECT_EQ(AllRows(grid), (std::vector<Cells>{kBefore}));
}

TEST(RemoveCommandRows, ABlockCutShortAtTheGridsEndRemovesWhatIsThere) {
  EventGrid grid;
  RecordingMessageBoxes boxes;
  // A 6A command takes four parameter rows, as the "load map" case shows, but the grid ends after
  // the first. The removal must be limited to the two rows that exist.
  SetRows(grid, {kBefore, Head("6A"), Param("105")});
  RemoveCommandRows(grid, "6A", 2, boxes);
  EXPECT_EQ(AllRows(grid), (std::vector<Cells>{kBefore}));
}

// Each test starts with kBefore in row 1, kAfter in row 2 and the spare row in row 3, so an insert
// at the default row 2 lands between the two commands.
class InsertTemplateTest : public ::testing::Test {
 protected:
  InsertTemplateTest() { SetRows(grid, {kBefore, kAfter, Spare()}); }
  std::int32_t Insert(const std::string& text, std::int32_t row = 2) {
    return InsertCommandTemplate(grid, text, row, state, paramIndex, boxes);
  }

  EventGrid grid;
  EditState state;
  // Starts at a value no insert produces: a successful insert must set it to 0, and a refused one
  // must leave the 9.
  std::int32_t paramIndex = 9;
  RecordingMessageBoxes boxes;
};

// Inserted rows have plain empty cells and only the opcode gets a leading space, so these helpers
// spell the cells out.
Cells Row(const std::string& col3) { return {"", "", "", col3}; }
Cells NewHead(const std::string& opcode, const std::string& col3) { return {" " + opcode, "", "", col3}; }

TEST_F(InsertTemplateTest, InsertsTheHeadAndEmptyParameterRows) {
  // The result counts the head as well: one head and four character rows make 5, and BlockRowCount
  // takes the same number.
  EXPECT_EQ(Insert("3C"), 5);
  EXPECT_EQ(AllRows(grid),
            (std::vector<Cells>{kBefore, NewHead("3C", "Assign Characters to Party"), Row("Character 1"),
                                Row("Character 2"), Row("Character 3"), Row("Character 4"), kAfter, Spare()}));
  EXPECT_EQ(state.BlockRowCount, 5);
  EXPECT_EQ(paramIndex, 0);
  EXPECT_EQ(state.QueueFlag, 0);
  EXPECT_EQ(state.DialogueFlag, 0);
}

TEST_F(InsertTemplateTest, ACommandOfOneRowLeavesNothingToType) {
  for (const std::string opcode : {"45", "FE"}) {
    SetRows(grid, {kBefore, kAfter});
    // A stale count from an earlier command. It must fall to 0, or the editor would wait for
    // parameters that a one-row command does not have.
    state.BlockRowCount = 7;
    EXPECT_EQ(Insert(opcode), 1);
    EXPECT_EQ(RowsOf(grid, 2, 2)[0], NewHead(opcode, opcode == "FE" ? "Return" : "Refresh objects"));
    EXPECT_EQ(state.BlockRowCount, 0);
    EXPECT_EQ(paramIndex, 0);
  }
}

TEST_F(InsertTemplateTest, AConditionalGetsItsWordsAndItsOffset) {
  // Typed in lower case, the opcode is still written to the grid as C2.
  EXPECT_EQ(Insert("c2"), 5);
  EXPECT_EQ(RowsOf(grid, 2, 6),
            (std::vector<Cells>{NewHead("C2", "Conditional (Branch to Location if Parameter is Met)"),
                                Row("Parameter 1"), Row("Parameter 2"), Row("Parameter 3"), Row("Offset")}));
  EXPECT_EQ(state.BlockRowCount, 5);
}

TEST_F(InsertTemplateTest, AQueueAwaitsItsCount) {
  // The leading zero is dropped on insertion, so 05 is written as 5. Only the count row can be
  // made now, because the rows of the actions depend on what is typed there; QueueFlag marks that.
  EXPECT_EQ(Insert("05"), 2);
  EXPECT_EQ(RowsOf(grid, 2, 3), (std::vector<Cells>{NewHead("5", "Action Queue"), Row("Number of Actions in Queue")}));
  EXPECT_EQ(state.BlockRowCount, 2);
  EXPECT_EQ(state.QueueFlag, 1);
}

TEST_F(InsertTemplateTest, ADialogueCommandAwaitsItsNumber) {
  EXPECT_EQ(Insert("48"), 2);
  // The explanation stays blank, since the dialogue's own text goes there once its number is
  // known.
  EXPECT_EQ(RowsOf(grid, 2, 3), (std::vector<Cells>{NewHead("48", "Display Dialogue, Don't Wait"), Row("")}));
  EXPECT_EQ(state.DialogueFlag, 1);
  EXPECT_EQ(state.BlockRowCount, 2);
}

TEST_F(InsertTemplateTest, OpcodesWithoutTextsGetTheirRowsOnly) {
  // E9 has two parameter rows, so three rows come in although there is no text to put beside them.
  EXPECT_EQ(Insert("E9"), 3);
  EXPECT_EQ(RowsOf(grid, 2, 4), (std::vector<Cells>{NewHead("E9", ""), Row(""), Row("")}));
  SetRows(grid, {kBefore, kAfter});
  EXPECT_EQ(Insert("B8"), 2);
  EXPECT_EQ(RowsOf(grid, 2, 3), (std::vector<Cells>{NewHead("B8", ""), Row("")}));
}

TEST_F(InsertTemplateTest, AnOpcodeOfNoFamilyInsertsNothing) {
  // A refused opcode has to leave the state of an entry in progress alone, so both values are set
  // to something recognisable. 100 is refused as it does not fit in one byte.
  state.BlockRowCount = 3;
  for (const std::string opcode : {"FF", "66", "100"}) {
    EXPECT_EQ(Insert(opcode), 0) << opcode;
    EXPECT_EQ(AllRows(grid), (std::vector<Cells>{kBefore, kAfter, Spare()})) << opcode;
    EXPECT_EQ(state.BlockRowCount, 3) << opcode;
    EXPECT_EQ(paramIndex, 9) << opcode;
  }
}

TEST_F(InsertTemplateTest, InsertsAtTheGridsEnd) {
  // The grid has four rows, 0 to 3, so inserting at row 4 appends: the head becomes row 4 and its
  // parameter row 5.
  EXPECT_EQ(Insert("35", grid.Rows()), 2);
  EXPECT_EQ(grid.TextMatrix(4, 0), " 35");
  EXPECT_EQ(grid.TextMatrix(5, 3), "Unknown");
  EXPECT_EQ(Insert("35", grid.Rows() + 1), 0) << "past the end nothing can be inserted";
  EXPECT_EQ(Insert("35", 0), 0) << "nor above the headings";
}

}  // namespace
}  // namespace ombrivale
