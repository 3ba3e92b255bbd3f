#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_session.h"

// Whether the grid holds edits not yet saved: what leaves the grid other
// than listed counts, what only looks at it or is undone again does not,
// and a save that writes ends it.

namespace ombrivale {
namespace {

// Rows 1-2 0x35, 3-4 0x3D, 5 0x45, 6 Return, 7 the spare row.
const std::vector<std::uint8_t> kScript = {0x35, 0x07, 0x3D, 0x0C, 0x45, 0xFE};
// Rows 1-2 0x35, 3 0x66 (an opcode of no family), 4 Return, 5 the spare row.
const std::vector<std::uint8_t> kUncodedScript = {0x35, 0x07, 0x66, 0xFE};

class UnsavedEditsTest : public testing::EditorSession {
 protected:
  void SetUp() override { Load(kScript); }
};

struct Steps {
  const char* name;
  std::function<void()> run;
};

TEST_F(UnsavedEditsTest, EveryChangeToTheGridCounts) {
  const Steps edits[] = {
      {"a value typed", [this] { Click(2, 1); Enter("9"); }},
      {"the same value typed again", [this] { Click(2, 1); Enter("7"); }},
      {"an opcode typed, its template entered", [this] { Click(1, 0); Enter("3D"); }},
      {"a one-row opcode typed", [this] { Click(5, 0); Enter("45"); }},
      {"Add Item", [this] { Click(3, 0); editor->Command2_Click(); }},
      {"Add Item and an opcode", [this] { Click(3, 0); editor->Command2_Click(); Enter("45"); }},
      {"Remove Item", [this] { Click(4, 1); editor->Command1_Click(); }},
      {"a queue typed", [this] { Click(5, 0); EnterEach({"5", "1", "80"}); }},
      {"Add Item, its row still waiting for an opcode", [this] { Click(5, 0); editor->Command2_Click(); }},
  };
  for (const Steps& edit : edits) {
    SCOPED_TRACE(edit.name);
    Load(kScript);
    EXPECT_FALSE(editor->HasUnsavedEdits()) << "as listed";
    edit.run();
    EXPECT_TRUE(editor->HasUnsavedEdits());
    // Looking on changes nothing of it.
    editor->grid_Scroll();
    EXPECT_TRUE(editor->HasUnsavedEdits());
  }
}

TEST_F(UnsavedEditsTest, WhatLeavesTheGridAsListedDoesNotCount) {
  struct Look {
    const char* name;
    const std::vector<std::uint8_t>& script;
    std::function<void()> run;
  };
  const Look looks[] = {
      {"a click on a cell", kScript, [this] { Click(2, 1); }},
      {"a click on an explanation", kScript, [this] { Click(2, 3); }},
      {"keys other than Enter", kScript, [this] { Click(2, 1); window.text = "9"; editor->Text2_KeyPress('9'); }},
      {"an empty entry", kScript, [this] { Click(2, 1); Enter("  "); }},
      {"an opcode of no family", kScript, [this] { Click(1, 0); Enter("66"); }},
      {"an opcode that is no hex", kScript, [this] { Click(1, 0); Enter("G1"); }},
      {"Remove Item with no command current", kScript, [this] { Click(2, 3); editor->Command1_Click(); }},
      {"an offset that lists nothing", kScript, [this] { editor->Text3_KeyPress(kEnterKey, "FFFFFFF"); }},
      {"a save of the listing", kScript, [this] { editor->Save_Click(); }},
      // Changes undone before they were saved.
      {"Remove Item on a command it cannot remove", kUncodedScript, [this] { Click(3, 0); editor->Command1_Click(); }},
      {"Add Item, then an opcode with no template",
       kScript,
       [this] {
         Click(3, 0);
         editor->Command2_Click();
         Enter("66");
       }},
      {"Add Item, then a click elsewhere",
       kScript,
       [this] {
         Click(3, 0);
         editor->Command2_Click();
         Click(6, 3);
       }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    Load(look.script);
    const std::vector<testing::Cells> listed = Rows(1, 7);
    look.run();
    EXPECT_EQ(Rows(1, 7), listed);
    EXPECT_FALSE(editor->HasUnsavedEdits());
  }
}

// A window that lists no script has nothing Save could write: whatever is
// done to its grid is no edit to keep.
TEST_F(UnsavedEditsTest, AGridThatListsNoScriptHoldsNoEdits) {
  load = LoadEventScript("", image, grid, fields);
  ASSERT_FALSE(load.scriptPosition);
  editor = std::make_unique<EventScriptEditor>(grid, fields, load, image, boxes, window);
  const std::vector<testing::Cells> before = Rows(1, 3);
  editor->Command2_Click();
  Enter("45");
  ASSERT_NE(Rows(1, 3), before) << "a command was added";
  EXPECT_FALSE(editor->HasUnsavedEdits());
  editor->Text3_KeyPress(kEnterKey, "A0300");
  EXPECT_EQ(window.dropQuestions, 0);
  EXPECT_EQ(window.reloads, 1);
}

TEST_F(UnsavedEditsTest, ASaveThatWritesEndsThemARefusedOneDoesNot) {
  LoadFromFile(kScript);
  Click(2, 1);
  Enter("9");

  // One byte more than was listed: "Not Now", nothing written.
  Click(5, 0);
  editor->Command2_Click();
  Enter("45");
  EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::TooLong);
  EXPECT_TRUE(editor->HasUnsavedEdits());
  // Refused while a new command is being typed.
  Click(1, 0);
  Enter("3D");
  EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::NotWritable);
  EXPECT_TRUE(editor->HasUnsavedEdits());
  EXPECT_EQ(FileBytes(), ImageWithScript(kScript));

  Enter("C");
  Click(5, 0);
  editor->Command1_Click();  // one 0x45 goes again
  EXPECT_EQ(editor->Save_Click(), ScriptSaveResult::Written);
  EXPECT_FALSE(editor->HasUnsavedEdits());
  EXPECT_EQ(FileBytes(), ImageWithScript({0x3D, 0x0C, 0x3D, 0x0C, 0x45, 0xFE}));

  // A later edit counts again.
  Click(2, 1);
  Enter("D");
  EXPECT_TRUE(editor->HasUnsavedEdits());
}

// The offset field lists another script in a window loaded afresh: edits not
// yet saved go only when the window's question is answered OK.
TEST_F(UnsavedEditsTest, TheOffsetFieldAsksBeforeItsReloadDropsEdits) {
  struct Case {
    const char* name;
    bool edited;
    bool keep;
    int questions;
    int reloads;
  };
  const Case cases[] = {
      {"unedited", false, false, 0, 1},
      {"edited, OK", true, false, 1, 1},
      {"edited, Cancel", true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kScript);
    window = {};
    if (c.edited) {
      Click(2, 1);
      Enter("9");
    }
    const std::vector<testing::Cells> before = Rows(1, 7);
    window.keepUnsavedEdits = c.keep;

    editor->Text3_KeyPress(kEnterKey, "A0300");

    EXPECT_EQ(window.dropQuestions, c.questions);
    EXPECT_EQ(window.reloads, c.reloads);
    EXPECT_EQ(window.scriptPositionText, c.reloads ? "656129" : "") << "the position field is left alone";
    EXPECT_EQ(Rows(1, 7), before);
    EXPECT_EQ(editor->HasUnsavedEdits(), c.edited);
  }
}

}  // namespace
}  // namespace ombrivale
