/*
 * Exercises the clean-up of an event command's cells after an edit. NormalizeCommandCells uses the
 * head's opcode to decide how many rows below it belong to the command and how wide each one is,
 * then pads them in the grid; address lists and map data are also checked and laid out in lines.
 * It returns true when such a cell is rejected, after showing a message, selecting the cell and
 * opening the editor window over it. The tests share one fixture whose grid, state, window and
 * boxes carry over between cases unless a loop resets them.
 */
#include "events/editor/cell_normalizing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::FakeEditorWindow;
using testing::Head;
using testing::Operand;
using testing::Param;
using testing::RecordingMessageBoxes;
using testing::RowsOf;
using testing::SetRows;
using testing::Visible;

TEST(NormalizeCell, PadsToTheWidthBehindOneSpace) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  };
  // Spaces are dropped wherever they stand, zeros fill up on the left, and one space goes in
  // front: "1 2" at width 2 becomes " 12". Text longer than the width is kept whole, letter case
  // stays, and nothing checks for hex, so "G" becomes " 0G".
  const Case cases[] = {
      {"4", 2, " 04"},  {"12", 4, " 0012"}, {"A0200", 6, " 0A0200"},
      {"", 2, " 00"},   {"1 2", 2, " 12"},  {"12345", 4, " 12345"},
      {"ff", 2, " ff"}, {" 04", 2, " 04"},  {"  0A0200", 6, " 0A0200"},
      {"G", 2, " 0G"},
  };
  for (const Case& c : cases) {
    EventGrid grid;
    grid.SetTextMatrix(1, 1, c.text);
    NormalizeCell(grid, 1, 1, c.width);
    EXPECT_EQ(grid.TextMatrix(1, 1), c.expected) << "'" << c.text << "' width " << c.width;
  }
}

class NormalizeBlockTest : public ::testing::Test {
 protected:
  // True means the block was rejected. The head text is passed apart from the grid, so a case can
  // give the opcode in a form other than the cell's.
  bool Normalize(const std::string& headText, std::int32_t headRow = 1) {
    return NormalizeCommandCells(grid, headRow, headText, state, window, boxes);
  }

  EventGrid grid;
  EditState state;
  FakeEditorWindow window;
  RecordingMessageBoxes boxes;
};

// The command that follows every block below; its cells must stay as they
// are (a blank parameter cell would take zeros if the block ran over it).
const Cells kNext = Head("45", "Refresh Objects");

TEST_F(NormalizeBlockTest, PadsEachFamilysCellsAndNothingPastTheBlock) {
  struct Case {
    const char* name;
    std::string headText;
    std::vector<Cells> before;
    std::vector<Cells> after;
  };
  // The opcode alone sets the widths: 2 digits for a byte, 4 for a word, 6 for an offset. An
  // opcode without a family, such as 66, leaves even a one-digit parameter alone, and the five
  // digits of 12345 survive in a word cell.
  const Case cases[] = {
      {"no family", "66", {Head("66"), Param("1")}, {Head("66"), Param("1")}},
      {"no parameter", "45", {Head("45")}, {Head("45")}},
      {"return", "FE", {Head("FE")}, {Head("FE")}},
      {"queue head of one digit", "5", {Head("5"), Param("1"), Param("FF")}, {Head("05"), Param("01"), Param("FF")}},
      {"one byte", "3D", {Head("3D"), Param("C")}, {Head("3D"), Param("0C")}},
      {"two bytes 51", "51", {Head("51"), Param("10"), Param("2")}, {Head("51"), Param("10"), Param("02")}},
      {"two bytes 53", "53", {Head("53"), Param(""), Param("2")}, {Head("53"), Param("00"), Param("02")}},
      {"five bytes",
       "A0",
       {Head("A0"), Param("1"), Param("2"), Param("3"), Param("4"), Param("5")},
       {Head("A0"), Param("01"), Param("02"), Param("03"), Param("04"), Param("05")}},
      {"word", "84", {Head("84"), Param("12")}, {Head("84"), Param("0012")}},
      {"byte and word", "E8", {Head("E8"), Param("1"), Param("2")}, {Head("E8"), Param("01"), Param("0002")}},
      {"three words",
       "6C",
       {Head("6C"), Param("1"), Param("12345"), Param("")},
       {Head("6C"), Param("0001"), Param("12345"), Param("0000")}},
      {"load map",
       "6A",
       {Head("6A"), Param("105"), Param("10"), Param("20"), Param("0")},
       {Head("6A"), Param("0105"), Param("10"), Param("20"), Param("00")}},
      {"offset", "B2", {Head("B2"), Param("A0200")}, {Head("B2"), Param("0A0200")}},
      {"byte and offset", "B7", {Head("B7"), Param("3"), Param("A1434")}, {Head("B7"), Param("03"), Param("0A1434")}},
      {"conditional C3",
       "C3",
       {Head("C3"), Param("1"), Param("2"), Param("3"), Param("4"), Param("A0200")},
       {Head("C3"), Param("0001"), Param("0002"), Param("0003"), Param("0004"), Param("0A0200")}},
      {"conditional C0", "C0", {Head("C0"), Param("1"), Param("A0200")}, {Head("C0"), Param("0001"), Param("0A0200")}},
      {"colour", "55", {Head("55"), Param("3"), Param("c")}, {Head("55"), Param("03"), Param("0c")}},
      {"opcode text with spaces", " 3d ", {Head("3d"), Param("7")}, {Head("3d"), Param("07")}},
  };
  for (const Case& c : cases) {
    std::vector<Cells> before = c.before;
    // The same untouched command ends both lists, so padding one row too many shows up as a
    // difference.
    before.push_back(kNext);
    std::vector<Cells> after = c.after;
    after.push_back(kNext);
    SetRows(grid, before);
    boxes.Clear();
    EXPECT_FALSE(Normalize(c.headText)) << c.name;
    EXPECT_EQ(RowsOf(grid, 1, static_cast<int>(after.size())), after) << c.name;
    EXPECT_TRUE(boxes.shown.empty()) << c.name;
  }
}

TEST_F(NormalizeBlockTest, AQueueWalksItsActionsButNotTheEndAction) {
  // The count of 3 covers the actions 81, E0 and ff. The operand row of E0 belongs to its action
  // and is not counted.
  SetRows(grid, {Head("5", "Action Queue"), Param("3"), Param("81"), Param("E0"), Operand("10"), Param("ff"), kNext});
  Normalize("5");
  EXPECT_EQ(RowsOf(grid, 1, 7), (std::vector<Cells>{Head("05", "Action Queue"), Param("03"), Param("81"), Param("E0"),
                                                    Operand("10"), Param("ff"), kNext}));
}

// The last counted action is taken to be the end action and is not padded. With a count of 1 that
// is the first one, so "f" stays "f" and does not become "0f".
TEST_F(NormalizeBlockTest, AQueueOfOneActionPadsOnlyHeadAndCount) {
  SetRows(grid, {Head("5"), Param("1"), Param("f"), kNext});
  Normalize("5");
  EXPECT_EQ(RowsOf(grid, 1, 4), (std::vector<Cells>{Head("05"), Param("01"), Param("f"), kNext}));
}

TEST_F(NormalizeBlockTest, AQueueBranchTakesItsAddressInTheOperandColumn) {
  // F9 is the first of two actions, so it is walked, and its operand is padded to six digits as an
  // address.
  SetRows(grid, {Head("5"), Param("2"), Param("F9"), Operand("A0200"), Param("FF"), kNext});
  Normalize("5");
  EXPECT_EQ(RowsOf(grid, 1, 6),
            (std::vector<Cells>{Head("05"), Param("02"), Param("F9"), Operand("0A0200"), Param("FF"), kNext}));
}

TEST_F(NormalizeBlockTest, AQueueCountLargerThanItsActionsStopsAtTheNextCommand) {
  // The listing's count of queue bytes with bit 7, and a count of 0: both
  // would walk on into the next command; its blank cells must stay blank.
  const Cells next = Head("3D");
  // The cell is blank on purpose: a walk that ran this far would fill it with zeros.
  const Cells nextParam = {"  ", " ", " ", "Object Number"};
  for (const std::string count : {"83", "0", ""}) {
    SetRows(grid, {Head("5"), Param(count), Param("80"), Param("81"), Param("FF"), next, nextParam});
    Normalize("5");
    // The count cell itself is still padded, so "0" and "" both become "00" while "83" stays.
    const std::string paddedCount = count.empty() ? "00" : count.size() == 1 ? "0" + count : count;
    EXPECT_EQ(RowsOf(grid, 1, 7), (std::vector<Cells>{Head("05"), Param(paddedCount), Param("80"), Param("81"),
                                                      Param("FF"), next, nextParam}))
        << "count '" << count << "'";
  }
}

TEST_F(NormalizeBlockTest, AnAddressListIsReformattedOneAddressPerLine) {
  SetRows(grid, {Head("B6"), Param("0A0200 0A0300"), kNext});
  EXPECT_FALSE(Normalize("B6"));
  // Each address gets a space before it and a line break after it, and one more space closes the
  // text. Two lines make the row 500 high.
  const std::string expected = " 0A0200\r\n 0A0300\r\n ";
  EXPECT_EQ(Visible(grid.TextMatrix(2, 1)), Visible(expected));
  EXPECT_EQ(grid.RowHeight(2), 500);
  EXPECT_EQ(RowsOf(grid, 1, 1)[0], Head("B6"));

  // The second pass reads the text the first one wrote, so line breaks have to be accepted as
  // separators.
  EXPECT_FALSE(Normalize("B6"));
  EXPECT_EQ(Visible(grid.TextMatrix(2, 1)), Visible(expected)) << "normalising again changes nothing";
  EXPECT_EQ(grid.RowHeight(2), 500);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NormalizeBlockTest, AnEmptyAddressListIsAccepted) {
  SetRows(grid, {Head("B6"), Param(""), kNext});
  EXPECT_FALSE(Normalize("B6"));
  // With no address, only the closing space is left, and the row height drops to 0.
  EXPECT_EQ(grid.TextMatrix(2, 1), " ");
  EXPECT_EQ(grid.RowHeight(2), 0);
}

TEST_F(NormalizeBlockTest, AnAddressListNotOfSixDigitsIsRejectedAndTypedAgain) {
  struct Case {
    std::string opcode;
    std::vector<Cells> rows;
    int rejectedRow;
    // A pointer to member, so each case names the flag its opcode must set and one loop can check
    // both.
    std::int32_t EditState::*mark;
  };
  // Row 1 is the head, so the list of B6 is in row 2. BE has its number there and its list in row
  // 3, where the second address is a digit short.
  const Case cases[] = {
      {"B6", {Head("B6"), Param("0A020"), kNext}, 2, &EditState::ValidationFailed},
      {"BE", {Head("BE"), Param("2"), Param("0A0200 0A030"), kNext}, 3, &EditState::IndexedValidationFailed},
  };
  for (const Case& c : cases) {
    SetRows(grid, c.rows);
    state = EditState{};
    window = FakeEditorWindow{};
    // Leftovers to test against: the text must be emptied, while the width of 77 must survive.
    window.text = "left over";
    window.width = 77;
    boxes.Clear();
    const std::string rejectedText = grid.TextMatrix(c.rejectedRow, 1);

    EXPECT_TRUE(Normalize(c.opcode)) << c.opcode;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.opcode;
    EXPECT_EQ(boxes.shown[0].prompt,
              "Each offset must be 6 digit hex, (i.e. 0A0200 or some such thing)\r\n"
              "You can use spaces as seporators, but nothing else or so help me God...");
    EXPECT_EQ(boxes.shown[0].title, "Oh no jou dihdn't");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    // The rejected text stays in the grid as typed, although the editor opens empty.
    EXPECT_EQ(grid.TextMatrix(c.rejectedRow, 1), rejectedText) << c.opcode;
    EXPECT_EQ(grid.Row(), c.rejectedRow);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(window.text, "");
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.focusCount, 1);
    // Cell positions count from the grid's corner, so the grid's own place in the window is added.
    EXPECT_EQ(window.left, EventGrid::kLeft + grid.CellLeft());
    EXPECT_EQ(window.top, EventGrid::kTop + grid.CellTop());
    EXPECT_EQ(window.width, 77) << "the editor keeps its size";
    EXPECT_EQ(state.*c.mark, 1) << c.opcode;
    EXPECT_EQ(state.LineAdded, 0);
  }
  // 0xBE's number was padded before the list was rejected.
  EXPECT_EQ(grid.TextMatrix(2, 1), " 02");
}

TEST_F(NormalizeBlockTest, AnIndexedJumpsNumberIsNotComparedWithItsAddresses) {
  // The number says 5 but two addresses follow; the block is still accepted, and the number is
  // only padded.
  SetRows(grid, {Head("BE"), Param("5"), Param("0A1000 0A2000"), kNext});
  EXPECT_FALSE(Normalize("BE"));
  EXPECT_EQ(grid.TextMatrix(2, 1), " 05");
  EXPECT_EQ(Visible(grid.TextMatrix(3, 1)), Visible(" 0A1000\r\n 0A2000\r\n "));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NormalizeBlockTest, MapDataIsReformattedOneMapRowPerLine) {
  // Width and height are the third and fourth parameters, in rows 4 and 5, and the data is in row
  // 6. At 2 by 2 the four bytes become two lines of two, with the spaces inside a line removed.
  SetRows(grid, {Head("74"), Param("1"), Param("2"), Param("2"), Param("2"), Param("01 02 03 04"), kNext});
  EXPECT_FALSE(Normalize("74"));
  EXPECT_EQ(RowsOf(grid, 1, 5), (std::vector<Cells>{Head("74"), Param("01"), Param("02"), Param("02"), Param("02")}));
  EXPECT_EQ(Visible(grid.TextMatrix(6, 1)), Visible(" 0102\r\n 0304\r\n "));
  EXPECT_EQ(grid.RowHeight(6), 500);
  // The listing's form of the same data is accepted too.
  grid.SetTextMatrix(6, 1, " 01 02 \r\n03 04 \r\n");
  EXPECT_FALSE(Normalize("74"));
  EXPECT_EQ(Visible(grid.TextMatrix(6, 1)), Visible(" 0102\r\n 0304\r\n "));
}

TEST_F(NormalizeBlockTest, MapDataOfTheWrongSizeIsRejected) {
  // Width 2 times height 2 asks for four bytes, and three are given.
  SetRows(grid, {Head("73"), Param("1"), Param("2"), Param("2"), Param("2"), Param("01 02 03"), kNext});
  EXPECT_TRUE(Normalize("73"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "You've entered the map data in an incorrect format.\r\n"
            "Each byte must be two didgit hex (i.e. 01 or 1F)\r\n"
            "and you must enter exactly (Width*Height) bytes of data.");
  EXPECT_EQ(boxes.shown[0].title, "Nope");
  // A wrong map size is marked in LineAdded, which a rejected address list leaves at 0.
  EXPECT_EQ(state.LineAdded, 1);
  EXPECT_EQ(grid.Row(), 6);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.TextMatrix(6, 1), " 01 02 03");
  EXPECT_EQ(RowsOf(grid, 1, 5), (std::vector<Cells>{Head("73"), Param("01"), Param("02"), Param("02"), Param("02")}))
      << "the rows before the data are padded already";
}

TEST_F(NormalizeBlockTest, MapDataWithNoWidthOrHeightTakesOnlyAnEmptyCell) {
  struct Case {
    std::string width, height, data;
    bool rejected;
    int rowHeight;
  };
  // The row height follows the height parameter and not the text: 0 by 2 gives 500 with an empty
  // cell, 2 by 0 gives 0. One byte is already too many for an area of 0, and the -1 of that
  // rejected case is not compared.
  const Case cases[] = {
      {"0", "2", "", false, 500},
      {"2", "0", " ", false, 0},
      {"0", "0", "", false, 0},
      {"0", "2", "01", true, -1},
  };
  for (const Case& c : cases) {
    SetRows(grid, {Head("74"), Param("0"), Param("0"), Param(c.width), Param(c.height), Param(c.data), kNext});
    state = EditState{};
    EXPECT_EQ(Normalize("74"), c.rejected) << c.width << "x" << c.height;
    if (!c.rejected) {
      EXPECT_EQ(grid.TextMatrix(6, 1), " ");
      EXPECT_EQ(grid.RowHeight(6), c.rowHeight);
    }
  }
}

TEST_F(NormalizeBlockTest, AWidthAboveAByteCountsByItsLowByteAsSavingWritesIt) {
  // Of 0x101 only the low byte, 1, counts, so a 1 by 1 map takes the single byte 0A. The full
  // width would ask for 257 bytes.
  SetRows(grid, {Head("74"), Param("0"), Param("0"), Param("101"), Param("1"), Param("0A"), kNext});
  EXPECT_FALSE(Normalize("74"));
  EXPECT_EQ(Visible(grid.TextMatrix(6, 1)), Visible(" 0A\r\n "));
}

}  // namespace
}  // namespace ombrivale
