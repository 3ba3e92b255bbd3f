/*
 * Pins down the grid rows and the final byte position that listing one event command gives, for
 * opcodes from C0 to FE and a few outside that range. The table test hands raw bytes and expected
 * rows to ExpectListing, which runs them through the whole decoder chain at position 0. The other
 * two tests reach the edges of this path: one calls the decoder directly and so sets up row and
 * flag itself, and one puts a command on the last byte of the script array.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/listing/command_listing.h"
#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::ExpectListing;
using testing::Head;
using testing::ListingCase;
using testing::ListingFixture;
using testing::Param;

// The values are written in decimal while the listing shows hex, which agrees only up to 9 words;
// the cases here use at most 8. The last row is address 0 with the 0xA0200 bias added.
std::vector<Cells> ConditionalRows(const std::string& opcode, const std::string& explanation, int words) {
  std::vector<Cells> rows = {Head(opcode, explanation)};
  for (int k = 1; k <= words; ++k) rows.push_back(Param(std::to_string(k), "Parameter " + std::to_string(k)));
  rows.push_back(Param("A0200", "Location"));
  return rows;
}

// Word k is stored low byte first, so it lists as k, the value ConditionalRows expects. After the
// opcode come 2 * words + 3 bytes, and pos ends on the last of them: 19 for eight words.
std::vector<std::uint8_t> ConditionalBytes(std::uint8_t opcode, int words) {
  std::vector<std::uint8_t> bytes = {opcode};
  for (int k = 1; k <= words; ++k) {
    bytes.push_back(static_cast<std::uint8_t>(k));
    bytes.push_back(0x00);
  }
  bytes.insert(bytes.end(), {0x00, 0x00, 0x00});
  return bytes;
}

TEST(DecodeEventCommandC0ToFE, ListsEachCommandAsItsRows) {
  const std::string conditional = "Conditional (Branch to Location if Parameter is Met";
  const ListingCase cases[] = {
      {"conditional of one word",
       {0xC0, 0xB0, 0x01, 0x00, 0x10, 0x00},
       {Head("C0", "Conditional (Branch to Location if Parameter is Met)"), Param("1B0", "Parameter 1"),
        Param("A1200", "Location")},
       5},
      {"conditional of eight words", ConditionalBytes(0xC7, 8), ConditionalRows("C7", conditional, 8), 19},
      {"second group lists alike", ConditionalBytes(0xCF, 8), ConditionalRows("CF", conditional, 8), 19},
      {"C8 has one word", ConditionalBytes(0xC8, 1), ConditionalRows("C8", conditional, 1), 5},
      {"C3 has four words", ConditionalBytes(0xC3, 4), ConditionalRows("C3", conditional, 4), 11},
      {"word and address extremes",
       {0xC1, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {Head("C1", conditional), Param("0", "Parameter 1"), Param("FFFF", "Parameter 2"), Param("10A01FF", "Location")},
       7},
      {"event bit", {0xD2, 0x05}, {Head("D2", "Set event bit $1EA0 + xx ($1E80 + $1xx)"), Param("5", "xx")}, 1},
      {"event bit, last pair",
       {0xDD, 0xFF},
       {Head("DD", "Clear event bit $1F40 + xx ($1E80 + $6xx)"), Param("FF", "xx")},
       1},
      {"byte and word",
       {0xE8, 0x10, 0xCD, 0xAB},
       {Head("E8", "Set word $1FC2 + $xx to yyyy"), Param("10", "xx"), Param("ABCD", "yyyy")},
       3},
      {"unknown byte and word",
       {0xEA, 0x01, 0x02, 0x03},
       {Head("EA", "Unknown"), Param("1", "Unknown"), Param("302", "Unknown")},
       3},
      {"fade in song",
       {0xF1, 0x20, 0x08, 0xFE},
       {Head("F1", "Fade in Song"), Param("20", "Song Number"), Param("8", "Fade in Speed (Higher = Slower)")},
       2},
      {"play song with volume",
       {0xEF, 0x01, 0x80},
       {Head("EF", "Play Song"), Param("1", "Song Number"), Param("80", "Volume")},
       2},
      {"play song", {0xF0, 0x05}, {Head("F0", "Play Song"), Param("5", "Song Number")}, 1},
      {"sound effect", {0xF4, 0x21}, {Head("F4", "Play Sound Effect"), Param("21", "Effect Number")}, 1},
      {"three bytes",
       {0xF6, 1, 2, 3},
       {Head("F6", "Unknown"), Param("1", "Unknown"), Param("2", "Unknown"), Param("3", "Unknown")},
       3},
      {"one-byte command",
       {0xE3, 0x05},
       {Head("E3", "Load bits $1EB4(0-7) and $1EB5(0-7) with the available characters")},
       0},
      {"return", {0xFE, 0x05}, {Head("FE", "Return")}, 0},
      {"uncoded", {0xE5, 0x05}, {Head("E5", "Uncoded")}, 0},
      {"uncoded FF", {0xFF}, {Head("FF", "Uncoded")}, 0},
      {"uncoded below C0", {0x66, 0x01}, {Head("66", "Uncoded")}, 0},
      {"uncoded 9F", {0x9F, 0x01}, {Head("9F", "Uncoded")}, 0},
  };
  for (const ListingCase& c : cases) ExpectListing(c);
}

TEST(DecodeEventCommandC0ToFE, ListsAnyOpcodeHandedToItAndLeavesTheFlagAlone) {
  // Handed directly an opcode that another decoder lists, it lists one row.
  ListingFixture fixture;
  fixture.SetScript({0x35, 0x07});
  // ListOne is bypassed, so the row to write is chosen here; Listed() then reads from row 1 to
  // gridRow.
  fixture.listing.gridRow = 1;
  // True beforehand, so that a decoder which cleared the flag would fail the last check.
  fixture.listing.notHandled = true;
  DecodeEventCommandC0ToFE(fixture.listing);
  EXPECT_EQ(fixture.Listed(), (std::vector<Cells>{Head("35", "Uncoded")}));
  EXPECT_EQ(fixture.listing.pos, 0);
  EXPECT_TRUE(fixture.listing.notHandled);
}

TEST(DecodeEventCommandC0ToFE, ReadsNothingOutsideTheScriptArrays) {
  // A conditional in the last positions shows zeros for the bytes past them.
  ListingFixture fixture;
  fixture.script.back() = 0xC7;
  // Only the opcode lies inside the array. Row 1 is the head, rows 2 to 9 are the eight words and
  // row 10 is the address.
  fixture.ListOne(kScriptArraySize - 1);
  EXPECT_EQ(fixture.grid.TextMatrix(2, 1), "0");
  EXPECT_EQ(fixture.grid.TextMatrix(10, 1), "A0200");
  // The position still moves by all 19 parameter bytes and ends past the array, so it needs a
  // check before it serves as an index.
  EXPECT_EQ(fixture.listing.pos, kScriptArraySize - 1 + 19);
}

}  // namespace
}  // namespace ombrivale
