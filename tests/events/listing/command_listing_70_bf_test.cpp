/*
 * Checks the decoder for the opcodes from 0x70 to 0xBF, above all the commands whose length isn't
 * fixed: map data sized by its width and height, and jump lists sized by a count. ListOne lists
 * one command and leaves pos on its last byte, and a further call on the same fixture adds rows
 * below. The choice jump has no count of its own in the script and takes choiceCount from the
 * listing state, which an earlier command has set, so the order of calls matters there. Lists in
 * one cell get 250 of row height for each line, up to a limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/listing/command_listing.h"
#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::Cells;
using testing::ExpectLeftToNextDecoder;
using testing::ExpectListing;
using testing::Head;
using testing::ListingCase;
using testing::ListingFixture;
using testing::Param;

TEST(DecodeEventCommand70ToBF, ListsEachCommandAsItsRows) {
  // Addresses are three bytes, low byte first, with 0xA0200 added: 34 12 01 is 0x11234 and lists
  // as B1434. The sum isn't cut to 24 bits, so FF FF FF lists as 10A01FF. The number that ends
  // each case is the place of the command's last byte, counted from its opcode.
  const ListingCase cases[] = {
      {"no parameter", {0x75}, {Head("75", "Refresh Map After Change")}, 0},
      {"two bytes, misspelt label kept",
       {0x7E, 0x10, 0x08},
       {Head("7E", "Move Character to New Location on Current Map"), Param("10", "Destination X"),
        Param("8", "Desination Y")},
       2},
      {"word", {0x84, 0xE8, 0x03}, {Head("84", "Give GP to Party"), Param("3E8", "Amount")}, 2},
      {"word of one byte", {0x85, 0xFF, 0x00}, {Head("85", "Remove GP from Party"), Param("FF", "Amount")}, 2},
      {"address", {0xB2, 0x00, 0x00, 0x00}, {Head("B2", "Jump to Subroutine"), Param("A0200", "Offset")}, 3},
      {"byte and address",
       {0xB7, 0x05, 0x34, 0x12, 0x01},
       {Head("B7", "Jump to Subroutine if bit $1DC9 + $xx is clear"), Param("5", "xx"), Param("B1434", "Offset")},
       4},
      {"unknown byte and address",
       {0xB3, 0x01, 0xFF, 0xFF, 0xFF},
       {Head("B3", "Unknown"), Param("1", "Unknown"), Param("10A01FF", "Unknown")},
       4},
      {"five bytes",
       {0xA0, 1, 2, 3, 4, 5},
       {Head("A0", "Unknown"), Param("1", "Unknown"), Param("2", "Unknown"), Param("3", "Unknown"),
        Param("4", "Unknown"), Param("5", "Unknown")},
       5},
      {"three bytes",
       {0x99, 3, 0, 0xFE},
       {Head("99", "Invoke Party Selection Screen"), Param("3", "Number of Parties"), Param("0", "??"),
        Param("FE", "??")},
       3},
      {"one byte", {0xB5, 0x04}, {Head("B5", "Pause for 15 times X units"), Param("4", "X")}, 1},
      {"long explanation",
       {0xBD, 0x10, 0x00, 0x00},
       {Head("BD", "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch to aaaaaa + $CA0000/$0A0200"),
        Param("A0210", "Offset")},
       3},
  };
  for (const ListingCase& c : cases) ExpectListing(c);
}

// In the order of the four bytes after the opcode. The third and fourth also set how many data
// bytes follow.
const char* const kMapLabels[] = {"New Map Data X Position", "New Map Data Y Position", "New Map Data Width",
                                  "New Map Data Height"};

TEST(DecodeEventCommand70ToBF, ListsMapDataOneLinePerMapRow) {
  struct Case {
    std::uint8_t opcode;
    std::uint8_t width, height;
    std::vector<std::uint8_t> data;
    std::string text;
    int rowHeight;
    std::int32_t lastByte;
  };
  // The last byte is at 4 + width x height: 4 + 3 x 2 = 10. The data cell has one line for each
  // map row, and its bytes always have two digits, unlike the parameters above it: 0x0A is "0A"
  // there. Width 0 still gives three empty lines and a height of 750, while height 0 gives no line
  // and a height of 0.
  const Case cases[] = {
      {0x74, 3, 2, {0x01, 0x0A, 0xFF, 0x10, 0x00, 0x7B}, "01 0A FF \r\n10 00 7B \r\n", 500, 10},
      {0x73, 3, 2, {0x01, 0x0A, 0xFF, 0x10, 0x00, 0x7B}, "01 0A FF \r\n10 00 7B \r\n", 500, 10},
      {0x74, 0, 3, {}, "\r\n\r\n\r\n", 750, 4},
      {0x74, 5, 0, {}, "", 0, 4},
  };
  for (const Case& c : cases) {
    ListingFixture fixture;
    std::vector<std::uint8_t> bytes = {c.opcode, 0x01, 0x02, c.width, c.height};
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    fixture.SetScript(bytes);
    fixture.ListOne();
    const std::string explanation =
        c.opcode == 0x73 ? "Change Layer 1 Map Data (With Refresh)" : "Change Layer 1 Map Data (Without Refresh)";
    EXPECT_EQ(fixture.Listed(),
              (std::vector<Cells>{Head(c.opcode == 0x73 ? "73" : "74", explanation), Param("1", kMapLabels[0]),
                                  Param("2", kMapLabels[1]), Param(HexText(c.width), kMapLabels[2]),
                                  Param(HexText(c.height), kMapLabels[3]), Param(c.text, "New Data")}))
        << testing::Visible(c.text);
    // Row 1 is the head and rows 2 to 5 are the four parameters, so the data stands in row 6.
    EXPECT_EQ(fixture.grid.RowHeight(6), c.rowHeight);
    EXPECT_EQ(fixture.listing.pos, c.lastByte);
    EXPECT_TRUE(fixture.EndsWithSpareRow());
  }
}

TEST(DecodeEventCommand70ToBF, MapDataOfSixteenBySixteenTakesEachLineFromItsOwnBytes) {
  ListingFixture fixture;
  std::vector<std::uint8_t> bytes = {0x74, 0, 0, 16, 16};
  // The data holds each byte value once, 0xFE among them, so the listing would break off early if
  // a data byte could be taken for a Return.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  bytes.push_back(0xFE);
  fixture.SetScript(bytes);
  fixture.ListOne();
  // The opcode and four parameters take 0 to 4, and 256 data bytes end at 260.
  EXPECT_EQ(fixture.listing.pos, 260);
  const std::string& text = fixture.grid.TextMatrix(6, 1);
  // Sixteen cells of three characters and the CR LF make 50 a line, so the last line starts at 15
  // x 50 = 750.
  EXPECT_EQ(text.size(), 16u * (16 * 3 + 2));
  EXPECT_EQ(text.substr(0, 50), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n");
  EXPECT_EQ(text.substr(15 * 50), "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF \r\n");
  EXPECT_EQ(fixture.grid.RowHeight(6), 4000);
  // The next command is the Return after the map bytes.
  fixture.ListOne(fixture.listing.pos + 1);
  EXPECT_EQ(fixture.grid.TextMatrix(7, 0), "FE");
}

TEST(DecodeEventCommand70ToBF, ChoiceJumpTakesItsCountFromTheLastDialogueOrIndexedJump) {
  ListingFixture fixture;
  fixture.SetScript({0xB6, 0x00, 0x00, 0x00, 0x34, 0x12, 0x01});
  // The two addresses that follow the opcode are read only because of this count. They take 2 x 3
  // bytes, so pos ends at 6.
  fixture.listing.choiceCount = 2;
  fixture.ListOne();
  EXPECT_EQ(fixture.Listed(), (std::vector<Cells>{Head("B6", "Jump to Subroutine Based on Prior Dialogue Selection"),
                                                  Param("A0200\r\nB1434\r\n", "Offset")}));
  EXPECT_EQ(fixture.grid.RowHeight(2), 500);
  EXPECT_EQ(fixture.listing.pos, 6);

  // An indexed jump of two addresses, then a choice jump reading two.
  ListingFixture indexed;
  // 0xBE has its count in the script: 2, then 00 10 00 and 00 20 00, which list as A1200 and
  // A2200. Its last byte is at 1 + 2 x 3 = 7, so the choice jump begins at 8.
  indexed.SetScript({0xBE, 0x02, 0x00, 0x10, 0x00, 0x00, 0x20, 0x00, 0xB6, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00});
  indexed.ListOne(0);
  EXPECT_EQ(indexed.listing.pos, 7);
  EXPECT_EQ(indexed.listing.choiceCount, 2);
  // Has to run on the same fixture, as the count of 2 left by the indexed jump is the only thing
  // that tells 0xB6 how many addresses to read.
  indexed.ListOne(8);
  EXPECT_EQ(indexed.Listed(),
            (std::vector<Cells>{Head("BE", "Jump to indexed subroutine based on the state of bit $1EB4(x)"),
                                Param("2", "Number of Parameters"), Param("A1200\r\nA2200\r\n", "Location"),
                                Head("B6", "Jump to Subroutine Based on Prior Dialogue Selection"),
                                Param("A0201\r\nA0202\r\n", "Offset")}));
  EXPECT_EQ(indexed.grid.RowHeight(3), 500);
  EXPECT_EQ(indexed.listing.pos, 14);
}

TEST(DecodeEventCommand70ToBF, CountsOfZeroGiveEmptyListsOfNoHeight) {
  // A fresh fixture, where no command has set a count yet. The 0xFE is not taken as an address
  // byte and pos stays on the opcode.
  ListingFixture choice;
  choice.SetScript({0xB6, 0xFE});
  choice.ListOne();
  EXPECT_EQ(choice.Listed(), (std::vector<Cells>{Head("B6", "Jump to Subroutine Based on Prior Dialogue Selection"),
                                                 Param("", "Offset")}));
  EXPECT_EQ(choice.grid.RowHeight(2), 0);
  EXPECT_EQ(choice.listing.pos, 0);

  ListingFixture indexed;
  indexed.SetScript({0xBE, 0x00, 0xFE});
  // Set to 3 beforehand to show that an indexed jump with a count of 0 overwrites the old value
  // and doesn't leave it for a later choice jump.
  indexed.listing.choiceCount = 3;
  indexed.ListOne();
  EXPECT_EQ(indexed.listing.pos, 1);
  EXPECT_EQ(indexed.listing.choiceCount, 0);
  EXPECT_EQ(indexed.grid.TextMatrix(3, 1), "");
  EXPECT_EQ(indexed.grid.RowHeight(3), 0);
}

TEST(DecodeEventCommand70ToBF, TallListsAreCutToTheHighestRow) {
  ListingFixture fixture;
  // Only the count is given, as the test looks at the height and the length and not at the
  // addresses.
  fixture.SetScript({0xBE, 0xFF});
  fixture.ListOne();
  // 255 lines would need 255 x 250 = 63750, which is over the limit. Only the height is cut: pos
  // still moves over all 255 addresses.
  EXPECT_EQ(fixture.grid.RowHeight(3), 32767);
  EXPECT_EQ(fixture.listing.pos, 1 + 3 * 255);
}

TEST(DecodeEventCommand70ToBF, LeavesOtherOpcodesToTheNextDecoder) {
  // The opcodes up to 0xA5 lie within the range of the decoder's name and are still not its own;
  // 0x35 and 0x6D lie below the range, 0xC0 and 0xFE above it.
  for (std::uint8_t op : {0x76, 0x83, 0x9E, 0x9F, 0xA3, 0xA4, 0xA5, 0x35, 0x6D, 0xC0, 0xFE})
    ExpectLeftToNextDecoder(DecodeEventCommand70ToBF, op);
}

}  // namespace
}  // namespace ombrivale
