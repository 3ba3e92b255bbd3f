// Scenarios of the event script window as a user goes through them: clicks,
// typing, Enter, "Add Item", "Remove Item" and Save, each followed by the
// whole grid and the whole image file. Save writes exactly the bytes the
// grid shows, or nothing, saying which row stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_session.h"
#include "events/listing/dialogue_text.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::Spare;
using testing::Visible;
using Bytes = std::vector<std::uint8_t>;
using Prompts = std::vector<std::string>;

// Rows as the load lists them.
const auto& Listed = testing::loaded::Head;
const auto& ListedParam = testing::loaded::Param;
// Rows of a queue the user typed.
const Cells& kTypedQueueHead = testing::typed::kQueueHead;
const auto& TypedCount = testing::typed::Count;
const auto& TypedAction = testing::typed::Action;
const auto& TypedOperand = testing::typed::Operand;
const Cells& kTypedEnd = testing::typed::kEnd;
const Cells kReturn = Listed("FE", "Return");

class SaveScenarioTest : public testing::EditorSession {
 protected:
  SaveScenarioTest() {
    // Dialogue 0x124 through the standard table: "> A", one choice.
    synthetic.PutWord(0xCE802 + 2 * 0x124, 0x0020);
    synthetic.Put(0xD0200 + 0x20, {0x15, 0x20, 0x00});
  }

  std::vector<Cells> Grid() const { return Rows(1, grid.Rows() - 1); }
  // The message that refuses a save.
  static std::string Refusal(const std::string& why) { return why + " Nothing was saved."; }
  // Save refused with `prompts`: grid and file as they were.
  void ExpectSaveRefused(const Prompts& prompts) {
    const std::vector<Cells> before = Grid();
    boxes.Clear();
    EXPECT_NE(editor->Save_Click(), ScriptSaveResult::Written);
    EXPECT_EQ(boxes.Prompts(), prompts);
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(FileBytes(), synthetic.bytes());
  }
  // Save written: the file is the image as built with `script` at the
  // script's place, the grid as it was.
  void ExpectSaved(const Bytes& script) {
    const std::vector<Cells> before = Grid();
    boxes.Clear();
    EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::Written);
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].prompt);
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(FileBytes(), ImageWithScript(script));
  }
};

// A queue typed and left by a click before it is complete ends as far as it
// was typed: no byte nobody typed, an End Queue, and the count of its bytes.
TEST_F(SaveScenarioTest, AQueueLeftUnfinishedEndsAsFarAsItWasTyped) {
  // Load Map (6 bytes), Refresh Objects, Return.
  const Bytes script = {0x6A, 0x01, 0x00, 0x02, 0x03, 0x00, 0x45, 0xFE};
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    int clickedRow;  // the Refresh Objects command, where it stands then
    std::vector<Cells> grid;
    Bytes written;
  };
  const Cells refresh = Listed("45", "Refresh Objects");
  const Case cases[] = {
      {"an action still to type",
       {"5", "3", "E0", "10"},
       6,
       {kTypedQueueHead, TypedCount("03"), TypedAction("E0", "Pause for xx Units"), TypedOperand("10", "xx"), kTypedEnd,
        refresh, kReturn, Spare()},
       {0x05, 0x03, 0xE0, 0x10, 0xFF, 0x45, 0xFE, 0xFE}},
      {"an action whose second operand was not typed",
       {"5", "3", "D5", "12"},
       6,
       {kTypedQueueHead, TypedCount("01"), kTypedEnd, refresh, kReturn, Spare()},
       {0x05, 0x01, 0xFF, 0x45, 0xFE, 0x00, 0x45, 0xFE}},
      {"an action whose one operand was not typed",
       {"5", "3", "80", "F9"},
       6,
       {kTypedQueueHead, TypedCount("02"), TypedAction("80", "Move Character Up 1 Tile"), kTypedEnd, refresh, kReturn,
        Spare(), Spare()},
       {0x05, 0x02, 0x80, 0xFF, 0x45, 0xFE, 0x45, 0xFE}},
      {"the count not typed",
       {"5"},
       3,
       {kTypedQueueHead, TypedCount("01"), kTypedEnd, refresh, kReturn, Spare()},
       {0x05, 0x01, 0xFF, 0x45, 0xFE, 0x00, 0x45, 0xFE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFromFile(script);
    Click(1, 0);
    EnterEach(c.typed);
    ASSERT_EQ(grid.TextMatrix(c.clickedRow, 0), " 45");
    Click(c.clickedRow, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(S().EntryGoingOn());
    EXPECT_EQ(Grid(), c.grid);
    EXPECT_TRUE(EditorOver(grid.Row(), 0));
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 0), " 45") << "the click opens the cell clicked";
    ExpectSaved(c.written);
  }
}

TEST_F(SaveScenarioTest, AddItemDuringAQueueEndsItAsTypedToo) {
  LoadFromFile({0x6A, 0x01, 0x00, 0x02, 0x03, 0x00, 0x45, 0xFE});
  Click(1, 0);
  EnterEach({"5", "3", "80"});
  editor->Command2_Click();
  EXPECT_TRUE(EditorOver(5, 0)) << "the row added goes below the queue";
  Enter("45");
  EXPECT_EQ(Grid(), (std::vector<Cells>{kTypedQueueHead,
                                        TypedCount("02"),
                                        TypedAction("80", "Move Character Up 1 Tile"),
                                        kTypedEnd,
                                        {" 45", "", "", "Refresh objects"},
                                        Listed("45", "Refresh Objects"),
                                        kReturn,
                                        Spare(),
                                        Spare()}));
  ExpectSaved({0x05, 0x02, 0x80, 0xFF, 0x45, 0x45, 0xFE, 0xFE});
}

// While a command is still being typed, Save names it and writes nothing;
// the entry goes on afterwards.
TEST_F(SaveScenarioTest, SaveDuringAnEntryIsRefusedAndTheEntryGoesOn) {
  LoadFromFile({0x6A, 0x01, 0x00, 0x02, 0x03, 0x00, 0x45, 0xFE});
  Click(6, 0);
  Enter("3D");  // Create Object: its object number waits
  ExpectSaveRefused(
      {Refusal("The command of row 6 is still being entered: type the rest of it, or click another "
               "cell to end it as far as it is typed.")});
  Enter("1");
  Click(1, 0);
  EnterEach({"5", "3", "80"});
  ExpectSaveRefused(
      {Refusal("The command of row 1 is still being entered: type the rest of it, or click another "
               "cell to end it as far as it is typed.")});
  Enter("81");
  ExpectSaved({0x05, 0x03, 0x80, 0x81, 0xFF, 0x3D, 0x01, 0xFE});
}

// "Add Item" below the Return puts the new command before it, where Save
// writes it.
TEST_F(SaveScenarioTest, AddItemBelowTheReturnGoesBeforeIt) {
  LoadFromFile({0x45, 0x45, 0x45, 0xFE});
  Click(5, 0);  // the spare row
  editor->Command2_Click();
  EnterEach({"3D", "7"});
  const Cells created = {" 3D", " ", "", "Create Object"};
  const Cells object = {"", " 07", "", "Object Number"};
  const Cells refresh = Listed("45", "Refresh Objects");
  EXPECT_EQ(Grid(), (std::vector<Cells>{refresh, refresh, refresh, created, object, kReturn, Spare()}));
  ExpectSaveRefused({"Not Now"});  // two bytes longer than the script loaded

  // With room for it, it is written before the Return.
  Click(1, 0);
  editor->Command1_Click();
  Click(1, 0);
  editor->Command1_Click();
  Click(5, 0);
  EXPECT_EQ(Grid(), (std::vector<Cells>{refresh, created, object, kReturn, Spare()}));
  ExpectSaved({0x45, 0x3D, 0x07, 0xFE});
}

// Offset lists as the listing shows them (five and seven digits) pass their
// own check unchanged and save back to the same bytes.
TEST_F(SaveScenarioTest, ListedOffsetListsPassTheirCheckAndSaveUnchanged) {
  const Bytes script = {0xBE, 0x02, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF,  // indexed jump of two
                        0xB6, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01,        // choice jump of two
                        0xFE};
  LoadFromFile(script);
  EXPECT_EQ(grid.TextMatrix(3, 1), " A1200\r\n10A01FF\r\n");
  EXPECT_EQ(grid.TextMatrix(5, 1), " A1200\r\nB0200\r\n");
  for (const int row : {3, 5}) {
    Click(row, 1);
    Enter(window.text);  // Enter on the cell as it is
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Grid(), (std::vector<Cells>{
                        {" BE", " ", " ", "Jump to indexed subroutine based on the state of bit $1EB4(x)"},
                        {"  ", " 02", " ", "Number of Parameters"},
                        {"  ", " 0A1200\r\n 10A01FF\r\n ", " ", "Location"},
                        {" B6", " ", " ", "Jump to Subroutine Based on Prior Dialogue Selection"},
                        {"  ", " 0A1200\r\n 0B0200\r\n ", " ", "Offset"},
                        kReturn,
                        Spare(),
                    }))
      << Visible(grid.TextMatrix(3, 1)) << " " << Visible(grid.TextMatrix(5, 1));
  EXPECT_EQ(grid.RowHeight(3), 500);
  ExpectSaved(script);
}

// Each cell that cannot be written as it shows stops the save, and the
// message names its row and column.
TEST_F(SaveScenarioTest, ACellThatCannotBeWrittenAsShownStopsTheSaveByName) {
  struct Case {
    const char* name;
    Bytes script;
    int row;
    int col;
    std::string typed;
    Prompts prompts;
  };
  const Case cases[] = {
      {"a queue's count edited to less than its rows",
       {0x05, 0x03, 0x80, 0x81, 0xFF, 0x45, 0xFE},
       2,
       1,
       "2",
       {Refusal("The action queue's count 02 does not match its rows: it gives 2 queue bytes (End Queue included), "
                "and the queue's rows hold 3 (row 2, Secondary Commands column).")}},
      {"a queue's count edited to more than its rows",
       {0x05, 0x03, 0x80, 0x81, 0xFF, 0x45, 0xFE},
       2,
       1,
       "5",
       {Refusal("The action queue's count 05 does not match its rows: it gives 5 queue bytes (End Queue included), "
                "and the queue's rows hold 3 (row 2, Secondary Commands column).")}},
      {"an action code above FF typed over an action",
       {0x05, 0x02, 0x80, 0xFF, 0xFE},
       3,
       1,
       "1E0",
       {Refusal("The action code 1E0 is larger than FF (row 3, Secondary Commands column).")}},
      {"a word of nine digits",
       {0x84, 0x34, 0x12, 0xFE},
       2,
       1,
       "100005678",
       {Refusal("The word 100005678 you've entered is larger than FFFF (row 2, Secondary Commands column).")}},
      {"an offset of nine digits",
       {0xB2, 0x00, 0x00, 0x00, 0xFE},
       2,
       1,
       "1000A0200",
       {Refusal("The offset 1000A0200 you've entered must lie between 0xA0200 and 0x10A01FF (row 2, Secondary "
                "Commands column).")}},
      {"an operand of a queue's branch below the script bank",
       {0x05, 0x05, 0xF9, 0x00, 0x00, 0x00, 0xFF, 0xFE},
       4,
       2,
       "9FFFF",
       {Refusal("The offset 09FFFF you've entered must lie between 0xA0200 and 0x10A01FF (row 4, Tertiary Commands "
                "column).")}},
      {"a byte that is no hex",
       {0x3D, 0x07, 0xFE},
       2,
       1,
       "1G",
       {"The number 1G you've entered is not valid hex",
        Refusal("The cell 1G is not valid hex (row 2, Secondary Commands column).")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFromFile(c.script);
    Click(c.row, c.col);
    Enter(c.typed);
    boxes.Clear();
    ExpectSaveRefused(c.prompts);
    synthetic.Put(kScriptAt, Bytes(16, 0));
  }
}

TEST_F(SaveScenarioTest, TheRowThatStopsASaveIsNamedDeepInALongScript) {
  Bytes script(44, 0x45);  // 40 commands, then a word command and the Return
  script[40] = 0x84;
  script[41] = 0x34;
  script[42] = 0x12;
  script[43] = 0xFE;
  LoadFromFile(script);
  Click(42, 1);
  Enter("12345");
  ExpectSaveRefused(
      {Refusal("The word 12345 you've entered is larger than FFFF (row 42, Secondary Commands column).")});
}

// A choice jump takes one offset per choice of the dialogue shown before it:
// one that holds another number would be written as other commands.
TEST_F(SaveScenarioTest, AChoiceJumpThatWouldListOtherwiseIsNotWritten) {
  // Dialogue 0x123 has no choice, 0x124 one.
  for (const bool oneChoice : {false, true}) {
    SCOPED_TRACE(oneChoice ? "one choice" : "no choice");
    synthetic.Put(kScriptAt, Bytes(16, 0));
    boxes.Clear();
    LoadFromFile({0x48, static_cast<std::uint8_t>(oneChoice ? 0x24 : 0x23), 0x01, 0xB2, 0x00, 0x00, 0x00, 0xFE});
    Click(3, 0);
    EnterEach({"B6", "A1200"});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Rows(3, 4), (std::vector<Cells>{{" B6", " ", "", "Jump to Subroutine based on Prior Dialogue Selection"},
                                              {"", " 0A1200\r\n ", "", "Offset"}}));
    if (oneChoice) {
      ExpectSaved({0x48, 0x24, 0x01, 0xB6, 0x00, 0x10, 0x00, 0xFE});
    } else {
      ExpectSaveRefused({Refusal(
          "Once written, the script would not list back as the grid shows it from the command of this row on: that "
          "command would take other bytes than its rows hold (a choice jump B6 takes one offset per choice of the "
          "dialogue shown before it) (row 3).")});
    }
  }
}

// A dialogue that runs on without its end byte is read for 4096 bytes and
// ends with its mark; the script saves unchanged.
TEST_F(SaveScenarioTest, ADialogueRunningOnIsCutAndTheScriptSavesUnchanged) {
  synthetic.PutWord(0xCE802 + 2 * 0x125, 0x0100);
  synthetic.Put(0xD0200 + 0x100, Bytes(0x100000 - 0xD0300, 0x80));  // "e " to the end of the image
  const Bytes script = {0x4B, 0x25, 0x01, 0xFE};
  LoadFromFile(script);
  const std::string text = grid.TextMatrix(2, 3);
  const std::string mark = kDialogueCutMark;
  ASSERT_GT(text.size(), mark.size());
  EXPECT_EQ(text.substr(text.size() - mark.size()), mark);
  EXPECT_EQ(std::count(text.begin(), text.end() - static_cast<std::ptrdiff_t>(mark.size()), 'e'), 4096);
  EXPECT_EQ(Grid(),
            (std::vector<Cells>{Listed("4B", "Display Dialogue, Wait"), ListedParam("125", text), kReturn, Spare()}));
  ExpectSaved(script);

  // Typed under a dialogue command, it lists cut as well.
  Click(2, 1);
  Enter("125");
  EXPECT_EQ(grid.TextMatrix(2, 3), text);
  ExpectSaved(script);
}

}  // namespace
}  // namespace ombrivale
