/*
 * Checks the texts the editor shows beside a newly inserted command. The first test runs through
 * all 256 opcodes and holds CommandTemplateOf against the listing's own tables, so that the
 * prompts and the parameter rows cannot drift apart. The second pins the exact wording for a
 * selection of opcodes, and the last one checks that DescribeInsertedCommand puts those texts into
 * the grid without touching its other columns.
 */
#include "events/editor/command_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {
namespace {

// Every opcode the editor inserts has one prompt per parameter row, and the
// template is only missing where the editor has no texts: this catches an
// opcode filed under the wrong describer or a row too many or too few.
TEST(CommandTemplateOf, GivesOnePromptPerParameterRow) {
  // These opcodes belong to a family, so they can be inserted, but have no template. An opcode
  // that gains texts must be taken out of this list, or the comparison below fails.
  const std::vector<int> withoutTexts = {0xB8, 0xE9, 0xEA, 0xEB};
  for (int opcode = 0; opcode <= 0xFF; ++opcode) {
    const CommandFamily family = FamilyOfOpcode(opcode);
    const std::optional<CommandTemplate> texts = CommandTemplateOf(opcode);
    // A template is expected exactly when the opcode has a family and is not in the list, so a
    // template for an opcode that cannot be inserted fails as well.
    const bool expectTexts = family != CommandFamily::None &&
                             std::find(withoutTexts.begin(), withoutTexts.end(), opcode) == withoutTexts.end();
    // Stops at the first mismatch, since the lines below read through the optional.
    ASSERT_EQ(texts.has_value(), expectTexts) << std::hex << opcode;
    if (!texts) continue;
    EXPECT_FALSE(texts->head.empty()) << std::hex << opcode;
    const std::size_t parameterRows = ParameterRowsOf(opcode).size();
    // A dialogue command has a parameter row but no prompt, because that row shows the dialogue's
    // text instead. For 0x48 the expected number of prompts is therefore 0, while 0x6A needs four.
    const bool dialogue = EventOpcodeTable(static_cast<std::uint8_t>(opcode)).dialogue != DialogueRow::None;
    EXPECT_EQ(texts->prompts.size(), dialogue ? 0u : parameterRows) << std::hex << opcode;
  }
}

// The strings are compared character by character, capitals and spelling included, so a change of
// wording in the templates has to be made here too.
TEST(CommandTemplateOf, KeepsTheEditorsOwnTexts) {
  struct Case {
    int opcode;
    std::string head;
    std::vector<std::string> prompts;
  };
  // The cases range from no prompt to nine. Commands that share a head can differ in length: 0xC0
  // and 0xC8 ask for one parameter before the offset, 0xC7 for eight.
  const Case cases[] = {
      {0xFE, "Return", {}},
      {0x45, "Refresh objects", {}},
      {0x49, "Unknown", {}},
      {0x91, "Pause for 15 units", {}},
      {0x95, "Pause for 120 units", {}},
      {0xAA, "Show Arcanix Armor Walking Towards Tolmere", {}},
      {0xE3, "Load bits $1EB4(0-7) and $1EB5(0-7) with the available characters", {}},
      {0x3B, "Postition Character in 'ready to go' stance", {}},
      {0x48, "Display Dialogue, Don't Wait", {}},
      {0x4B, "Display Dialogue, Wait", {}},
      {0x62, "Mosiac Screen", {"Speed (Lower = Slower)"}},
      {0x86, "Give Aetherling to Party", {"Aetherling (36 - 50)"}},
      {0xB5, "Pause for 15 times xx Units", {"xx"}},
      {0xF4, "Play Sound Effect", {"Sound Effect Number"}},
      {0xD5, "Clear event bit $1EC0 + xx ($1E80 + $2xx)", {"xx"}},
      {0x3F, "Assign Character to Party", {"Character", "Party (If 0 then Remove Character from Party)"}},
      {0x4D, "Enter Battle", {"Monster Set", "Background (0 to 2F)"}},
      {0x53, "Modify Background Color Range", {"?From", "?To"}},
      {0x60, "Change Background Palette", {"Layer Number", "Palette NUmber"}},
      {0x70, "Scroll Layer 3", {"X Scroll (0-7F = Left, 80-FF = Right)", "Y Scroll (0-7F = Left, 80-FF = Right)"}},
      {0x71, "Scroll Layer 1", {"X Scroll (0-7F = Left, 80-FF = Right)", "Y Scroll (0-7F = Left, 80-FF = Right)"}},
      {0x7E, "Move Character to New Location on Current Map", {"Destination X", "Destination Y"}},
      {0xE8, "Set word $1FC2 + $xx to yyyy", {"xx", "yyyy"}},
      {0xF1, "Fade in Song", {"Song Number", "Speed (Higher = Slower)"}},
      {0x88, "Remove Status Ailments from Character", {"Character", "Status #1", "Status #2"}},
      {0x6C, "Unknown", {"Unknown", "Unknown", "Unknown"}},
      {0x6A,
       "Load Map",
       {"Map Number", "Destination X", "Destination Y", "Vehicle (0 = none, 01 = airship, 02 = Ravalo)"}},
      {0x74,
       "Change Layer 1 Map Data (Without Refresh)",
       {"New Map Data X Position", "New Map Data Y Position", "New Map Data Width", "New Map Data Height", "New Data"}},
      {0xA0, "Unknown", {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
      {0xB6, "Jump to Subroutine based on Prior Dialogue Selection", {"Offset"}},
      {0xBD, "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch to aaaaaa + $CA0000/$0A0200", {"Offset"}},
      {0xBE, "Jump to indexed subroutine based on the state of bit $1EB4(x)", {"Number of Parameters", "Offset"}},
      {0x57, "Decrease Color Component", {"Color (0 to F)", "Intensity (0 to F)"}},
      {0xC0, "Conditional (Branch to Location if Parameter is Met)", {"Parameter 1", "Offset"}},
      {0xC8, "Conditional (Branch to Location if Parameter is Met)", {"Parameter 1", "Offset"}},
      {0xC7,
       "Conditional (Branch to Location if Parameter is Met)",
       {"Parameter 1", "Parameter 2", "Parameter 3", "Parameter 4", "Parameter 5", "Parameter 6", "Parameter 7",
        "Parameter 8", "Offset"}},
      {0x05, "Action Queue", {"Number of Actions in Queue"}},
  };
  for (const Case& c : cases) {
    const std::optional<CommandTemplate> texts = CommandTemplateOf(c.opcode);
    // The texts are read through the optional next, so a missing template has to end the test
    // here.
    ASSERT_TRUE(texts.has_value()) << std::hex << c.opcode;
    EXPECT_EQ(texts->head, c.head) << std::hex << c.opcode;
    EXPECT_EQ(texts->prompts, c.prompts) << std::hex << c.opcode;
  }
}

TEST(DescribeInsertedCommand, WritesOnlyTheExplanationColumn) {
  EventGrid grid;
  // Makes room for the head in row 1, its four parameters in rows 2 to 5, and row 6 behind them,
  // which must stay blank.
  for (int i = 0; i < 5; ++i) grid.AddItem("");
  // Filled in beforehand to show that the opcode cell keeps its text when the explanations are
  // written.
  grid.SetTextMatrix(1, 0, " 6A");
  DescribeInsertedCommand(grid, 0x6A, 1);
  EXPECT_EQ(grid.TextMatrix(1, 3), "Load Map");
  EXPECT_EQ(grid.TextMatrix(5, 3), "Vehicle (0 = none, 01 = airship, 02 = Ravalo)");
  EXPECT_EQ(grid.TextMatrix(6, 3), "");
  EXPECT_EQ(grid.TextMatrix(1, 0), " 6A");
  // Columns 0 to 2 of the parameter rows are where the user types, so no text may be put there.
  for (int row = 2; row <= 5; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(grid.TextMatrix(row, col), "") << row << "," << col;
}

}  // namespace
}  // namespace ombrivale
