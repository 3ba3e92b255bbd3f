#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/hex_text.h"
#include "core/image_file.h"
#include "events/listing/command_listing.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"
#include "support/event_grid_rows.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// Rows written by the decoders keep " " in column 0 of every row but the head.
inline Cells Head(const std::string& opcode, const std::string& explanation) { return {opcode, "", "", explanation}; }
inline Cells Param(const std::string& value, const std::string& label) { return {" ", value, "", label}; }
inline Cells Operand(const std::string& value, const std::string& label) { return {" ", "", value, label}; }
inline Cells Action(const std::string& code, const std::string& explanation) { return {" ", code, "", explanation}; }

// A fresh grid and script array, listed the way the load's first pass does,
// with the image (possibly empty) that the dialogue texts come from.
class ListingFixture {
 public:
  ListingFixture() : listing(grid, image) { listing.script = script; }

  void SetScript(std::initializer_list<std::uint8_t> bytes) { SetScript(std::vector<std::uint8_t>(bytes)); }
  void SetScript(const std::vector<std::uint8_t>& bytes) {
    script.fill(0);
    for (std::size_t i = 0; i < bytes.size() && i < script.size(); ++i) script[i] = bytes[i];
  }
  void UseImage(const SyntheticImage& synthetic) { image.OpenInMemory(synthetic.bytes()); }

  // One command at `pos` through the decoder chain, as the load lists it.
  void ListOne(std::int32_t pos = 0) {
    listing.pos = pos;
    ListEventCommand(listing);
  }

  // The rows listed so far (from row 1 to the last row written).
  std::vector<Cells> Listed() const { return RowsOf(grid, 1, listing.gridRow); }

  // The grid's last row is the spare row: " " in column 0, nothing else.
  bool EndsWithSpareRow() const {
    const int last = grid.Rows() - 1;
    return last == listing.gridRow + 1 && RowsOf(grid, last, last)[0] == Spare();
  }

  EventGrid grid;
  ImageFile image;
  ScriptArray script{};
  ScriptListing listing;
};

// A command's bytes, the rows its listing gives and where it leaves pos.
struct ListingCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<Cells> rows;
  std::int32_t lastByte;  // pos after the call
};

// Lists the case's command alone, as the load does, and checks its rows,
// the last byte and the spare row below.
inline void ExpectListing(const ListingCase& c) {
  ListingFixture fixture;
  fixture.SetScript(c.bytes);
  fixture.ListOne();
  EXPECT_EQ(fixture.Listed(), c.rows) << c.name;
  EXPECT_EQ(fixture.listing.pos, c.lastByte) << c.name;
  EXPECT_TRUE(fixture.EndsWithSpareRow()) << c.name;
}

// `decode` leaves opcode `op` to the next decoder: it sets notHandled and
// changes neither pos, the row nor the grid.
inline void ExpectLeftToNextDecoder(void (*decode)(ScriptListing&), std::uint8_t op) {
  ListingFixture fixture;
  fixture.SetScript({op, 1, 2, 3});
  fixture.listing.gridRow = 1;
  decode(fixture.listing);
  EXPECT_TRUE(fixture.listing.notHandled) << std::hex << int{op};
  EXPECT_EQ(fixture.listing.pos, 0) << std::hex << int{op};
  EXPECT_EQ(fixture.listing.gridRow, 1) << std::hex << int{op};
  EXPECT_EQ(fixture.grid.Rows(), 2) << std::hex << int{op};
  EXPECT_EQ(fixture.grid.TextMatrix(1, 0), "") << std::hex << int{op};
}

}  // namespace ombrivale::testing
