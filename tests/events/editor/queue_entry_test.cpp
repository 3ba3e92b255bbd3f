/*
 * Types action queues into an event script's grid one entry at a time and checks what the user
 * then sees and what the script assembles to. Each Enter goes through the editor's key handler,
 * which updates the grid, moves the in-cell editor and counts down ActionsLeft and OperandsLeft.
 * The entries must come in order: the code 05, the count, then each action followed by its
 * operands. The count typed is in actions, End Queue included; once the last action is complete,
 * the count row holds bytes instead and the End Queue row is there without being typed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::Head;
using testing::Spare;

// Row 1 0x45, row 2 Return, row 3 the spare row.
const std::vector<std::uint8_t> kScript = {0x45, 0xFE};

class QueueEntryTest : public testing::EditorSession {
 protected:
  // Leaves row 1 selected for editing, so the first Enter of a test is the command code typed over
  // 0x45. A test that needs another script calls Load again, which builds a new editor on the same
  // grid.
  void SetUp() override {
    Load(kScript);
    Click(1, 0);  // the queue replaces the 0x45 command
  }
};

using testing::typed::Action;
using testing::typed::Count;
using testing::typed::kBytesLabel;
using testing::typed::kEnd;
using testing::typed::kQueueHead;
using testing::typed::Operand;
const Cells kReturn = Head("FE", "Return");

TEST_F(QueueEntryTest, AsksForTheCountThenEachActionAndItsOperands) {
  Enter("5");
  EXPECT_TRUE(EditorOver(2, 1)) << "on the count row";
  EXPECT_EQ(grid.TextMatrix(2, 3), "Number of Actions in Queue");
  EXPECT_EQ(S().QueueFlag, 1);

  // The 3 includes End Queue, so two actions remain to be typed.
  Enter("3");
  EXPECT_EQ(S().ActionsLeft, 2);
  EXPECT_EQ(S().QueueFlag, 0);
  EXPECT_TRUE(EditorOver(3, 1)) << "on the row prepared for the first action";

  Enter("80");
  EXPECT_EQ(grid.TextMatrix(3, 1), " 80");
  EXPECT_EQ(grid.TextMatrix(3, 3), "Move Character Up 1 Tile");
  EXPECT_EQ(S().ActionsLeft, 1);
  EXPECT_TRUE(EditorOver(4, 1));
  // The note is the action code in decimal: 0x80 is 128.
  EXPECT_EQ(notes, (std::vector<std::string>{"128"}));

  // E0 takes one operand, so the editor goes to the operand column of the next row before the
  // queue can end.
  Enter("E0");
  EXPECT_EQ(S().OperandsLeft, 1);
  EXPECT_TRUE(EditorOver(5, 2)) << "on the operand row";
  EXPECT_EQ(grid.TextMatrix(5, 3), "xx");

  Enter("10");
  EXPECT_EQ(S().ActionsLeft, 0);
  EXPECT_EQ(S().OperandsLeft, 0);
  EXPECT_FALSE(window.visible);
  // Normalised; the count row holds the queue's bytes, as saved and listed.
  EXPECT_EQ(Rows(1, 8),
            (std::vector<Cells>{kQueueHead, Count("04"), Action("80", "Move Character Up 1 Tile"),
                                Action("E0", "Pause for xx Units"), Operand("10", "xx"), kEnd, kReturn, Spare()}));
  // The count byte is 04 for 80, E0, 10 and FF; the 05 and the count byte itself are not counted.
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x04, 0x80, 0xE0, 0x10, 0xFF, 0xFE}));
  EXPECT_TRUE(boxes.shown.empty());
}

// Operands don't use up the action count: 3 leaves two actions to type, and D5 with both its
// operands takes one of them. The five queue bytes are D5, 12, 34, CC and FF.
TEST_F(QueueEntryTest, AnActionOfTwoOperandsWalksBothThenPreparesTheNextRow) {
  EnterEach({"5", "3", "D5", "12"});
  EXPECT_TRUE(EditorOver(5, 2)) << "on the second operand";
  Enter("34");
  EXPECT_TRUE(EditorOver(6, 1)) << "on the row for the next action";
  EXPECT_EQ(S().ActionsLeft, 1);
  EXPECT_EQ(Rows(3, 6), (std::vector<Cells>{Action("D5", "Set Position"), Operand("12", "Destination X"),
                                            Operand("34", "Destination Y"), Spare()}));
  Enter("CC");
  EXPECT_EQ(Rows(1, 8),
            (std::vector<Cells>{kQueueHead, Count("05"), Action("D5", "Set Position"), Operand("12", "Destination X"),
                                Operand("34", "Destination Y"), Action("CC", "Turn Character Up"), kEnd, kReturn}));
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x05, 0xD5, 0x12, 0x34, 0xCC, 0xFF, 0xFE}));
}

// 0xE0 is both an action code and a valid operand, so the entry's place in the queue decides which
// it is, not its value.
TEST_F(QueueEntryTest, AnOperandWithTheValueOfAnActionStaysAnOperand) {
  EnterEach({"5", "2", "E0", "E0"});
  EXPECT_EQ(Rows(1, 6), (std::vector<Cells>{kQueueHead, Count("03"), Action("E0", "Pause for xx Units"),
                                            Operand("E0", "xx"), kEnd, kReturn}));
}

TEST_F(QueueEntryTest, ABranchTakesItsAddressAsShown) {
  EnterEach({"5", "2", "F9", "A1434"});
  EXPECT_EQ(Rows(3, 5),
            (std::vector<Cells>{Action("F9", "Branch to Sub Action Queue Code"), Operand("0A1434", "Offset"), kEnd}));
  // The address is stored as an offset, low byte first: 0xA1434 less 0xA0200 is 0x1234, giving 34
  // 12 00.
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x05, 0xF9, 0x34, 0x12, 0x00, 0xFF, 0xFE}));
}

// D2 gets an empty explanation and no operands, yet it uses up one of the two actions and is
// assembled as typed.
TEST_F(QueueEntryTest, ACodeWithoutAnEntryCountsAsAnAction) {
  EnterEach({"5", "3", "D2", "81"});
  EXPECT_EQ(Rows(3, 5), (std::vector<Cells>{Action("D2", ""), Action("81", "Move Character Right 1 Tile"), kEnd}));
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x03, 0xD2, 0x81, 0xFF, 0xFE}));
}

// What is no action code is refused, and the action is asked for again in
// the same row.
TEST_F(QueueEntryTest, WhatIsNoActionCodeIsAskedForAgain) {
  EnterEach({"5", "2"});
  const std::vector<Cells> before = Rows(1, grid.Rows() - 1);
  // The first two end in E0, a valid code, so cutting the number to its low byte, or the second to
  // 32 bits, would wrongly accept them.
  for (const std::string typed : {"1E0", "1000000E0", "1G"}) {
    boxes.Clear();
    Enter(typed);
    EXPECT_EQ(boxes.shown.size(), 1u) << typed;
    EXPECT_TRUE(EditorOver(3, 1)) << typed << ": the editor stays on the row prepared for the action";
    EXPECT_EQ(window.text, "") << typed;
    EXPECT_EQ(S().ActionsLeft, 1) << typed;
    EXPECT_EQ(Rows(1, grid.Rows() - 1), before) << typed;
  }
  // The boxes are cleared on each round, so only the message for the last entry, 1G, is left here.
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"The number 1G you've entered is not valid hex"}));
  boxes.Clear();
  Enter("1E0");
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"The action code 1E0 you've entered is larger than FF: an "
                                                       "action code is one byte. Type the action again."}));
  // The value is what is limited, not the number of digits: 0E0 is taken as E0, and the operand 7
  // is padded to 07.
  EnterEach({"0E0", "7"});
  EXPECT_EQ(Rows(3, 6), (std::vector<Cells>{Action("E0", "Pause for xx Units"), Operand("07", "xx"), kEnd, kReturn}));
}

TEST_F(QueueEntryTest, ACountThatIsNoHexIsAskedForAgain) {
  Enter("5");
  Enter("1G");
  EXPECT_TRUE(EditorOver(2, 1)) << "back on the count row";
  // QueueFlag still at 1 means the next entry is read as the count, not as an action.
  EXPECT_EQ(S().QueueFlag, 1);
  EnterEach({"2", "80"});
  EXPECT_EQ(Rows(1, 5),
            (std::vector<Cells>{kQueueHead, Count("02"), Action("80", "Move Character Up 1 Tile"), kEnd, kReturn}));
}

TEST_F(QueueEntryTest, ACountOfOneIsTheEndActionAlone) {
  EnterEach({"5", "1"});
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(S().ActionsLeft, 0);
  EXPECT_EQ(Rows(1, 4), (std::vector<Cells>{kQueueHead, Count("01"), kEnd, kReturn}));
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x01, 0xFF, 0xFE}));
}

// Unlike a count of one, zero leaves out End Queue as well, so Return follows the count byte
// directly.
TEST_F(QueueEntryTest, ACountOfNoneGivesAQueueOfNoBytes) {
  EnterEach({"5", "0"});
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(Rows(1, 3), (std::vector<Cells>{kQueueHead, Count("00"), kReturn}));
  EXPECT_EQ(Assembled(), (std::vector<std::uint8_t>{0x05, 0x00, 0xFE}));
}

TEST_F(QueueEntryTest, TheQueueTypedIsSavedAndListsAgainAsTyped) {
  Load({0xA0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFE});  // room for the queue's six bytes
  Click(1, 0);
  EnterEach({"5", "3", "80", "E0", "10"});
  EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::Written);
  EventGrid relisted;
  EventScriptFields relistedFields;
  // Lists from the image into a fresh grid, so the rows come from the saved bytes. Listed rows are
  // spaced differently and show the count as 4, not 04, hence the literal cells.
  LoadEventScript(std::to_string(kScriptAt + 1), image, relisted, relistedFields);
  EXPECT_EQ(testing::RowsOf(relisted, 1, 7), (std::vector<Cells>{Head("5", "Action Queue"),
                                                                 {"  ", " 4", " ", kBytesLabel},
                                                                 {"  ", " 80", " ", "Move Character Up 1 Tile"},
                                                                 {"  ", " E0", " ", "Pause for xx Units"},
                                                                 {"  ", " ", " 10", "xx"},
                                                                 {"  ", " FF", " ", "End Queue"},
                                                                 kReturn}));
}

TEST_F(QueueEntryTest, AQueueEndsWhenItsBytesReachTheLargestCount) {
  // A count byte counts at most 80 (hex) queue bytes, End Queue included:
  // the 128th action of a queue asked for 130 is not taken, and the queue
  // ends with the 127 before it.
  EnterEach({"5", "83"});
  for (int i = 0; i < 128; ++i) Enter("80");
  EXPECT_EQ(S().ActionsLeft, 0);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"This action queue is full: a queue holds at most 80 (hex) "
                                                       "bytes, its End Queue included, so it ends here."}));
  EXPECT_EQ(Rows(2, 2)[0], Count("80"));
  // The 127 actions fill rows 3 to 129, which puts End Queue in row 130.
  EXPECT_EQ(Rows(130, 131), (std::vector<Cells>{kEnd, kReturn}));
  std::vector<std::uint8_t> expected = {0x05, 0x80};
  expected.insert(expected.end(), 127, 0x80);
  expected.insert(expected.end(), {0xFF, 0xFE});
  EXPECT_EQ(Assembled(), expected);

  // An action with operands that would pass the largest count ends it too.
  Load(kScript);
  Click(1, 0);
  EnterEach({"5", "50"});
  // The 63 pairs take 126 bytes, 127 with End Queue. D5 and its two operands would make 130, over
  // the limit of 128, although a one-byte action would still fit.
  for (int i = 0; i < 63; ++i) EnterEach({"E0", "1"});
  // Load keeps the boxes, so the message from the first half must go before counting.
  boxes.Clear();
  Enter("D5");
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(grid.TextMatrix(2, 1), " 7F");
  EXPECT_EQ(Assembled().size(), 2u + 0x7F + 1);
}

TEST_F(QueueEntryTest, RemoveItemRemovesTheWholeQueueTyped) {
  EnterEach({"5", "3", "80", "E0", "10"});
  // Row 4 is the E0 action, inside the queue; removing from there takes the head, count and End
  // Queue rows too, and Return moves up to row 1.
  Click(4, 1);
  editor->Command1_Click();
  EXPECT_EQ(Rows(1, 1)[0], kReturn);
}

}  // namespace
}  // namespace ombrivale
