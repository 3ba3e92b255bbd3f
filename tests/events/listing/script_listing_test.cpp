/*
 * Exercises the path from a position field to a filled listing: the field's text gives a script
 * position, bytes are read from the image there, and each command with its parameters becomes rows
 * of a four-column grid. Reading stops at a 0xFE byte, but if that byte proves to be a parameter,
 * reading goes on and the command is listed again, so several tests place 0xFE inside commands.
 * The fixture shares one image, grid, field set and note list between the loads of a test. Row 0
 * holds headings, the listing starts at row 1, and one spare row follows it.
 */
#include "events/listing/script_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/listing/dialogue_text.h"
#include "support/image/synthetic_image.h"
#include "support/loaded_event_rows.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::loaded::Action;
using testing::loaded::Head;
using testing::loaded::Operand;
using testing::loaded::Param;
using testing::RowsOf;
using testing::Spare;
using testing::SyntheticImage;

constexpr ImagePosition kScriptAt = 0xA0200;

// The field holds a one-based decimal position, so 0xA0200, which is 655872, is written as
// "655873".
std::string FieldOf(ImagePosition position) { return std::to_string(position + 1); }

class LoadEventScriptTest : public ::testing::Test {
 protected:
  LoadEventScriptTest() : synthetic(0x100000) {}

  // Reopens the image from the synthetic bytes on each call, so whatever a test put there
  // beforehand is seen too. Bytes from earlier loads stay in place, and notes are appended without
  // being cleared between calls.
  EventScriptLoad Load(const std::vector<std::uint8_t>& script, ImagePosition at = kScriptAt) {
    synthetic.Put(at, script);
    image.OpenInMemory(synthetic.bytes());
    return LoadEventScript(FieldOf(at), image, grid, fields, [&](const std::string& t) { notes.push_back(t); });
  }
  std::vector<Cells> Listed(const EventScriptLoad& load) const { return RowsOf(grid, 1, load.lastRow); }
  // The count is the heading row, the listed rows and the spare row: with lastRow 1 the grid has 1
  // + 1 + 1 = 3 rows.
  bool EndsWithSpareRow(const EventScriptLoad& load) const {
    return grid.Rows() == load.lastRow + 2 &&
           RowsOf(grid, load.lastRow + 1, load.lastRow + 1)[0] == Spare();
  }

  SyntheticImage synthetic;
  ImageFile image;
  EventGrid grid;
  EventScriptFields fields;
  std::vector<std::string> notes;
};

TEST_F(LoadEventScriptTest, AScriptOfOneReturnListsOneRow) {
  const EventScriptLoad load = Load({0xFE});
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ReturnByte);
  EXPECT_EQ(load.lastRow, 1);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(Listed(load), (std::vector<Cells>{Head("FE", "Return")}));
  EXPECT_TRUE(EndsWithSpareRow(load));
  EXPECT_EQ(fields.scriptLength, 1);
  EXPECT_EQ(load.offsetText, "A0200");
  EXPECT_EQ(*load.scriptPosition, kScriptAt);
}

TEST_F(LoadEventScriptTest, PreparesTheGridHeadings) {
  Load({0xFE});
  EXPECT_EQ(RowsOf(grid, 0, 0)[0], (Cells{"Primary\r\nCommands", "Secondary\r\nCommands", "Tertiary\r\nCommands",
                                          "Approximate English Explanations"}));
  EXPECT_EQ(grid.RowHeight(0), 500);
  EXPECT_EQ(grid.ColWidth(0), 1200);
  EXPECT_EQ(grid.ColWidth(1), 1200);
  EXPECT_EQ(grid.ColWidth(2), 1200);
  EXPECT_EQ(grid.ColWidth(3), 5000);
}

TEST_F(LoadEventScriptTest, ListsEachCommandUpToTheReturn) {
  // 0x35 and 0x3D take one byte each, so the script is 2 + 2 + 1 = 5 bytes long and the 0x45
  // behind the return is not part of it.
  const EventScriptLoad load = Load({0x35, 0x07, 0x3D, 0x0C, 0xFE, 0x45});
  EXPECT_EQ(Listed(load), (std::vector<Cells>{Head("35", "Unknown"), Param("7", "Unknown"), Head("3D", "Create Object"),
                                              Param("C", "Object Number"), Head("FE", "Return")}));
  EXPECT_TRUE(EndsWithSpareRow(load));
  EXPECT_EQ(fields.scriptLength, 5);
  // The sixth byte is 0x45 in the image but 0 here, which shows that nothing behind the return is
  // stored.
  EXPECT_EQ(std::vector<std::uint8_t>(fields.scriptBytes.begin(), fields.scriptBytes.begin() + 6),
            (std::vector<std::uint8_t>{0x35, 0x07, 0x3D, 0x0C, 0xFE, 0x00}));
  for (std::uint8_t b : fields.scriptWork) ASSERT_EQ(b, 0) << "the work copy is cleared after the first pass";
}

TEST_F(LoadEventScriptTest, AParameterOf0xFEIsReadPastAndTheCommandListedAgain) {
  const EventScriptLoad load = Load({0x35, 0xFE, 0x45, 0xFE});
  // Reading first stops at the second byte, which belongs to 0x35, and goes on to the fourth. The
  // second listing of 0x35 must replace the first, otherwise its rows would appear twice.
  EXPECT_EQ(Listed(load), (std::vector<Cells>{Head("35", "Unknown"), Param("FE", "Unknown"),
                                              Head("45", "Refresh Objects"), Head("FE", "Return")}));
  EXPECT_EQ(fields.scriptLength, 4);
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ReturnByte);
  EXPECT_TRUE(EndsWithSpareRow(load));
}

TEST_F(LoadEventScriptTest, EveryEarlier0xFEIsReadPastInTurn) {
  const EventScriptLoad load = Load({0x45, 0x35, 0xFE, 0x36, 0xFE, 0x84, 0xFE, 0xFE, 0xFE});
  // The nine bytes split as 45, 35 FE, 36 FE, 84 FE FE and FE. 0x84 takes a two-byte amount, so it
  // swallows two 0xFE in a row and only the last one is the return.
  EXPECT_EQ(Listed(load),
            (std::vector<Cells>{Head("45", "Refresh Objects"), Head("35", "Unknown"), Param("FE", "Unknown"),
                                Head("36", "Unknown"), Param("FE", "Unknown"), Head("84", "Give GP to Party"),
                                Param("FEFE", "Amount"), Head("FE", "Return")}));
  EXPECT_EQ(fields.scriptLength, 9);
  EXPECT_TRUE(EndsWithSpareRow(load));
}

TEST_F(LoadEventScriptTest, A0xFEInsideAnActionQueueIsReadPast) {
  // Two 0xFE in the queue: an action code and the operand of 0xE0.
  const EventScriptLoad load = Load({0x05, 0x06, 0x80, 0xFE, 0x81, 0xE0, 0xFE, 0xFF, 0xFE});
  // The count of 6 covers 80 FE 81 E0 FE FF, so the ninth byte is the first 0xFE outside the
  // queue. As an action code 0xFE has no explanation, hence the empty text.
  EXPECT_EQ(Listed(load), (std::vector<Cells>{
                              Head("5", "Action Queue"), Param("6", "Number of Bytes in Queue (includes end command)"),
                              Action("80", "Move Character Up 1 Tile"), Action("FE", ""),
                              Action("81", "Move Character Right 1 Tile"), Action("E0", "Pause for xx Units"),
                              Operand("FE", "xx"), Action("FF", "End Queue"), Head("FE", "Return")}));
  EXPECT_EQ(fields.scriptLength, 9);
  EXPECT_TRUE(EndsWithSpareRow(load));
}

TEST_F(LoadEventScriptTest, ListingResumesAtTheCommandEvenWhenAParameterHasItsValue) {
  // 0x37 takes two bytes: 0x37 0xFE. Its first parameter equals its opcode;
  // the command is listed again from its own opcode, not from that byte.
  const EventScriptLoad load = Load({0x37, 0x37, 0xFE, 0x45, 0xFE});
  EXPECT_EQ(Listed(load),
            (std::vector<Cells>{Head("37", "Assign Sprite to Object"), Param("37", "Object"), Param("FE", "Sprite"),
                                Head("45", "Refresh Objects"), Head("FE", "Return")}));
}

TEST_F(LoadEventScriptTest, ACommandFarBeforeTheSwallowed0xFEIsListedAgainWhole) {
  // Map data of 20 x 20 whose bytes hold a 0xFE 300 bytes after the opcode.
  std::vector<std::uint8_t> script = {0x74, 0x00, 0x00, 20, 20};
  // Five bytes stand before the map data, so i = 295 lands at script index 300.
  for (int i = 0; i < 400; ++i) script.push_back(i == 295 ? 0xFE : 0x01);
  script.push_back(0xFE);
  const EventScriptLoad load = Load(script);
  // Row 1 is the opcode, rows 2 to 5 the four bytes after it, row 6 the 400 data bytes as one cell
  // and row 7 the return.
  EXPECT_EQ(load.lastRow, 7);
  EXPECT_EQ(grid.TextMatrix(6, 1).substr(0, 4), " 01 ");
  EXPECT_EQ(grid.TextMatrix(7, 0), " FE");
  EXPECT_EQ(fields.scriptLength, 406);
}

TEST_F(LoadEventScriptTest, ACommandThatTakesEvery0xFEUpToTheArrayEndIsListedOnce) {
  // Map data of 255 x 255 followed by nothing but 0xFE: the command takes them
  // all, up to the end of the script arrays.
  std::vector<std::uint8_t> script = {0x73, 0x00, 0x00, 0xFF, 0xFF};
  script.resize(12000, 0xFE);
  const EventScriptLoad load = Load(script);
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ArrayFull);
  EXPECT_EQ(fields.scriptLength, kScriptArraySize);
  EXPECT_EQ(load.lastRow, 6);
  const std::string& data = grid.TextMatrix(6, 1);
  // One padding blank, then 255 lines of 255 bytes at three characters each ("FE ") plus CR LF: 1
  // + 255 * 767 = 195586.
  EXPECT_EQ(data.size(), 1 + 255u * (255 * 3 + 2));
  EXPECT_EQ(data.substr(0, 7), " FE FE ");
  // Bytes past the arrays show as zeros.
  EXPECT_EQ(data.substr(data.size() - 5), "00 \r\n");
  EXPECT_EQ(grid.RowHeight(6), 32767);
}

TEST_F(LoadEventScriptTest, PadsEveryListedCellOfTheFirstThreeColumnsOnce) {
  const std::vector<std::uint8_t> script = {0xBE, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x74, 0x01,
                                            0x02, 0x02, 0x01, 0xAA, 0xBB, 0x05, 0x01, 0xE0, 0x07, 0xFE};
  // The rows as the decoders write them, on a grid of their own.
  EventGrid raw;
  ImageFile noImage;
  ScriptListing listing(raw, noImage);
  ScriptArray bytes{};
  std::copy(script.begin(), script.end(), bytes.begin());
  listing.script = bytes;
  ListScriptPass(listing, 0, static_cast<std::int32_t>(script.size()));

  const EventScriptLoad load = Load(script);
  ASSERT_EQ(load.lastRow, listing.gridRow);
  for (int row = 1; row <= load.lastRow; ++row) {
    // Exactly one blank goes in front of each cell in columns 0 to 2, empty cells included, and
    // the explanation column is left as written.
    for (int col = 0; col < 3; ++col) EXPECT_EQ(grid.TextMatrix(row, col), " " + raw.TextMatrix(row, col));
    EXPECT_EQ(grid.TextMatrix(row, 3), raw.TextMatrix(row, 3));
    EXPECT_EQ(grid.RowHeight(row), raw.RowHeight(row));
  }
  // The two three-byte addresses are 0 and 1, shown with 0xA0200 added, one per line.
  EXPECT_EQ(grid.TextMatrix(3, 1), " A0200\r\nA0201\r\n");
  EXPECT_EQ(grid.TextMatrix(9, 1), " AA BB \r\n");
  EXPECT_EQ(grid.TextMatrix(load.lastRow + 1, 0), " ") << "the spare row is not padded";
}

TEST_F(LoadEventScriptTest, StopsAtTheEndOfTheImageWhenNo0xFEComes) {
  SyntheticImage small(0x1000);
  small.Put(0xFFD, {0x35, 0x07, 0x45});
  image.OpenInMemory(small.bytes());
  const EventScriptLoad load = LoadEventScript(FieldOf(0xFFD), image, grid, fields);
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ImageEnd);
  EXPECT_EQ(fields.scriptLength, 3);
  EXPECT_EQ(Listed(load),
            (std::vector<Cells>{Head("35", "Unknown"), Param("7", "Unknown"), Head("45", "Refresh Objects")}));
  EXPECT_EQ(load.offsetText, "FFD");
}

TEST_F(LoadEventScriptTest, StopsReadingOnAtTheEndOfTheImage) {
  SyntheticImage small(0x1000);
  small.Put(0xFFC, {0x35, 0xFE, 0x45, 0x37});
  image.OpenInMemory(small.bytes());
  const EventScriptLoad load = LoadEventScript(FieldOf(0xFFC), image, grid, fields);
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ImageEnd);
  EXPECT_EQ(fields.scriptLength, 4);
  // 0x37 needs two bytes that the image no longer has, so both parameters are listed as 0 while
  // the length stays at the 4 bytes read.
  EXPECT_EQ(Listed(load),
            (std::vector<Cells>{Head("35", "Unknown"), Param("FE", "Unknown"), Head("45", "Refresh Objects"),
                                Head("37", "Assign Sprite to Object"), Param("0", "Object"), Param("0", "Sprite")}));
}

TEST_F(LoadEventScriptTest, StopsAtTheEndOfTheScriptArrays) {
  const EventScriptLoad load = Load(std::vector<std::uint8_t>(kScriptArraySize + 50, 0x45));
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ArrayFull);
  EXPECT_EQ(fields.scriptLength, kScriptArraySize);
  // 0x45 has no parameters, so each byte stored gives one row and the 50 extra bytes give none.
  EXPECT_EQ(load.lastRow, kScriptArraySize);
  EXPECT_TRUE(EndsWithSpareRow(load));
}

TEST_F(LoadEventScriptTest, APositionFieldWithoutANumberListsNothing) {
  image.OpenInMemory(synthetic.bytes());
  // An empty text, a word and a number with a letter behind it are all refused; digits at the
  // start are not enough.
  for (const std::string text : {"", "Text36", "12x"}) {
    const EventScriptLoad load = LoadEventScript(text, image, grid, fields);
    EXPECT_EQ(load.readEnd, ScriptReadEnd::NoScriptPosition);
    EXPECT_FALSE(load.scriptPosition);
    EXPECT_EQ(load.lastRow, 0);
    EXPECT_EQ(load.offsetText, "");
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 3), "Approximate English Explanations");
  }
}

TEST_F(LoadEventScriptTest, NoImageOpenListsNothing) {
  ImageFile closed;
  const EventScriptLoad load = LoadEventScript(FieldOf(kScriptAt), closed, grid, fields);
  EXPECT_EQ(load.readEnd, ScriptReadEnd::ImageEnd);
  EXPECT_EQ(load.lastRow, 0);
  EXPECT_EQ(fields.scriptLength, 0);
  EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(LoadEventScriptTest, EachLoadStartsFromAFreshGrid) {
  Load({0x35, 0x07, 0xFE});
  // The first load leaves three listed rows. This height on one of them has to disappear, or the
  // next script's row would inherit it.
  grid.SetRowHeight(1, 3000);
  const EventScriptLoad load = Load({0x45, 0xFE}, 0xA0300);
  EXPECT_EQ(Listed(load), (std::vector<Cells>{Head("45", "Refresh Objects"), Head("FE", "Return")}));
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.RowHeight(1), EventGrid::kDefaultRowHeight);
  EXPECT_EQ(load.offsetText, "A0300");
}

TEST_F(LoadEventScriptTest, DialoguesComeThroughTheTableThatThePatchFlagsName) {
  // Dialogue 2: "?" CR LF "> A" CR LF "> B", two choices, in the relocated
  // table only; the standard table leads to "X".
  synthetic.Put(0x300200 + 3 * 2, {0x00, 0x10, 0xCD});
  // Entry 2 of the table is the three-byte value 0xCD1000, which leads here: 0xCD1000 - 0xC00000 +
  // 0x200 = 0xD1200.
  synthetic.Put(0xD1200, {0x5F, 0x01, 0x15, 0x20, 0x01, 0x15, 0x21, 0x00});
  // The standard table has two-byte entries. Entry 2 is 0x0050, which leads to 0xD0200 + 0x50 =
  // 0xD0250.
  synthetic.PutWord(0xCE802 + 2 * 2, 0x0050);
  synthetic.Put(0xD0250, {0x37, 0x00});
  synthetic.Put(0x3000E0, {0xFF, 0xFD});  // the dialogue patch is present
  // How many addresses 0xB6 takes depends on the dialogue before it: two choices mean two
  // three-byte addresses, 0 and 0x10. With another count the bytes after it would be split
  // differently.
  const std::vector<std::uint8_t> script = {0x4B, 0x02, 0x00, 0xB6, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0xFE};
  const EventScriptLoad load = Load(script);
  EXPECT_TRUE(load.dialoguePatched);
  EXPECT_EQ(Listed(load), (std::vector<Cells>{Head("4B", "Display Dialogue, Wait"), Param("2", "?\r\n> A\r\n> B"),
                                              Head("B6", "Jump to Subroutine Based on Prior Dialogue Selection"),
                                              Param("A0200\r\nA0210\r\n", "Offset"), Head("FE", "Return")}));
  EXPECT_EQ(grid.RowHeight(2), 1000);
  EXPECT_EQ(grid.RowHeight(4), 500);

  synthetic.Put(0x3000E0, {0xFF, 0xFF});  // no patch: the standard table
  const EventScriptLoad unpatched = Load({0x4B, 0x02, 0x00, 0xFE});
  EXPECT_FALSE(unpatched.dialoguePatched);
  EXPECT_EQ(grid.TextMatrix(2, 3), "X");
}

TEST_F(LoadEventScriptTest, TellsTheNotesFieldEachActionCode) {
  Load({0x02, 0x03, 0x85, 0xCC, 0xFF, 0xFE});
  // 0x85, 0xCC and 0xFF arrive in decimal, once each and in queue order; the opcode and the count
  // byte are not reported.
  EXPECT_EQ(notes, (std::vector<std::string>{"133", "204", "255"}));
}

TEST(LoadEventScriptFromFile, ReadsTheScriptThroughTheImageFile) {
  SyntheticImage synthetic(0x100000);
  synthetic.Put(kScriptAt + 0x100, {0xC0, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFE});
  ImageFile image;
  ASSERT_TRUE(image.Open(synthetic.WriteToTempFile()));
  EventGrid grid;
  EventScriptFields fields;
  const EventScriptLoad load = LoadEventScript(std::to_string(0xA0201 + 0x100), image, grid, fields);
  EXPECT_EQ(load.offsetText, "A0300");
  EXPECT_EQ(RowsOf(grid, 1, load.lastRow),
            (std::vector<Cells>{Head("C0", "Conditional (Branch to Location if Parameter is Met)"),
                                Param("1", "Parameter 1"), Param("A0200", "Location"), Head("FE", "Return")}));
  EXPECT_FALSE(image.HasUnflushedWrites());
}

TEST(ScriptPositionOfField, TakesTheOneBasedDecimalPosition) {
  EXPECT_EQ(ScriptPositionOfField("655873"), 0xA0200);
  EXPECT_EQ(ScriptPositionOfField(" 1 "), 0);
  EXPECT_FALSE(ScriptPositionOfField("A0201"));
  EXPECT_FALSE(ScriptPositionOfField(""));
  // Zero would mean position -1, and taking 1 from the lowest 32-bit number would overflow, so
  // both give no position.
  EXPECT_FALSE(ScriptPositionOfField("0"));
  EXPECT_FALSE(ScriptPositionOfField("-2147483648"));
}

}  // namespace
}  // namespace ombrivale
