#pragma once

#include <array>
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
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// One grid row's four cells.
using Cells = std::array<std::string, 4>;

inline std::vector<Cells> RowsOf(const EventGrid& grid, int first, int last) {
  std::vector<Cells> rows;
  for (int r = first; r <= last; ++r)
    rows.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3)});
  return rows;
}

// Rows written by the decoders keep " " in column 0 of every row but the head.
inline Cells Head(const std::string& opcode, const std::string& explanation) { return {opcode, "", "", explanation}; }
inline Cells Param(const std::string& value, const std::string& label) { return {" ", value, "", label}; }
inline Cells Operand(const std::string& value, const std::string& label) { return {" ", "", value, label}; }
inline Cells Action(const std::string& code, const std::string& explanation) { return {" ", code, "", explanation}; }

inline std::string HexOf(int value) { return HexText(value); }

inline std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>";
    else
      out += c;
  }
  return out;
}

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
    return last == listing.gridRow + 1 && grid.TextMatrix(last, 0) == " " && grid.TextMatrix(last, 1).empty() &&
           grid.TextMatrix(last, 2).empty() && grid.TextMatrix(last, 3).empty();
  }

  EventGrid grid;
  ImageFile image;
  ScriptArray script{};
  ScriptListing listing;
  std::vector<std::string> notes;
};

}  // namespace ombrivale::testing
