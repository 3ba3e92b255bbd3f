/*
 * Checks the decoder for the lower opcodes: plain parameters, action queues and dialogue commands,
 * and which opcodes it leaves to the next decoder. A fixture holds the script bytes, the grid and
 * the listing state; ListOne decodes one command, adds its rows and leaves pos on the command's
 * last byte, so the next command begins at pos + 1. Dialogue commands also read an image, and the
 * dialogue they find stays in the listing state for later commands. Tests on that state therefore
 * list several commands with one fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/listing/command_listing.h"
#include "events/listing/dialogue_text.h"
#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::Action;
using testing::Cells;
using testing::ExpectLeftToNextDecoder;
using testing::ExpectListing;
using testing::Head;
using testing::ListingCase;
using testing::ListingFixture;
using testing::Operand;
using testing::Param;
using testing::SyntheticImage;

TEST(DecodeEventCommand00To6C, ListsEachCommandAsItsRows) {
  const std::string scrollX = "X Scroll (0-7F = Left, 80-FF = Right)";
  const std::string scrollY = "Y Scroll (0-7F = Left, 80-FF = Right)";
  // The number that ends each case is how far pos moves, one less than the bytes of the command: 0
  // for an opcode alone, 5 for the six bytes of 0x6A. Words are stored low byte first, so 05 01
  // lists as 105. The colour commands split one byte into two rows, the high half first: 3C gives
  // 3 and C.
  const ListingCase cases[] = {
      {"no parameter", {0x38}, {Head("38", "Hold Screen")}, 0},
      {"one byte", {0x3D, 0x0C}, {Head("3D", "Create Object"), Param("C", "Object Number")}, 1},
      {"two bytes",
       {0x37, 0x10, 0xA5},
       {Head("37", "Assign Sprite to Object"), Param("10", "Object"), Param("A5", "Sprite")},
       2},
      {"0x51 takes two bytes",
       {0x51, 0x10, 0x20},
       {Head("51", "Modify Background Color Range"), Param("10", "?From"), Param("20", "?To")},
       2},
      {"0x53 shares the texts but its own explanation",
       {0x53, 0x01, 0x02},
       {Head("53", "Modify Object Color Range"), Param("1", "?From"), Param("2", "?To")},
       2},
      {"four bytes",
       {0x3C, 1, 2, 3, 4},
       {Head("3C", "Assign Characters to Party"), Param("1", "Character 1"), Param("2", "Character 2"),
        Param("3", "Character 3"), Param("4", "Character 4")},
       4},
      {"scroll", {0x5F, 0x80, 0x7F}, {Head("5F", "Scroll Layer 3"), Param("80", scrollX), Param("7F", scrollY)}, 2},
      {"misspelt texts kept", {0x62, 0x04}, {Head("62", "Mosiac Screen"), Param("4", "Speed (Lower = Slower")}, 1},
      {"load map word then bytes",
       {0x6A, 0x05, 0x01, 0x10, 0x20, 0x00},
       {Head("6A", "Load Map"), Param("105", "Map Number"), Param("10", "Destination X"), Param("20", "Destination Y"),
        Param("0", "Vehicle (0 = none, 01 = airship, 02 = Ravalo)")},
       5},
      {"three words",
       {0x6C, 0xA5, 0x01, 0x00, 0x00, 0xFF, 0xFF},
       {Head("6C", "Unknown"), Param("1A5", "Unknown"), Param("0", "Unknown"), Param("FFFF", "Unknown")},
       6},
      {"colour pair",
       {0x55, 0x3C},
       {Head("55", "Flash Screen With Color"), Param("3", "Color (0 to F)"), Param("C", "Intensity (0 to F)")},
       1},
      {"colour pair of zero",
       {0x57, 0x00},
       {Head("57", "Decrease Color Component"), Param("0", "Color (0 to F)"), Param("0", "Intensity (0 to F)")},
       1},
      {"a parameter byte of 0xFE is listed as it is", {0x35, 0xFE}, {Head("35", "Unknown"), Param("FE", "Unknown")}, 1},
  };
  for (const ListingCase& c : cases) ExpectListing(c);
}

TEST(DecodeEventCommand00To6C, ListsActionQueuesActionByAction) {
  // The count row shows the byte as it stands, but a count above 0x80 is used without its top bit:
  // 0x83 lists three bytes, E0, 10 and FF. With a count of 0 the following 0x80 is left alone and
  // pos stops on the count. The count is compared only between actions, so D5 takes both its
  // operands although the count is 1, and pos ends at 4.
  const ListingCase cases[] = {
      {"queue of object 5 with an operand",
       {0x05, 0x83, 0xE0, 0x10, 0xFF},
       {Head("5", "Action Queue"), Param("83", "Number of Bytes in Queue (includes end command)"),
        Action("E0", "Pause for xx Units"), Operand("10", "xx"), Action("FF", "End Queue")},
       4},
      {"empty queue",
       {0x00, 0x00, 0x80},
       {Head("0", "Action Queue"), Param("0", "Number of Bytes in Queue (includes end command)")},
       1},
      {"address action",
       {0x34, 0x05, 0xF9, 0x34, 0x12, 0x00, 0xFF},
       {Head("34", "Action Queue"), Param("5", "Number of Bytes in Queue (includes end command)"),
        Action("F9", "Branch to Sub Action Queue Code"), Operand("A1434", "Offset"), Action("FF", "End Queue")},
       6},
      {"operands overrunning the count are read anyway",
       {0x01, 0x01, 0xD5, 0x10, 0x2F},
       {Head("1", "Action Queue"), Param("1", "Number of Bytes in Queue (includes end command)"),
        Action("D5", "Set Position"), Operand("10", "Destination X"), Operand("2F", "Destination Y")},
       4},
  };
  for (const ListingCase& c : cases) ExpectListing(c);
}

// The edge of the rule for the top bit: 0x80 itself is not reduced to 0 but stands for 128 bytes.
TEST(DecodeEventCommand00To6C, QueueCountOf0x80CountsAHundredAndTwentyEightBytes) {
  ListingFixture fixture;
  std::vector<std::uint8_t> bytes = {0x07, 0x80};
  bytes.insert(bytes.end(), 128, 0x81);
  fixture.SetScript(bytes);
  fixture.ListOne();
  // The count is at index 1 and 128 actions of one byte follow, so the last one is at 129. The
  // rows run the same way after the head row and the count row, which puts the first action in row
  // 3.
  EXPECT_EQ(fixture.listing.pos, 129);
  EXPECT_EQ(fixture.listing.gridRow, 2 + 128);
  EXPECT_EQ(fixture.grid.TextMatrix(3, 3), "Move Character Right 1 Tile");
}

TEST(DecodeEventCommand00To6C, LeavesOtherOpcodesToTheNextDecoder) {
  // 0x66 and 0x69 lie between opcodes this decoder handles and are still left alone; the others
  // lie above its range.
  for (std::uint8_t op : {0x66, 0x69, 0x6D, 0x70, 0xB6, 0xC0, 0xFE, 0xFF})
    ExpectLeftToNextDecoder(DecodeEventCommand00To6C, op);
}

TEST(DecodeEventCommand00To6C, PutsTheActionCodesIntoTheNotesField) {
  ListingFixture fixture;
  std::vector<std::string> notes;
  // Keeps every text sent, so the test sees the order as well as the last value.
  fixture.listing.notesText = [&](const std::string& text) { notes.push_back(text); };
  // The count 3 covers 85, E0 and its operand 01. The operand is not sent to the notes, and
  // neither is the 0xFF after the queue, so 133 and 224 are all that arrive.
  fixture.SetScript({0x05, 0x03, 0x85, 0xE0, 0x01, 0xFF});
  fixture.ListOne();
  EXPECT_EQ(notes, (std::vector<std::string>{"133", "224"}));
  fixture.SetScript({0x05, 0x01, 0xFF});
  fixture.ListOne();
  EXPECT_EQ(notes.back(), "255");
}

// Dialogue texts at the standard table: dialogue i's word at 0xCE802 + 2i.
class DialogueCommands : public ::testing::Test {
 protected:
  DialogueCommands() : synthetic(0x100000) {}

  // Writes the table word of a dialogue and its text. The word has only 16 bits, so from index
  // 1591 on the text lies 0x10000 further: dialogue 3999 with offset 0x0020 has its text at
  // kDialogueTextArea + 0x10020. Each text has to end with its own 0x00.
  void PutDialogue(int index, std::uint16_t offset, std::initializer_list<std::uint8_t> text) {
    synthetic.PutWord(0xCE802 + 2 * index, offset);
    synthetic.Put(kDialogueTextArea + offset + (index >= 1591 ? 0x10000 : 0), text);
  }

  // Lists the commands of `bytes` one after the other.
  void List(const std::vector<std::uint8_t>& bytes) {
    fixture.UseImage(synthetic);
    fixture.SetScript(bytes);
    // Both steps are needed: pos is set to the last byte of the command just listed, and the
    // loop's increment then moves it to the next opcode.
    for (std::int32_t pos = 0; pos < static_cast<std::int32_t>(bytes.size()); ++pos) {
      fixture.ListOne(pos);
      pos = fixture.listing.pos;
    }
  }

  SyntheticImage synthetic;
  ListingFixture fixture;
};

TEST_F(DialogueCommands, ShowTheWordAndTheDialogueTextWithTheirRowHeights) {
  // "Hi", then a three-line text.
  PutDialogue(5, 0x0010, {0x27, 0x42, 0x00});
  PutDialogue(6, 0x0020, {0x20, 0x01, 0x21, 0x01, 0x22, 0x00});
  // The parameter cell shows the whole word, but its two top bits don't change which dialogue is
  // read: 0x4005 finds dialogue 5 and 0x8006 finds dialogue 6. In the texts 0x01 is a line break.
  List({0x48, 0x05, 0x40, 0x4B, 0x06, 0x80, 0x4B, 0x05, 0x00});
  EXPECT_EQ(fixture.Listed(), (std::vector<Cells>{Head("48", "Display Dialogue, Wait"), Param("4005", "Hi"),
                                                  Head("4B", "Display Dialogue, Wait"), Param("8006", "A\r\nB\r\nC"),
                                                  Head("4B", "Display Dialogue, Wait"), Param("5", "Hi")}));
  // Rows 2 and 6 show the same text but have heights of 800 and 500, so the height doesn't follow
  // from the text alone.
  EXPECT_EQ(fixture.grid.RowHeight(2), 800);
  EXPECT_EQ(fixture.grid.RowHeight(4), 1000) << "three lines: a line count of 4";
  // The 0x4B rows take 250 for each line counted, and the count is one more than the lines of
  // text: 2 x 250 here, 4 x 250 above.
  EXPECT_EQ(fixture.grid.RowHeight(6), 500);
  // The state keeps the dialogue of the last command, not the highest one seen.
  EXPECT_EQ(fixture.listing.dialogueIndex, 5);
  EXPECT_EQ(fixture.listing.dialogueString, "Hi");
}

TEST_F(DialogueCommands, WordsFrom4000To0x3FFFKeepThePreviousDialogue) {
  PutDialogue(0, 0x0000, {0x20, 0x00});     // "A"
  PutDialogue(3, 0x0010, {0x21, 0x00});     // "B"
  PutDialogue(3999, 0x0020, {0x22, 0x00});  // "C"
  // 0x0FA0 with no dialogue before it reads dialogue 0.
  List({0x48, 0xA0, 0x0F, 0x48, 0x03, 0x00, 0x48, 0xFF, 0x3F, 0x48, 0x9F, 0x0F});
  // The four words try both ends of the range. 0x0FA0 is 4000 and 0x3FFF its upper end, so each
  // keeps the dialogue before it: 0 at the start, then 3. 0x0F9F is 3999, the last index that is
  // looked up, and gives "C".
  EXPECT_EQ(fixture.grid.TextMatrix(2, 3), "A");
  EXPECT_EQ(fixture.grid.TextMatrix(4, 3), "B");
  EXPECT_EQ(fixture.grid.TextMatrix(6, 3), "B");
  EXPECT_EQ(fixture.grid.TextMatrix(8, 3), "C");
}

TEST_F(DialogueCommands, SetTheChoiceCountForALaterChoiceJump) {
  // "?" CR LF "> A" CR LF "> B"
  PutDialogue(2, 0x0040, {0x5F, 0x01, 0x15, 0x20, 0x01, 0x15, 0x21, 0x00});
  // Starts from a value that is neither 0 nor 2, so the check shows that the dialogue replaces the
  // old count and doesn't add to it.
  fixture.listing.choiceCount = 7;
  List({0x4B, 0x02, 0x00});
  // One for each 0x15 in the text, which is shown as "> ".
  EXPECT_EQ(fixture.listing.choiceCount, 2);
}

}  // namespace
}  // namespace ombrivale
