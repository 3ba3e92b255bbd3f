/*
 * Checks how the bytes of an action queue become grid rows, and that the table of action codes
 * agrees with the command set. QueueRun stands in for the caller's loop: it holds the grid, the
 * script bytes and the counters which the decoder moves on through references. One decoder call
 * lists one action with its operands and advances pos and queueIndex by the operand bytes alone,
 * while the loop adds one for the action byte itself. The last tests go over the code table
 * without a grid.
 */
#include "events/listing/action_queue_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::Action;
using testing::Cells;
using testing::Operand;
using testing::RowsOf;

// Lists the queue bytes one action after the other, as the queue loop does:
// the action byte at pos + 2, the rows after a head row already written.
struct QueueRun {
  // Puts the queue bytes at index 2 and up, because the opcode and the queue's count stand before
  // them in a script. Row 1 gets a head row, so the first action goes to row 2.
  explicit QueueRun(const std::vector<std::uint8_t>& queueBytes) {
    for (std::size_t i = 0; i < queueBytes.size(); ++i) script[2 + i] = queueBytes[i];
    grid.AddItem(" ");
    grid.SetTextMatrix(1, PrimaryColumn, "5");
  }
  // Calls the decoder until the index reaches queueLength. The decoder raises queueIndex within
  // the loop, so there can be fewer passes than bytes: an action with three operand bytes uses up
  // four of the length in one pass.
  void Run(std::int32_t queueLength) {
    for (queueIndex = 0; queueIndex <= queueLength - 1; ++queueIndex) {
      DecodeActionQueueCommand(pos, gridRow, script, queueIndex, grid, [&](const std::string& t) { notes = t; });
      pos += 1;
    }
  }
  // Leaves out the headings and the head row above the actions, and the spare row below them.
  std::vector<Cells> Listed() const { return RowsOf(grid, 2, gridRow); }

  EventGrid grid;
  // Zeroed, so bytes beyond those given read as 0.
  ScriptArray script{};
  std::int32_t pos = 0;
  std::int32_t gridRow = 1;
  std::int32_t queueIndex = 0;
  std::string notes;
};

TEST(DecodeActionQueueCommand, ListsEachActionWithItsOperands) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::vector<Cells> rows;
    std::int32_t advance;  // of pos and the queue index
  };
  // The first codes stand on both sides of a change of range: 0x3F is the last plain graphical
  // action, 0x40 the first flipped one and 0x7F the last.
  const Case cases[] = {
      {{0x00}, {Action("0", "Graphical Actions")}, 0},
      {{0x3F}, {Action("3F", "Graphical Actions")}, 0},
      {{0x40}, {Action("40", "Graphical Actions Flipped Horizontally")}, 0},
      {{0x7F}, {Action("7F", "Graphical Actions Flipped Horizontally")}, 0},
      {{0x80}, {Action("80", "Move Character Up 1 Tile")}, 0},
      {{0x85}, {Action("85", "Move Character Right 2 Tiles")}, 0},
      {{0x9F}, {Action("9F", "Move Character Left 8 Tiles")}, 0},
      {{0xAB}, {Action("AB", "Move Character Left/Down 2x1 Tiles")}, 0},
      {{0xCD}, {Action("CD", "Turn Chracter Right")}, 0},
      {{0xC7}, {Action("C7", "Unknown")}, 0},
      {{0xC8}, {Action("C8", "Unknown")}, 0},
      {{0xD0}, {Action("D0", "Unknown")}, 0},
      {{0xD7}, {Action("D7", "Unknown")}, 0},
      {{0xFF}, {Action("FF", "End Queue")}, 0},
      {{0xD5, 0x10, 0x2F},
       {Action("D5", "Set Position"), Operand("10", "Destination X"), Operand("2F", "Destination Y")},
       2},
      {{0xE0, 0x00}, {Action("E0", "Pause for xx Units"), Operand("0", "xx")}, 1},
      {{0xE6, 0x41}, {Action("E6", "Clear event bit $1EC0 + xx ($1E80 + $2xx)"), Operand("41", "xx")}, 1},
      {{0xFB, 0x03},
       {Action("FB", "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch forwards xx bytes in the queue"),
        Operand("3", "xx")},
       1},
      {{0xF9, 0x00, 0x00, 0x00}, {Action("F9", "Branch to Sub Action Queue Code"), Operand("A0200", "Offset")}, 3},
      {{0xF9, 0x34, 0x12, 0x00}, {Action("F9", "Branch to Sub Action Queue Code"), Operand("A1434", "Offset")}, 3},
  };
  // Each case makes a single decoder call, so an action without operands leaves pos at 0. An
  // address is three bytes, low byte first, with 0xA0200 added: 34 12 00 is 0x1234 and lists as
  // A1434. It moves pos by 3 but takes one row.
  for (const Case& c : cases) {
    QueueRun run(c.bytes);
    // The notes callback is left empty, and the decoder has to list the action all the same.
    DecodeActionQueueCommand(run.pos, run.gridRow, run.script, run.queueIndex, run.grid, {});
    EXPECT_EQ(run.Listed(), c.rows) << std::hex << int{c.bytes[0]};
    EXPECT_EQ(run.pos, c.advance);
    EXPECT_EQ(run.queueIndex, c.advance);
    EXPECT_EQ(run.grid.Rows(), run.gridRow + 2) << "one spare row after the last one written";
  }
}

TEST(DecodeActionQueueCommand, AQueueGoesOnAfterTheOperandsOfEachAction) {
  // The actions start at index 0, 1, 5 and 7: F9 takes the three bytes after it and E0 the one
  // after it. The first 0xFF is thus the operand of E0, and only the second is listed as End
  // Queue.
  QueueRun run({0x80, 0xF9, 0x00, 0x00, 0x00, 0xE0, 0xFF, 0xFF});
  run.Run(8);
  EXPECT_EQ(run.Listed(),
            (std::vector<Cells>{Action("80", "Move Character Up 1 Tile"),
                                Action("F9", "Branch to Sub Action Queue Code"), Operand("A0200", "Offset"),
                                Action("E0", "Pause for xx Units"), Operand("FF", "xx"), Action("FF", "End Queue")}));
  EXPECT_EQ(run.pos, 8);
  EXPECT_EQ(run.notes, "255") << "the notes field holds the last code listed";
}

TEST(DecodeActionQueueCommand, CodesWithoutAnEntryKeepTheirOwnRowAndTheGridInStep) {
  // Each code without an entry is a one-byte action: its row shows the code,
  // and however many there are, the grid keeps its one spare row.
  QueueRun run({0xD2, 0xFE, 0xAC, 0xE7, 0x81, 0xFF});
  // The 0xFE in the middle is an action code like the others here and doesn't stop the queue, as
  // its length alone decides where it ends.
  run.Run(6);
  EXPECT_EQ(run.Listed(), (std::vector<Cells>{Action("D2", ""), Action("FE", ""), Action("AC", ""), Action("E7", ""),
                                              Action("81", "Move Character Right 1 Tile"), Action("FF", "End Queue")}));
  EXPECT_EQ(run.grid.Rows(), run.gridRow + 2);
  EXPECT_EQ(run.pos, 6);
  EXPECT_FALSE(ActionCodeTable(0xD2).hasEntry);
  EXPECT_TRUE(ActionCodeTable(0xD5).hasEntry);
}

TEST(DecodeActionQueueCommand, EveryMoveCodeNamesItsDirectionAndDistance) {
  const char* directions[] = {"Up", "Right", "Down", "Left"};
  for (int code = 0x80; code <= 0x9F; ++code) {
    // Four codes share each distance, one for each direction. 0x85 gives 5 / 4 + 1 = 2 tiles and
    // 0x85 % 4 = 1, so it is "Right 2 Tiles"; 0x9F gives 8 tiles and "Left". Taking code % 4
    // without subtracting 0x80 works because 0x80 is a multiple of 4.
    const int tiles = (code - 0x80) / 4 + 1;
    const std::string expected = std::string("Move Character ") + directions[code % 4] + " " + std::to_string(tiles) +
                                 (tiles == 1 ? " Tile" : " Tiles");
    EXPECT_EQ(ActionCodeTable(static_cast<std::uint8_t>(code)).explanation, expected);
  }
}

TEST(DecodeActionQueueCommand, EveryCodeWithAnEntryAgreesWithTheCommandSet) {
  for (int code = 0; code < 256; ++code) {
    const ActionCodeEntry& entry = ActionCodeTable(static_cast<std::uint8_t>(code));
    // The shape has to match for all 256 codes, including those without an entry, since it tells
    // how many bytes to pass over.
    EXPECT_EQ(entry.shape, ActionShapeOf(code));
    if (entry.hasEntry) {
      EXPECT_NE(entry.shape, ActionShape::NoLength) << std::hex << code;
      EXPECT_FALSE(entry.explanation.empty()) << std::hex << code;
      // Counts rows and not bytes: an address has three operand bytes but one row, and so needs
      // one label.
      for (int i = 0; i < ActionOperandRows(entry.shape); ++i)
        EXPECT_NE(entry.operandLabels[i], nullptr) << std::hex << code;
    }
  }
}

}  // namespace
}  // namespace ombrivale
