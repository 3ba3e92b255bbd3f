/*
 * Checks that the sorting of opcodes into families agrees with what the listing does. Lengths, row
 * counts and the operand shapes of queued actions are first tested against fixed examples. The
 * last test then lists all 256 opcodes through the decoder chain and compares position, rows and
 * labels with the values computed from the family, so a change to the table of texts or to the
 * shapes alone shows up here.
 */
#include "events/listing/event_command_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/listing/event_opcode_table.h"
#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::ListingFixture;

// Opcodes are passed as int, so values outside a byte can reach the function; 0x100 and -1 give
// None.
TEST(CommandFamily, ClassifiesOpcodesByParameterShape) {
  struct Case {
    int opcode;
    CommandFamily family;
  };
  const Case cases[] = {
      {0x00, CommandFamily::ActionQueue}, {0x34, CommandFamily::ActionQueue},   {0x35, CommandFamily::OneByte},
      {0x38, CommandFamily::NoParameter}, {0xFE, CommandFamily::Return},        {0x51, CommandFamily::TwoBytes},
      {0x53, CommandFamily::TwoBytes},    {0xB8, CommandFamily::OneByte},       {0x61, CommandFamily::ThreeBytes},
      {0x3C, CommandFamily::FourBytes},   {0x7A, CommandFamily::FourBytes},     {0x73, CommandFamily::MapData},
      {0xA0, CommandFamily::FiveBytes},   {0x48, CommandFamily::Word},          {0x85, CommandFamily::Word},
      {0xEB, CommandFamily::ByteWord},    {0x6C, CommandFamily::ThreeWords},    {0x6B, CommandFamily::LoadMap},
      {0xBD, CommandFamily::Offset},      {0xB6, CommandFamily::ChoiceOffsets}, {0xBE, CommandFamily::IndexedOffsets},
      {0xB3, CommandFamily::ByteOffset},  {0xCF, CommandFamily::Conditional},   {0x57, CommandFamily::ColorNibbles},
      {0xF9, CommandFamily::OneByte},     {0xFA, CommandFamily::NoParameter},   {0x66, CommandFamily::None},
      {0xFF, CommandFamily::None},        {0x100, CommandFamily::None},         {-1, CommandFamily::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FamilyOfOpcode(c.opcode), c.family) << std::hex << c.opcode << " " << CommandFamilyName(c.family);

  // Collects the complete set of opcodes without a family, so adding or dropping one anywhere in
  // the range changes the list.
  std::vector<int> none;
  for (int op = 0; op < 256; ++op)
    if (FamilyOfOpcode(op) == CommandFamily::None) none.push_back(op);
  EXPECT_EQ(none, (std::vector<int>{0x66, 0x67, 0x68, 0x69, 0x6D, 0x6E, 0x6F, 0x76, 0x83, 0x9E, 0x9F, 0xA3,
                                    0xA4, 0xA5, 0xE5, 0xE6, 0xEC, 0xED, 0xEE, 0xFB, 0xFC, 0xFD, 0xFF}));
}

// 0x80 itself is not reduced and means 128 bytes; from 0x81 on the count starts again at 1.
TEST(CommandFamily, QueueLengthCountsValuesAbove0x80AsValueMinus0x80) {
  EXPECT_EQ(QueueByteCount(0x00), 0);
  EXPECT_EQ(QueueByteCount(0x34), 0x34);
  EXPECT_EQ(QueueByteCount(0x80), 128);
  EXPECT_EQ(QueueByteCount(0x81), 1);
  EXPECT_EQ(QueueByteCount(0x85), 5);
  EXPECT_EQ(QueueByteCount(0xFF), 127);
}

// Lengths include the opcode. C7 has 1 + 8 * 2 + 3 = 20 bytes, and 0x74 with 16 by 16 has 5 + 256
// = 261. B6 takes its count from choiceCount and not from the script: 1 + 3 * 3 = 10. BE reads its
// count from the byte after the opcode: 2 + 4 * 3 = 14.
TEST(CommandFamily, LengthOfACommandFollowsItsShape) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint8_t choiceCount;
    std::int32_t length;
    int rows;  // 0: depends on the bytes
  };
  const Case cases[] = {
      {{0x35, 0x07}, 0, 2, 2},
      {{0xFE}, 0, 1, 1},
      {{0x05, 0x83, 0xE0, 0x10, 0xFF}, 0, 5, 0},
      {{0x05, 0x80}, 0, 130, 0},
      {{0xC7}, 0, 20, 10},
      {{0xCF}, 0, 20, 10},
      {{0xC0}, 0, 6, 3},
      {{0xC8}, 0, 6, 3},
      {{0x51}, 0, 3, 3},
      {{0xB8}, 0, 2, 2},
      {{0x74, 1, 2, 16, 16}, 0, 261, 6},
      {{0x73, 1, 2, 0, 16}, 0, 5, 6},
      {{0x73, 1, 2, 255, 255}, 0, 5 + 255 * 255, 6},
      {{0xB6}, 3, 10, 2},
      {{0xBE, 4}, 0, 14, 3},
      {{0x6A}, 0, 6, 5},
      {{0x6C}, 0, 7, 4},
      {{0xE8}, 0, 4, 3},
      {{0x55}, 0, 2, 3},
      {{0xB3}, 0, 5, 3},
      {{0xA0}, 0, 6, 6},
      {{0x66}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Zero-filled, so operands that a case leaves out read as 0.
    ScriptArray script{};
    std::copy(c.bytes.begin(), c.bytes.end(), script.begin());
    EXPECT_EQ(CommandLength(script, 0, c.choiceCount), c.length) << std::hex << int{c.bytes[0]};
    // There is no value for action queues, nor for opcodes without a family; both stand as 0 in
    // the table.
    EXPECT_EQ(FixedBlockRowCount(c.bytes[0]).value_or(0), c.rows) << std::hex << int{c.bytes[0]};
  }
}

// An address takes 3 bytes but a single row, so neither count can stand in for the other. A code
// too large for a byte, 0x1FF, gives NoLength.
TEST(CommandFamily, ActionShapesGiveTheOperandsOfEachCode) {
  struct Case {
    int code;
    ActionShape shape;
    int bytes;
    int rows;
  };
  const Case cases[] = {
      {0x00, ActionShape::NoOperand, 0, 0},   {0xD1, ActionShape::NoOperand, 0, 0},
      {0xAC, ActionShape::NoOperand, 0, 0},   {0xFF, ActionShape::NoOperand, 0, 0},
      {0xE0, ActionShape::OneOperand, 1, 1},  {0xFD, ActionShape::OneOperand, 1, 1},
      {0xD5, ActionShape::TwoOperands, 2, 2}, {0xF9, ActionShape::Address, 3, 1},
      {0xD2, ActionShape::NoLength, 0, 0},    {0xFE, ActionShape::NoLength, 0, 0},
      {0xE7, ActionShape::NoLength, 0, 0},    {0x1FF, ActionShape::NoLength, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionShapeOf(c.code), c.shape) << std::hex << c.code;
    EXPECT_EQ(ActionOperandBytes(c.shape), c.bytes);
    EXPECT_EQ(ActionOperandRows(c.shape), c.rows);
  }
}

TEST(CommandFamily, ScriptAddressesAreShownWithTheBankBias) {
  const std::uint8_t bytes[] = {0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x34, 0x12, 0x01, 0xFF, 0xFF, 0xFF};
  // The 3 bytes are read low byte first and the text adds 0xA0200: 0x001234 is shown as A1434.
  // ScriptAddressAt returns the value without the bias.
  EXPECT_EQ(ScriptAddressText(ScriptAddressAt(bytes, 0)), "A1434");
  EXPECT_EQ(ScriptAddressText(ScriptAddressAt(bytes, 3)), "A0200");
  EXPECT_EQ(ScriptAddressText(ScriptAddressAt(bytes, 6)), "B1434");
  EXPECT_EQ(ScriptAddressText(ScriptAddressAt(bytes, 9)), "10A01FF");
  // Bytes past the array read 0.
  EXPECT_EQ(ScriptAddressAt(bytes, 11), 0xFF);
  EXPECT_EQ(ScriptByteAt(bytes, -1), 0);
}

// Every opcode with a shape lists exactly the rows and bytes that its family
// gives: the table of texts and the table of shapes agree.
TEST(CommandFamily, EveryListedOpcodeAgreesWithItsFamily) {
  for (int op = 0; op < 256; ++op) {
    const CommandFamily family = FamilyOfOpcode(op);
    const std::vector<ParameterKind> rows = ParameterRowsOf(op);
    ListingFixture fixture;
    // Small counts so that the variable shapes stay short: queue of 3 one-byte
    // actions, map data 2 x 1, two indexed addresses.
    fixture.SetScript({static_cast<std::uint8_t>(op), 0x03, 0x01, 0x02, 0x01, 0x05, 0x06, 0x07, 0x08});
    if (family == CommandFamily::ActionQueue)
      fixture.SetScript({static_cast<std::uint8_t>(op), 0x03, 0x80, 0x81, 0xFF});
    if (family == CommandFamily::IndexedOffsets) fixture.SetScript({static_cast<std::uint8_t>(op), 0x02});
    // Has to equal the 2 passed to CommandLength below, because the length of B6 depends on it.
    fixture.listing.choiceCount = 2;
    fixture.ListOne();
    const int listedRows = fixture.listing.gridRow;
    const std::int32_t length = CommandLength(fixture.script, 0, 2);
    // The listing began at 0 and leaves pos on the last byte of the command, so the length is one
    // more.
    EXPECT_EQ(fixture.listing.pos + 1, length) << std::hex << op;
    if (family == CommandFamily::ActionQueue) {
      EXPECT_EQ(listedRows, 5) << std::hex << op;
    } else {
      // An opcode without a family has no fixed count but still lists its "Uncoded" head row,
      // hence the 1.
      EXPECT_EQ(listedRows, FixedBlockRowCount(op).value_or(1)) << std::hex << op;
    }
    EXPECT_TRUE(fixture.EndsWithSpareRow()) << std::hex << op;

    const EventOpcodeEntry& entry = EventOpcodeTable(static_cast<std::uint8_t>(op));
    if (family == CommandFamily::None) {
      EXPECT_STREQ(entry.explanation, "Uncoded") << std::hex << op;
      continue;
    }
    EXPECT_STRNE(entry.explanation, "Uncoded") << std::hex << op;
    // A label for each parameter row, none more (conditionals and dialogue
    // words have theirs computed).
    if (family == CommandFamily::Conditional || entry.dialogue != DialogueRow::None) continue;
    // Works in both directions: a missing label and a label beyond the last parameter row both
    // fail.
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(entry.labels[i] != nullptr, i < rows.size()) << std::hex << op << " row " << i;
  }
}

}  // namespace
}  // namespace ombrivale
