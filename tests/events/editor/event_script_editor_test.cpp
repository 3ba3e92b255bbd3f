/*
 * Tests the handlers of the event script window from the user's side, with a real grid and image
 * and a fake window. A click chooses the current command and puts the in-cell editor over a cell,
 * and Enter commits its text. A new opcode replaces the command's rows and leads the editor
 * through the parameters, while a click elsewhere first finishes or drops what was open. The tests
 * compare rows, editor position and edit state after such sequences, and some assemble the grid
 * again to see which bytes the script has become.
 */
#include "events/editor/event_script_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_session.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::Head;
using testing::Param;
using testing::Spare;
using testing::Visible;

// Rows 1-2 0x35, 3-6 0x6C, 7-8 0x48, 9 0x45, 10 Return, 11 the spare row.
const std::vector<std::uint8_t> kScript = {0x35, 0x07, 0x6C, 0x01, 0x00, 0x02, 0x00,
                                           0x03, 0x00, 0x48, 0x05, 0x00, 0x45, 0xFE};

// Keeps the untouched rows in `listed` for comparison. Its index is one less than the grid row, so
// listed[2] is row 3, the head of 0x6C.
class EditingHandlersTest : public testing::EditorSession {
 protected:
  void SetUp() override {
    Load(kScript);
    listed = Rows(1, 11);
  }
  std::vector<Cells> listed;
};

// Cells of rows the editor inserted: no leading space in the empty cells.
Cells New(const std::string& col0, const std::string& col1, const std::string& col3) { return {col0, col1, "", col3}; }

TEST_F(EditingHandlersTest, AClickOnAParameterMakesItsCommandCurrent) {
  Click(6, 1);
  // Row 6 is the last parameter of the command whose head is in row 3, so the head and the clicked
  // cell are kept apart: HeadRow is 3, EditRow 6.
  EXPECT_EQ(F().HeadRow, 3);
  EXPECT_EQ(F().HeadText, "6C");
  EXPECT_EQ(F().EditRow, 6);
  EXPECT_EQ(F().EditCol, 1);
  // Holds the text of whichever cell was clicked, not just an opcode, and keeps its leading space.
  EXPECT_EQ(F().PrevOpcodeText, " 3");
  EXPECT_EQ(window.text, " 3");
  EXPECT_TRUE(EditorOver(6, 1));
  // The cell's position is relative to the grid, so the grid's own place in the window is added.
  EXPECT_EQ(window.left, EventGrid::kLeft + grid.CellLeft());
  EXPECT_EQ(window.top, EventGrid::kTop + grid.CellTop());
  EXPECT_EQ(window.width, grid.CellWidth());
  EXPECT_EQ(window.height, grid.CellHeight());
  EXPECT_GE(window.focusCount, 1);
}

TEST_F(EditingHandlersTest, AClickOnAnOpcodeThenRemoveItemRemovesThatCommand) {
  Click(1, 0);
  EXPECT_EQ(F().HeadRow, 1);
  EXPECT_EQ(F().HeadText, "35");
  EXPECT_EQ(F().PrevOpcodeText, " 35");
  EXPECT_EQ(window.text, " 35");
  EXPECT_TRUE(EditorOver(1, 0));
  editor->Command1_Click();
  // The twelve rows, headings included, lose the two of 0x35, and the old row 3 moves up to row 1.
  EXPECT_EQ(grid.Rows(), 10);
  EXPECT_EQ(Rows(1, 1)[0], listed[2]);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.text, "");
  // Nothing is current any more: a second press removes nothing.
  editor->Command1_Click();
  EXPECT_EQ(grid.Rows(), 10);
}

TEST_F(EditingHandlersTest, AClickOnAnExplanationOrABlankCellLeavesNoCurrentCommand) {
  // An explanation, an unused operand cell and the spare row. The click on row 1 comes first so
  // that there is a current command to be cleared; otherwise Remove Item would still delete it.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{3, 3}, {4, 2}, {11, 1}}) {
    Click(1, 0);
    Click(row, col);
    EXPECT_FALSE(window.visible) << row << "," << col;
    EXPECT_EQ(F().HeadText, "") << row << "," << col;
    editor->Command1_Click();
    EXPECT_EQ(Rows(1, 11), listed) << row << "," << col;
  }
}

TEST_F(EditingHandlersTest, AnEmptyEntryIsRefused) {
  Click(2, 1);
  // Spaces count as empty. The editor stays open with its text, so the user can correct the entry
  // on the spot.
  Enter("   ");
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"You must enter some valid hex fool"}));
  EXPECT_EQ(boxes.shown[0].title, "Nope");
  EXPECT_EQ(Rows(1, 11), listed);
  EXPECT_TRUE(EditorOver(2, 1));
  EXPECT_EQ(window.text, "   ");
}

TEST_F(EditingHandlersTest, OnlyEnterCommits) {
  Click(2, 1);
  window.text = "9";
  // Any other key leaves the text in the editor and the grid unchanged.
  editor->Text2_KeyPress('9');
  EXPECT_EQ(Rows(1, 11), listed);
  EXPECT_EQ(window.text, "9");
}

TEST_F(EditingHandlersTest, AValueReplacesItsCellAndTheCommandIsNormalised) {
  Click(2, 1);
  Enter("9");
  // Committing a value rewrites the whole command: 9 is padded to the two digits of a byte
  // parameter.
  EXPECT_EQ(Rows(1, 2), (std::vector<Cells>{Head("35", "Unknown"), Param("09", "Unknown")}));
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.text, "");
  Click(5, 1);
  Enter("abc");
  // Word parameters are padded to four digits, the neighbours of the edited cell too. The typed
  // letters keep their case here.
  EXPECT_EQ(Rows(3, 6), (std::vector<Cells>{Head("6C", "Unknown"), Param("0001", "Unknown"), Param("0abc", "Unknown"),
                                            Param("0003", "Unknown")}));
  // Words are stored low byte first, so 0abc becomes BC 0A.
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x35, 0x09, 0x6C, 0x01, 0x00, 0xBC, 0x0A, 0x03, 0x00, 0x48, 0x05,
                                                    0x00, 0x45, 0xFE}));
}

TEST_F(EditingHandlersTest, ATypedOpcodeReplacesTheCommandAndWalksItsParameters) {
  Click(1, 0);
  Enter("3D");
  EXPECT_EQ(Rows(1, 3),
            (std::vector<Cells>{New(" 3D", " ", "Create Object"), New("", "", "Object Number"), listed[2]}));
  EXPECT_TRUE(EditorOver(2, 1));
  EXPECT_EQ(window.text, "");
  // Counts the rows still to be typed. The head is done, which leaves the object number, and
  // entering that brings the count to 0 and closes the editor.
  EXPECT_EQ(S().BlockRowCount, 1);
  EXPECT_EQ(F().HeadRow, 1);
  EXPECT_EQ(F().HeadText, "3D");

  Enter("C");
  EXPECT_EQ(Rows(1, 3),
            (std::vector<Cells>{New(" 3D", " ", "Create Object"), New("", " 0C", "Object Number"), listed[2]}));
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(S().BlockRowCount, 0);
  EXPECT_EQ(Assembled()[0], 0x3D);
  EXPECT_EQ(Assembled()[1], 0x0C);
}

TEST_F(EditingHandlersTest, AOneRowOpcodeReplacesTheCommandAtOnce) {
  Click(3, 0);
  Enter("fe");
  EXPECT_EQ(Rows(3, 4), (std::vector<Cells>{New(" FE", "", "Return"), listed[6]}));
  EXPECT_FALSE(window.visible);
  // Four rows of 0x6C give way to one, so twelve rows become nine.
  EXPECT_EQ(grid.Rows(), 9);
}

TEST_F(EditingHandlersTest, AClickDuringANewCommandNormalisesWhatWasTyped) {
  Click(1, 0);
  Enter("61");
  Enter("5");  // the first of three parameters; the editor waits on the second
  EXPECT_TRUE(EditorOver(3, 1));
  // The click ends the unfinished command before it takes effect. The two parameters never typed
  // are filled with 00, so the command is complete when it is assembled.
  Click(11, 0);  // 0x45, two rows further down now
  EXPECT_EQ(Rows(1, 4), (std::vector<Cells>{New(" 61", " ", "Desaturate Color from Color Range"),
                                            New("", " 05", "?Color"), New("", " 00", "?From"), New("", " 00", "?To")}));
  EXPECT_EQ(S().BlockRowCount, 0);
  EXPECT_TRUE(EditorOver(11, 0)) << "the editor opens over the cell clicked";
  EXPECT_EQ(F().HeadText, "45");
}

TEST_F(EditingHandlersTest, ANewDialogueCommandListsItsDialogue) {
  Click(9, 0);
  Enter("48");
  EXPECT_EQ(S().DialogueFlag, 1);
  // 123 is padded to 0123, the dialogue the session's image holds as "HELLO". Its text replaces
  // the blank explanation, and the row is made higher to show it.
  Enter("123");
  EXPECT_EQ(Rows(9, 10),
            (std::vector<Cells>{New(" 48", " ", "Display Dialogue, Don't Wait"), New("", " 0123", "HELLO")}));
  EXPECT_EQ(grid.RowHeight(10), 400);
  EXPECT_EQ(S().DialogueFlag, 0);
  EXPECT_FALSE(window.visible);
}

TEST_F(EditingHandlersTest, ADialogueNumberTypedUnderADialogueCommandListsIt) {
  // The top two bits of the word do not choose the dialogue: 4123 and C123 both list dialogue
  // 0x123, while the cell keeps the number as typed.
  for (const std::string typed : {"4123", "c123"}) {
    Click(8, 1);
    Enter(typed);
    EXPECT_EQ(grid.TextMatrix(8, 3), "HELLO") << typed;
    EXPECT_EQ(grid.RowHeight(8), 400) << typed;
    // Written in upper case with no space, then normalised.
    EXPECT_EQ(grid.TextMatrix(8, 1), typed == "4123" ? " 4123" : " C123") << typed;
  }
}

TEST_F(EditingHandlersTest, AddItemGoesAboveTheNextCommand) {
  struct Case {
    int clickedRow;
    int addedAt;
  };
  // Rows 5 and 6 belong to the command in rows 3 to 6, so the new row goes to row 7. Row 3 is
  // itself a head, so there the new row goes directly above it.
  for (const Case c : {Case{5, 7}, Case{3, 3}, Case{6, 7}}) {
    // Lists the script anew, because the case before has changed the grid.
    SetUp();
    Click(c.clickedRow, 1);
    editor->Command2_Click();
    EXPECT_EQ(grid.Rows(), 13);
    EXPECT_EQ(Rows(c.addedAt, c.addedAt)[0], Spare()) << c.clickedRow;
    EXPECT_TRUE(EditorOver(c.addedAt, 0)) << c.clickedRow;
    EXPECT_EQ(window.text, "");
    // Marks that an empty row is waiting for its opcode. The flag decides whether that row is
    // filled or taken away again.
    EXPECT_EQ(S().LineAdded, 1);

    Enter("45");
    std::vector<Cells> expected = listed;
    expected.insert(expected.begin() + (c.addedAt - 1), New(" 45", "", "Refresh objects"));
    EXPECT_EQ(Rows(1, 12), expected) << c.clickedRow;
    // The new command uses the added row: twelve rows and one more make 13, not 14.
    EXPECT_EQ(grid.Rows(), 13) << "no empty row is left over";
    EXPECT_EQ(S().LineAdded, 0);
  }
}

TEST_F(EditingHandlersTest, AddItemThenACommandWithParametersFillsTheAddedRow) {
  Click(2, 1);
  editor->Command2_Click();
  EnterEach({"3E", "4"});
  std::vector<Cells> expected = listed;
  // Both go in at index 2, the parameter first, so that the head inserted next ends up above it.
  expected.insert(expected.begin() + 2, New("", " 04", "Object Number"));
  expected.insert(expected.begin() + 2, New(" 3E", " ", "Delete Object"));
  EXPECT_EQ(Rows(1, 13), expected);
  EXPECT_EQ(grid.Rows(), 14);
}

TEST_F(EditingHandlersTest, AddItemThenAnOpcodeWithoutTemplateLeavesTheGridAsItWas) {
  Click(3, 0);
  editor->Command2_Click();
  Enter("66");
  // An opcode that cannot be inserted takes the added row away again, so no blank row is left in
  // the script.
  EXPECT_EQ(Rows(1, 11), listed);
  EXPECT_EQ(grid.Rows(), 12);
  EXPECT_EQ(S().LineAdded, 0);
  EXPECT_FALSE(window.visible);
}

TEST_F(EditingHandlersTest, AddItemLeftWithoutAnOpcodeGoesAgainOnTheNextClick) {
  Click(3, 0);
  editor->Command2_Click();
  Click(9, 1);  // row 8 before the row was added
  EXPECT_EQ(Rows(1, 11), listed);
  EXPECT_EQ(S().LineAdded, 0);
  // Taking the added row away moves everything below it up by one. The editor has to follow the
  // cell the user meant, so the click on row 9 ends at row 8.
  EXPECT_TRUE(EditorOver(8, 1));
  EXPECT_EQ(F().HeadRow, 7);
  EXPECT_EQ(window.text, listed[7][1]);
  EXPECT_EQ(Assembled(), kScript);
}

TEST_F(EditingHandlersTest, AClickOnTheAddedRowsOpcodeCellKeepsItOpen) {
  Click(3, 0);
  editor->Command2_Click();
  // This click is on the waiting row itself, so it must not count as leaving it.
  Click(3, 0);
  EXPECT_TRUE(EditorOver(3, 0));
  EXPECT_EQ(S().LineAdded, 1);
  Enter("45");
  EXPECT_EQ(Rows(3, 4), (std::vector<Cells>{New(" 45", "", "Refresh objects"), listed[2]}));
  EXPECT_EQ(grid.Rows(), 13);
}

TEST_F(EditingHandlersTest, AddItemFromTheSpareRowGoesBeforeTheReturn) {
  Click(10, 0);
  Click(11, 0);  // the spare row: blank
  editor->Command2_Click();
  EXPECT_TRUE(EditorOver(10, 0));
  Enter("45");
  // The new command goes above the Return, so the script still ends with it and the spare row
  // stays last.
  EXPECT_EQ(Rows(10, 12), (std::vector<Cells>{New(" 45", "", "Refresh objects"), listed[9], Spare()}));
}

TEST_F(EditingHandlersTest, RemoveItemRemovesTheCurrentCommandOnce) {
  Click(4, 1);
  editor->Command1_Click();
  std::vector<Cells> expected = listed;
  // Row 4 is a parameter, yet the whole command goes: rows 3 to 6 are indexes 2 to 5.
  expected.erase(expected.begin() + 2, expected.begin() + 6);
  EXPECT_EQ(Rows(1, 7), expected);
  editor->Command1_Click();
  EXPECT_EQ(Rows(1, 7), expected);
}

TEST_F(EditingHandlersTest, RemoveItemDuringANewCommandEndsItsEntry) {
  Click(9, 0);
  Enter("37");
  editor->Command1_Click();
  EXPECT_EQ(Rows(9, 10), (std::vector<Cells>{listed[9], Spare()}));
  // The command was still waiting for its parameter. Without the count going back to 0, the next
  // click would normalise the Return that has moved into its row.
  EXPECT_EQ(S().BlockRowCount, 0);
  Click(2, 1);  // nothing left to normalise: the Return stays as it is
  EXPECT_EQ(Rows(9, 9)[0], listed[9]);
}

TEST_F(EditingHandlersTest, AnOpcodeOfNoFamilyOrNotHexLeavesTheCommandAsItWas) {
  for (const std::string typed : {"66", "100", "zz"}) {
    Click(1, 0);
    Enter(typed);
    EXPECT_EQ(Rows(1, 11), listed) << typed;
    EXPECT_EQ(grid.Rows(), 12) << typed;
    EXPECT_FALSE(window.visible) << typed;
    EXPECT_EQ(F().HeadText, "35") << typed;
  }
  // The number that is not hex brings up its message twice, in upper case. 66 and 100 are valid
  // hex without a template and are dropped without a message.
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"The number ZZ you've entered is not valid hex",
                                                       "The number ZZ you've entered is not valid hex"}));
}

TEST_F(EditingHandlersTest, RejectedMapDataIsTypedAgainInPlace) {
  Click(9, 0);
  // Width 2 and height 2 call for four bytes of data, and 01 is just one. The head is in row 9 and
  // the four numbers in rows 10 to 13, so the data cell is row 14.
  EnterEach({"73", "1", "2", "2", "2", "01"});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Nope");
  // Set here without Add Item: the flag also marks a rejected cell that is to be typed again.
  EXPECT_EQ(S().LineAdded, 1);
  EXPECT_TRUE(EditorOver(14, 1));
  EXPECT_EQ(F().EditRow, 14);
  EXPECT_EQ(window.text, "");
  const std::vector<Cells> before = Rows(1, grid.Rows() - 1);

  Enter("01020304");
  EXPECT_EQ(S().LineAdded, 0);
  // The four bytes are laid out as the map has them, two rows of two, each ended by a line break.
  EXPECT_EQ(Visible(grid.TextMatrix(14, 1)), Visible(" 0102\r\n 0304\r\n "));
  EXPECT_EQ(grid.RowHeight(14), 500);
  std::vector<Cells> after = Rows(1, grid.Rows() - 1);
  // Evens out the one cell that was meant to change, so the comparison covers all the others.
  after[13][1] = before[13][1];
  EXPECT_EQ(after, before) << "no other cell changes";
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EditingHandlersTest, ARejectedListLeftForAnotherCommandIsNotWrittenIntoIt) {
  Click(9, 0);
  // B6 takes an offset of three bytes, six digits, and five are typed.
  EnterEach({"B6", "0A020"});
  EXPECT_EQ(S().ValidationFailed, 1);
  // The user clicks another command and changes its value instead.
  Click(2, 1);
  // The click has to clear the failure. Otherwise the 8 typed for row 2 would be taken as the
  // corrected offset.
  EXPECT_EQ(S().ValidationFailed, 0);
  Enter("8");
  EXPECT_EQ(Rows(1, 3), (std::vector<Cells>{listed[0], Param("08", "Unknown"), listed[2]}));
  // The rejected text stays in its cell, and the entry made elsewhere does not overwrite it.
  EXPECT_EQ(grid.TextMatrix(10, 1), " 0A020");
}

TEST_F(EditingHandlersTest, AClickThatRejectsACellOpensTheEditorThere) {
  Click(9, 0);
  EnterEach({"74", "0", "0", "1", "1"});  // the editor waits on the data row
  // Leaving normalises the unfinished command, and its data cell is empty although a width and
  // height of 1 need one byte. The editor therefore opens at row 14 and not over the cell clicked.
  Click(2, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Nope");
  EXPECT_TRUE(EditorOver(14, 1));
  EXPECT_EQ(F().EditRow, 14);
  EXPECT_EQ(F().HeadRow, 9);
  EXPECT_EQ(S().LineAdded, 1);
  Enter("2A");
  EXPECT_EQ(Visible(grid.TextMatrix(14, 1)), Visible(" 2A\r\n "));
  EXPECT_EQ(S().LineAdded, 0);
  EXPECT_EQ(grid.TextMatrix(2, 1), " 7") << "the cell clicked is not touched";
}

TEST_F(EditingHandlersTest, ScrollingKeepsTheEditorOverItsCell) {
  Click(6, 1);
  const int top = window.top;
  grid.SetTopRow(3);
  editor->grid_Scroll();
  EXPECT_EQ(window.top, EventGrid::kTop + grid.CellTop());
  // With row 3 at the top of the view, row 6 lies nearer the upper edge, and the editor has to
  // move up with it.
  EXPECT_LT(window.top, top);
  Click(3, 3);  // hides it
  // A position the handler would not compute, so it shows that a hidden editor is not moved.
  window.top = -1;
  editor->grid_Scroll();
  EXPECT_EQ(window.top, -1);
}

TEST_F(EditingHandlersTest, TheOffsetFieldListsTheScriptThere) {
  editor->Text3_KeyPress('A', "A0200");
  EXPECT_EQ(window.reloads, 0);
  editor->Text3_KeyPress(kEnterKey, "A0200");
  // The window counts positions from 1: 0xA0200 is 655872, and one is added.
  EXPECT_EQ(window.scriptPositionText, "655873");
  EXPECT_EQ(window.reloads, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

// An offset that names no place in the image lists nothing: the window and
// its grid stay as they are, and a message says why.
TEST_F(EditingHandlersTest, AnOffsetThatNamesNoPlaceInTheImageListsNothing) {
  const std::int32_t size = image.Size();
  ASSERT_EQ(size, 0x100000);
  struct Case {
    std::string typed;
    std::vector<std::string> prompts;
  };
  const std::string pastTheEnd =
      " lies past the end of the image, whose last offset is 0xFFFFF, so no event script "
      "is listed there.";
  // The offsets past the end run from the first invalid one, 100000, to numbers too large for a
  // signed 32-bit integer. These must not wrap round into the image, and the message repeats them
  // as typed.
  const Case cases[] = {
      {"", {"invalid hex"}},
      {"  ", {"invalid hex"}},
      {"A02G0", {"The number A02G0 you've entered is not valid hex"}},
      {"100000", {"The offset 0x100000" + pastTheEnd}},
      {"7FFFFFFF", {"The offset 0x7FFFFFFF" + pastTheEnd}},
      {"FFFFFFFF", {"The offset 0xFFFFFFFF" + pastTheEnd}},
      {"A0200A0200A0200", {"The offset 0xA0200A0200A0200" + pastTheEnd}},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    editor->Text3_KeyPress(kEnterKey, c.typed);
    EXPECT_EQ(boxes.Prompts(), c.prompts) << "'" << c.typed << "'";
    EXPECT_EQ(window.scriptPositionText, "") << "'" << c.typed << "'";
    EXPECT_EQ(window.reloads, 0) << "'" << c.typed << "'";
    EXPECT_EQ(Rows(1, 11), listed) << "'" << c.typed << "'";
    EXPECT_TRUE(
        std::equal(image.Bytes().begin(), image.Bytes().end(), synthetic.bytes().begin(), synthetic.bytes().end()));
  }
  // The last byte of the image is a place, if an odd one, to list from.
  editor->Text3_KeyPress(kEnterKey, "fffff");
  // Offset 0xFFFFF plus one equals the size of the image, so the largest valid position is the
  // size itself.
  EXPECT_EQ(window.scriptPositionText, std::to_string(size));
  EXPECT_EQ(window.reloads, 1);
}

TEST_F(EditingHandlersTest, SaveWritesTheEditedScript) {
  Click(2, 1);
  Enter("9");
  EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::Written);
  // The second byte of the script is the parameter of 0x35 that was edited.
  EXPECT_EQ(image.ReadByte(kScriptAt + 1), 0x09);
  // A value was replaced by another of the same width, so the script keeps its 14 bytes.
  EXPECT_EQ(F().AssembledLength, static_cast<std::int32_t>(kScript.size()));
  // The listing's own copy of the script has to follow the save, so that it agrees with the image.
  EXPECT_EQ(fields.scriptBytes[1], 0x09);
}

}  // namespace
}  // namespace ombrivale
