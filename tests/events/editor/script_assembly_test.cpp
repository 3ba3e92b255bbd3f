/*
 * Checks that the rows of the event script grid turn into the script bytes they show, and that a
 * save writes those bytes to the image file or leaves it alone. Tables of hand-built rows go
 * through Assemble and are compared by bytes, or by the row, column and reason that stop them.
 * Next, a script loaded from an image is assembled back, so loading and assembling must agree on
 * each command's shape. The last tests save through a file on disk and compare it with its earlier
 * content; they load first, because a save needs the script's position and loaded length.
 */
#include "events/editor/script_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "events/editor/cell_normalizing.h"
#include "events/editor/command_blocks.h"
#include "support/image/image_on_disk.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::Assemble;
using testing::AssembledScript;
using testing::Cells;
using testing::FakeEditorWindow;
using testing::Head;
using testing::ImageOnDisk;
using testing::Operand;
using testing::Param;
using testing::RecordingMessageBoxes;
using testing::SetRows;
using testing::Spare;
using testing::SyntheticImage;
using Bytes = std::vector<std::uint8_t>;

// Builds a grid from plain rows and hands it to the overload that takes an EventGrid, which the
// using declaration above brings in under the same name. The spare row is added here so that the
// tables need not repeat it. The first row given becomes grid row 1, so the row numbers expected
// below count from 1.
AssembledScript Assemble(const std::vector<Cells>& rows, RecordingMessageBoxes& boxes) {
  EventGrid grid;
  std::vector<Cells> withSpare = rows;
  withSpare.push_back(Spare());
  SetRows(grid, withSpare);
  return Assemble(grid, boxes);
}

const Cells kReturn = Head("FE", "Return");

// Cell text is read by value and not by form: one digit or several, lower-case digits, and lists
// split by spaces or line breaks are all accepted. An FE ends the script only as an opcode, so the
// cases with an FE inside a parameter must go on to the Return that follows.
TEST(AssembleEventScript, EncodesEachBlockByItsFamily) {
  struct Case {
    const char* name;
    std::vector<Cells> rows;
    Bytes bytes;
  };
  // Multi-byte values go low byte first: word 1A5 gives A5 01. An offset is the address less
  // 0xA0200 in three bytes, so A1434 gives 1234 and is written 34 12 00, while 10A01FF gives FF FF
  // FF, the largest that fits. A colour pair shares one byte, the first cell in the high digit: 3
  // and A give 3A. A queue's count covers actions, operands and the closing FF: F9, three offset
  // bytes and FF make 5. Bit 7 of the count is kept in the byte but left out of that sum, so 83
  // goes with three bytes.
  const Case cases[] = {
      {"one byte", {Head("35"), Param("07"), kReturn}, {0x35, 0x07, 0xFE}},
      {"a parameter FE does not end the script",
       {Head("35"), Param("FE"), Head("45"), kReturn},
       {0x35, 0xFE, 0x45, 0xFE}},
      {"nor does an address ending in FE", {Head("B2"), Param("A02FE"), kReturn}, {0xB2, 0xFE, 0x00, 0x00, 0xFE}},
      {"nor a word FE", {Head("84"), Param("FE"), kReturn}, {0x84, 0xFE, 0x00, 0xFE}},
      {"two bytes", {Head("51"), Param("10"), Param("20"), kReturn}, {0x51, 0x10, 0x20, 0xFE}},
      {"colour pair", {Head("55"), Param("3"), Param("A"), kReturn}, {0x55, 0x3A, 0xFE}},
      {"colour and intensity at their largest", {Head("56"), Param("F"), Param("F"), kReturn}, {0x56, 0xFF, 0xFE}},
      {"word", {Head("84"), Param("1A5"), kReturn}, {0x84, 0xA5, 0x01, 0xFE}},
      {"byte and word", {Head("E8"), Param("5"), Param("1234"), kReturn}, {0xE8, 0x05, 0x34, 0x12, 0xFE}},
      {"load map",
       {Head("6A"), Param("105"), Param("10"), Param("20"), Param("0"), kReturn},
       {0x6A, 0x05, 0x01, 0x10, 0x20, 0x00, 0xFE}},
      {"three words",
       {Head("6C"), Param("1"), Param("203"), Param("FFFF"), kReturn},
       {0x6C, 0x01, 0x00, 0x03, 0x02, 0xFF, 0xFF, 0xFE}},
      {"offset", {Head("B2"), Param("A1434"), kReturn}, {0xB2, 0x34, 0x12, 0x00, 0xFE}},
      {"offset at the bank's start and one bank on",
       {Head("B2"), Param("0A0200"), Head("BD"), Param("B0200"), kReturn},
       {0xB2, 0x00, 0x00, 0x00, 0xBD, 0x00, 0x00, 0x01, 0xFE}},
      {"byte and offset", {Head("B7"), Param("7"), Param("A0300"), kReturn}, {0xB7, 0x07, 0x00, 0x01, 0x00, 0xFE}},
      {"conditional C0",
       {Head("C0"), Param("1234"), Param("A0200"), kReturn},
       {0xC0, 0x34, 0x12, 0x00, 0x00, 0x00, 0xFE}},
      {"indexed jump",
       {Head("BE"), Param("2"), Param("0A1000\r\n0A2000\r\n"), kReturn},
       {0xBE, 0x02, 0x00, 0x0E, 0x00, 0x00, 0x1E, 0x00, 0xFE}},
      {"choice jump of two lines",
       {Head("B6"), Param(" 0A1000\r\n 0A2000\r\n "), kReturn},
       {0xB6, 0x00, 0x0E, 0x00, 0x00, 0x1E, 0x00, 0xFE}},
      {"choice jump of one address without its line break",
       {Head("B6"), Param("0A1000"), kReturn},
       {0xB6, 0x00, 0x0E, 0x00, 0xFE}},
      {"address lists as listed, five and seven digits",
       {Head("BE"), Param("2"), Param(" A1200\r\n10A01FF\r\n"), kReturn},
       {0xBE, 0x02, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0xFE}},
      {"offsets on one line separated by spaces",
       {Head("B6"), Param("A1200 b0200"), kReturn},
       {0xB6, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0xFE}},
      {"map data",
       {Head("74"), Param("1"), Param("2"), Param("2"), Param("2"), Param("01 02\r\n03 04\r\n"), kReturn},
       {0x74, 0x01, 0x02, 0x02, 0x02, 0x01, 0x02, 0x03, 0x04, 0xFE}},
      {"map data of width 0",
       {Head("74"), Param("1"), Param("2"), Param("0"), Param("2"), Param(""), kReturn},
       {0x74, 0x01, 0x02, 0x00, 0x02, 0xFE}},
      {"queue with a branch, then the next block",
       {Head("5"), Param("5"), Param("F9"), Operand("A1434"), Param("FF"), Head("45"), kReturn},
       {0x05, 0x05, 0xF9, 0x34, 0x12, 0x00, 0xFF, 0x45, 0xFE}},
      {"queue count with bit 7",
       {Head("5"), Param("83"), Param("80"), Param("81"), Param("FF"), kReturn},
       {0x05, 0x83, 0x80, 0x81, 0xFF, 0xFE}},
      {"queue of two-operand action",
       {Head("0"), Param("4"), Param("D5"), Operand("10"), Operand("2F"), Param("FF"), kReturn},
       {0x00, 0x04, 0xD5, 0x10, 0x2F, 0xFF, 0xFE}},
      {"queue action of no length of its own takes one byte and its row",
       {Head("7"), Param("2"), Param("D2"), Param("FF"), kReturn},
       {0x07, 0x02, 0xD2, 0xFF, 0xFE}},
      {"queue of no bytes", {Head("34"), Param("0"), kReturn}, {0x34, 0x00, 0xFE}},
      {"opcode of no family", {Head("66", "Uncoded"), kReturn}, {0x66, 0xFE}},
      {"lower-case digits", {Head("3d"), Param("ff"), kReturn}, {0x3D, 0xFF, 0xFE}},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps a box shown in one case from being counted against the
    // next.
    RecordingMessageBoxes boxes;
    const AssembledScript a = Assemble(c.rows, boxes);
    EXPECT_TRUE(a.outcome.complete) << c.name;
    EXPECT_FALSE(a.outcome.problem) << c.name << ": " << a.outcome.problem.value_or(AssemblyProblem{}).reason;
    EXPECT_EQ(a.bytes, c.bytes) << c.name;
    EXPECT_TRUE(boxes.shown.empty()) << c.name;
  }
}

// The first row that cannot be written as the grid shows it stops the
// assembly: its place and why, beside the hex parser's own messages.
TEST(AssembleEventScript, StopsAtTheFirstRowThatCannotBeWrittenAsShown) {
  // The place is given in grid coordinates: row counts from 1, and col is 0 for the opcode cell, 1
  // for a parameter or action and 2 for an action's operand. A col of -1 means that the row as a
  // whole is at fault, as when a command has too few or too many rows. The prompts are the boxes
  // shown during assembly, which are separate from the reason handed back in the outcome.
  struct Case {
    const char* name;
    std::vector<Cells> rows;
    std::int32_t row;
    int col;
    std::string reason;
    std::vector<std::string> prompts;
  };
  // The opcode cell holds a space and is not empty, yet it must still count as blank.
  const Cells blankRow = {" ", "", "", ""};
  // Limits apply to the whole number typed, not to its low 32 bits: 100005678 would pass as the
  // word 5678, and 1000A0200 as the address A0200, if the upper digit were dropped. A wrong queue
  // count is reported on the count's own row, but a wrong number of offsets on the row of the
  // list, below its count. Map data needs width times height times two digits: 2 by 2 asks for 8,
  // so 01 with its 2 digits is too short, and 2 by 1 asks for 4, so 010203 is too long.
  const Case cases[] = {
      {"blank byte", {Head("3D"), Param(""), kReturn}, 2, 1, "The cell is blank", {"invalid hex"}},
      {"bad digit",
       {Head("3D"), Param("1G"), kReturn},
       2,
       1,
       "The cell 1G is not valid hex",
       {"The number 1G you've entered is not valid hex"}},
      {"byte too large", {Head("3D"), Param("1FF"), kReturn}, 2, 1, "The byte 1FF you've entered is larger than FF", {}},
      {"queue operand too large",
       {Head("5"), Param("3"), Param("E0"), Operand("100"), Param("FF"), kReturn},
       4,
       2,
       "The byte 100 you've entered is larger than FF",
       {}},
      {"colour too large",
       {Head("56"), Param("13"), Param("0"), kReturn},
       2,
       1,
       "The value 13 you've entered is larger than F (one hex digit)",
       {}},
      {"intensity too large",
       {Head("55"), Param("3"), Param("10"), kReturn},
       3,
       1,
       "The value 10 you've entered is larger than F (one hex digit)",
       {}},
      {"word too large",
       {Head("84"), Param("10000"), kReturn},
       2,
       1,
       "The word 10000 you've entered is larger than FFFF",
       {}},
      {"word of nine digits whose low 32 bits would fit",
       {Head("84"), Param("100005678"), kReturn},
       2,
       1,
       "The word 100005678 you've entered is larger than FFFF",
       {}},
      {"address of nine digits whose low 32 bits would fit",
       {Head("B2"), Param("1000A0200"), kReturn},
       2,
       1,
       "The offset 1000A0200 you've entered must lie between 0xA0200 and 0x10A01FF",
       {}},
      {"address below the bank",
       {Head("B2"), Param("9FFFF"), kReturn},
       2,
       1,
       "The offset 9FFFF you've entered must lie between 0xA0200 and 0x10A01FF",
       {}},
      {"action code above FF",
       {Head("5"), Param("2"), Param("1E0"), Param("FF"), kReturn},
       3,
       1,
       "The action code 1E0 is larger than FF",
       {}},
      {"action code of nine digits",
       {Head("5"), Param("2"), Param("1000000E0"), Param("FF"), kReturn},
       3,
       1,
       "The action code 1000000E0 is larger than FF",
       {}},
      {"queue count larger than its rows",
       {Head("5"), Param("5"), Param("80"), Param("FF"), Head("45"), kReturn},
       2,
       1,
       "The action queue's count 5 does not match its rows: it gives 5 queue bytes (End Queue included), and the "
       "queue's rows hold 2",
       {}},
      {"queue count smaller than its rows",
       {Head("5"), Param("1"), Param("E0"), Operand("10"), Param("FF"), kReturn},
       2,
       1,
       "The action queue's count 1 does not match its rows: it gives 1 queue bytes (End Queue included), and the "
       "queue's rows hold 3",
       {}},
      {"indexed jump with fewer offsets than its count",
       {Head("BE"), Param("2"), Param("0A1000\r\n"), kReturn},
       3,
       1,
       "The list holds 1 offsets, but the count of the row above asks for 2",
       {}},
      {"indexed jump with more offsets than its count",
       {Head("BE"), Param("1"), Param("0A1000\r\n0A2000\r\n"), kReturn},
       3,
       1,
       "The list holds 2 offsets, but the count of the row above asks for 1",
       {}},
      {"offset list with an entry that is no offset",
       {Head("B6"), Param("0A1000\r\n0A020\r\n"), kReturn},
       2,
       1,
       "The offset list holds an entry that is no offset between 0xA0200 and 0x10A01FF (one offset per line, or "
       "offsets separated by spaces)",
       {}},
      {"map data too short",
       {Head("74"), Param("0"), Param("0"), Param("2"), Param("2"), Param("01"), kReturn},
       6,
       1,
       "The map data holds 2 digits, but its width and height ask for 8 (two per map byte)",
       {}},
      {"map data too long",
       {Head("74"), Param("0"), Param("0"), Param("2"), Param("1"), Param("010203"), kReturn},
       6,
       1,
       "The map data holds 6 digits, but its width and height ask for 4 (two per map byte)",
       {}},
      {"a command with a row too few",
       {Head("37"), Param("1"), Head("45"), kReturn},
       1,
       -1,
       "The command 37 of this row has fewer rows than it takes: 2 after its opcode row",
       {}},
      {"a command with a row too many",
       {Head("3D"), Param("1"), Param("2"), kReturn},
       3,
       -1,
       "This row belongs to no command: the command 3D of row 1 ends on the row above it",
       {}},
      {"a first row with a blank opcode",
       {blankRow, Head("45"), kReturn},
       1,
       0,
       "No command begins on this row, although the command above it has no more rows: its opcode cell is blank",
       {}},
      {"a command after the Return",
       {Head("45"), kReturn, Head("3D"), Param("1")},
       3,
       0,
       "This row comes after the Return command (FE) of row 2, where the script ends, so it would not be saved",
       {}},
      {"opcode above FF", {Head("1E0"), kReturn}, 1, 0, "The opcode 1E0 is larger than FF", {}},
  };
  for (const Case& c : cases) {
    RecordingMessageBoxes boxes;
    const AssembledScript a = Assemble(c.rows, boxes);
    // The checks below read through the optional, so the test has to end here if it is empty. That
    // also skips the remaining cases of the table.
    ASSERT_TRUE(a.outcome.problem) << c.name;
    EXPECT_EQ(a.outcome.problem->row, c.row) << c.name;
    EXPECT_EQ(a.outcome.problem->col, c.col) << c.name;
    EXPECT_EQ(a.outcome.problem->reason, c.reason) << c.name;
    EXPECT_FALSE(a.outcome.complete) << c.name;
    // A stopped assembly reports length 0 and not the number of bytes encoded so far, so a caller
    // cannot take the beginning of a script for a whole one.
    EXPECT_EQ(a.length, 0) << c.name;
    // Only text that cannot be parsed as hex brings up a box. Values out of range, wrong counts
    // and misplaced rows are told through the outcome alone, so their prompts are empty.
    EXPECT_EQ(boxes.Prompts(), c.prompts) << c.name;
  }
}

// Running out of rows is a result of its own: not complete, but with no problem row to point at
// either. The assembly shows no box for it; the save words the message, as
// AScriptWithoutItsReturnIsNotWritten checks below.
TEST(AssembleEventScript, EndsWithNoLengthWhenTheRowsRunOutBeforeAReturn) {
  RecordingMessageBoxes boxes;
  const AssembledScript a = Assemble({Head("35"), Param("7")}, boxes);
  EXPECT_FALSE(a.outcome.complete);
  EXPECT_FALSE(a.outcome.problem);
  EXPECT_EQ(a.length, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// The rows are all valid, and only their total is too much for the array. The outcome has a
// separate flag for this, and the length is 0 as it is for the other assemblies that do not
// complete.
TEST(AssembleEventScript, StopsAtTheEndOfTheScriptArray) {
  EventGrid grid;
  std::vector<Cells> rows;
  for (int i = 0; i < 2001; ++i) {  // 2001 commands of 5 bytes: 10005 bytes
    rows.push_back(Head("3C"));
    // 3C takes four one-byte parameters, each on its own row, so each command fills five rows and
    // five bytes.
    for (int k = 0; k < 4; ++k) rows.push_back(Param("1"));
  }
  rows.push_back(kReturn);
  SetRows(grid, rows);
  RecordingMessageBoxes boxes;
  const AssembledScript a = Assemble(grid, boxes);
  EXPECT_TRUE(a.outcome.overflow);
  EXPECT_FALSE(a.outcome.complete);
  EXPECT_EQ(a.length, 0);
}

// A script of every shape, as the load lists it from an image.
const Bytes kEveryShape = {
    0x05, 0x83, 0xE0, 0x10, 0xFF,                                // queue: count with bit 7, an operand
    0x06, 0x05, 0xF9, 0x34, 0x12, 0x00, 0xFF,                    // queue with a branch
    0x07, 0x03, 0xD2, 0xC7, 0xFF,                                // queue: codes of no length and of no text
    0x02, 0x00,                                                  // queue of no bytes
    0x35, 0x07, 0x37, 0x01, 0x02, 0x3C, 0x01, 0x02, 0x03, 0x04,  // bytes
    0x48, 0x23, 0x01, 0x4B, 0x05, 0x40,                          // dialogues
    0x55, 0x3A, 0x61, 0x01, 0x02, 0x03,                          // colour pair, three bytes
    0x6A, 0x05, 0x01, 0x10, 0x20, 0x00,                          // load map
    0x6C, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,                    // three words
    0x74, 0x01, 0x02, 0x02, 0x02, 0x01, 0x02, 0x03, 0x04,        // map data
    0x73, 0x00, 0x00, 0x00, 0x03,                                // map data of width 0
    0xA0, 0x01, 0x02, 0x03, 0x04, 0x05,                          // five bytes
    0xB2, 0x00, 0x00, 0x06, 0xB3, 0x07, 0x00, 0x10, 0x00,        // offsets
    0xBE, 0x02, 0x00, 0x00, 0x06, 0x00, 0x10, 0x06,              // indexed jump (its count serves 0xB6)
    0xB6, 0x00, 0x01, 0x06, 0x00, 0x02, 0x06,                    // choice jump
    0xC7, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05,
    0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06,  // conditional of eight words
    0xC0, 0x01, 0x00, 0x00, 0x00, 0x06,                          // conditional of one word
    0xE8, 0x05, 0x34, 0x12, 0x66, 0xFF, 0x45,                    // byte and word, two of no family
    0xFE,
};

// Lists the script of every shape from an image in memory, anew for each test, so that one test
// may rewrite cells without touching another's grid.
class RoundTripTest : public ::testing::Test {
 protected:
  // The script has to be in the image before it is opened, and the image open before the load
  // reads from it. The load takes the position as decimal text counted from 1: 0xA0200 is 655872,
  // so it is given 655873.
  RoundTripTest() : synthetic(0x100000) {
    synthetic.Put(kAt, kEveryShape);
    image.OpenInMemory(synthetic.bytes());
    load = LoadEventScript(std::to_string(kAt + 1), image, grid, fields);
  }
  // The lowest address an offset can name, and so the one that is written as 00 00 00.
  static constexpr ImagePosition kAt = 0xA0200;
  SyntheticImage synthetic;
  ImageFile image;
  EventGrid grid;
  EventScriptFields fields;
  EventScriptLoad load;
  RecordingMessageBoxes boxes;
};

// The length is asserted first because it shows that the load read up to the final FE. If it had
// stopped sooner, comparing the bytes would say little about the assembly.
TEST_F(RoundTripTest, AListedScriptAssemblesToItsOwnBytes) {
  ASSERT_EQ(fields.scriptLength, static_cast<std::int32_t>(kEveryShape.size()));
  const AssembledScript a = Assemble(grid, boxes);
  EXPECT_TRUE(a.outcome.complete);
  EXPECT_FALSE(a.outcome.problem);
  EXPECT_EQ(a.bytes, kEveryShape);
  EXPECT_TRUE(boxes.shown.empty());
}

// Puts each listed command through the check that tidies its cells. The cells may change their
// form, but the script they stand for must not, so the assembly afterwards has to give the bytes
// that were loaded.
TEST_F(RoundTripTest, NormalisingEveryBlockKeepsTheBytes) {
  FakeEditorWindow window;
  EditState state;
  for (std::int32_t row = 1; row <= load.lastRow; ++row) {
    // Parameter rows are passed over, since the call takes a command by its opcode row. The opcode
    // is stripped of spaces first because the listing pads it, as in " 45".
    if (!IsHeadRow(grid, row)) continue;
    EXPECT_FALSE(NormalizeCommandCells(grid, row, WithoutSpaces(grid.TextMatrix(row, 0)), state, window, boxes))
        << "row " << row;
  }
  EXPECT_TRUE(boxes.shown.empty());
  const AssembledScript a = Assemble(grid, boxes);
  EXPECT_EQ(a.bytes, kEveryShape);
  EXPECT_TRUE(boxes.shown.empty());
}

// Save, through the image file on disk.
class SaveTest : public ::testing::Test, public ImageOnDisk {
 protected:
  static constexpr ImagePosition kAt = 0xA0200;

  // Call this before anything else in a test: it writes the file, opens it and fills the grid and
  // fields that Save uses. The two bytes placed after the script make a write that runs past its
  // end show up as a difference. Pass false for bytesAfter when the script reaches the end of the
  // image and there is no room for them.
  void Load(const Bytes& script, bool bytesAfter = true) {
    synthetic.Put(kAt, script);
    if (bytesAfter) synthetic.Put(kAt + static_cast<ImagePosition>(script.size()), {0x11, 0x22});
    WriteAndOpen(synthetic);
    load = LoadEventScript(std::to_string(kAt + 1), image, grid, fields);
  }
  // The fields carry the length of the loaded script, which is the most that a save may write. The
  // assembled bytes and their length go into members, so a test can read them after the call.
  ScriptSaveResult Save() {
    return SaveEventScript(grid, fields, load.scriptPosition, image, boxes, assembled, assembledLength);
  }

  SyntheticImage synthetic{0x100000};
  EventGrid grid;
  EventScriptFields fields;
  EventScriptLoad load;
  RecordingMessageBoxes boxes;
  ScriptArray assembled{};
  std::int32_t assembledLength = 0;
};

// Equal bytes on disk alone would not show that a save took place, so the result and the assembled
// length are checked as well. No unflushed writes may remain once the save returns.
TEST_F(SaveTest, AnUnchangedScriptIsWrittenBackInPlace) {
  Load({0x35, 0x07, 0xFE});
  EXPECT_EQ(Save(), ScriptSaveResult::Written);
  EXPECT_EQ(assembledLength, 3);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(testing::DifferingPositions(before, OnDisk()).empty());
  EXPECT_FALSE(image.HasUnflushedWrites());
}

TEST_F(SaveTest, AnEditedScriptIsWrittenAndKept) {
  Load({0x35, 0x07, 0xFE});
  // Row 2 is the parameter of the 35 command, which is the second byte of the script. That is why
  // the one difference on disk is at kAt + 1.
  grid.SetTextMatrix(2, 1, " 09");
  EXPECT_EQ(Save(), ScriptSaveResult::Written);
  const Bytes after = OnDisk();
  EXPECT_EQ(testing::DifferingPositions(before, after), (std::vector<std::size_t>{kAt + 1}));
  EXPECT_EQ(after[kAt + 1], 0x09);
  // A save that succeeds also brings the kept copy of the script up to date, while the kept length
  // stays that of the load.
  EXPECT_EQ(fields.scriptBytes[1], 0x09);
  EXPECT_EQ(fields.scriptLength, 3) << "later saves are measured against the loaded script";
}

TEST_F(SaveTest, ALongerScriptIsRefusedWithTheFileUnchanged) {
  Load({0x35, 0x07, 0xFE});
  // 0x35 (two bytes) becomes 0x37 (three): one byte longer.
  grid.SetTextMatrix(1, 0, " 37");
  // The blank row goes in first and pushes the Return down to row 4. Writing the cell without it
  // would land on the Return's row. The grid then gives 37 07 02 FE, four bytes where three were
  // loaded.
  grid.AddItem("", 3);
  grid.SetTextMatrix(3, 1, " 02");
  EXPECT_EQ(Save(), ScriptSaveResult::TooLong);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Not Now");
  EXPECT_EQ(boxes.shown[0].title, std::nullopt);
  EXPECT_TRUE(testing::DifferingPositions(before, OnDisk()).empty());
  // A refused save leaves the kept copy of the script as it was loaded, along with the file.
  EXPECT_EQ(fields.scriptBytes[0], 0x35);
}

// Without its third row the script is 35 07 FE, three bytes in the place of four. Only the 45 at
// kAt + 2 changes, to FE. The byte behind it is neither cleared nor moved, so the old FE remains
// after the new one.
TEST_F(SaveTest, AShorterScriptLeavesTheOldBytesAfterIt) {
  Load({0x35, 0x07, 0x45, 0xFE});
  grid.RemoveItem(3);  // the 0x45 command
  EXPECT_EQ(Save(), ScriptSaveResult::Written);
  const Bytes after = OnDisk();
  EXPECT_EQ(testing::DifferingPositions(before, after), (std::vector<std::size_t>{kAt + 2}));
  EXPECT_EQ(after[kAt + 2], 0xFE);
  EXPECT_EQ(after[kAt + 3], 0xFE) << "the old last byte stays";
}

// The save takes the assembler's reason and adds the row, the column by its heading and the note
// that nothing was saved. Column 1 appears there as Secondary Commands.
TEST_F(SaveTest, CellsThatCannotBeWrittenStopTheSave) {
  Load({0x84, 0x34, 0x12, 0xFE});
  grid.SetTextMatrix(2, 1, " 12345");
  EXPECT_EQ(Save(), ScriptSaveResult::NotWritable);
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"The word 12345 you've entered is larger than FFFF (row 2, "
                                                       "Secondary Commands column). Nothing was saved."}));
  EXPECT_TRUE(testing::DifferingPositions(before, OnDisk()).empty());
}

TEST_F(SaveTest, AScriptWithoutItsReturnIsNotWritten) {
  Load({0x35, 0x07, 0xFE});
  // Row 3 is the Return, after the 35 command and its parameter. What is left encodes without
  // fault, so the save has to notice by itself that the script never ended.
  grid.RemoveItem(3);
  EXPECT_EQ(Save(), ScriptSaveResult::NotWritable);
  EXPECT_EQ(boxes.Prompts().back(), "The script has no Return command (FE) to end it. Nothing was saved.");
  EXPECT_TRUE(testing::DifferingPositions(before, OnDisk()).empty());
}

TEST_F(SaveTest, NothingIsWrittenWithoutALoadedScript) {
  Load({0xFE});
  // The grid still lists a valid script, so the missing position is the only thing that can stop
  // this save. It is refused with one message of its own.
  load.scriptPosition.reset();
  EXPECT_EQ(Save(), ScriptSaveResult::NotWritable);
  EXPECT_EQ(boxes.Prompts(), (std::vector<std::string>{"No event script is loaded. Nothing was saved."}));
}

TEST_F(SaveTest, AScriptAtTheImagesEndIsNotWrittenPastIt) {
  // A script read up to the image's end without a Return: one that ends
  // with a Return of the same length stays inside the image.
  synthetic.bytes().resize(kAt + 2);
  Load({0x35, 0x07}, false);
  // With no FE to stop at, the load ends where the image does and counts both bytes as the
  // script's length.
  ASSERT_EQ(fields.scriptLength, 2);
  // Turns the first row into a Return, then drops the parameter row below it. The grid now stands
  // for the single byte FE, which fits within the two bytes loaded, and the file must keep its
  // size.
  grid.SetTextMatrix(1, 0, " FE");
  grid.RemoveItem(2);
  EXPECT_EQ(Save(), ScriptSaveResult::Written);
  EXPECT_EQ(OnDisk().size(), before.size());
}

}  // namespace
}  // namespace ombrivale
