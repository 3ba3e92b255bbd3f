#pragma once

#include <array>
#include <string>
#include <vector>

#include "events/listing/event_grid.h"

namespace ombrivale::testing {

// One grid row's four cells.
using Cells = std::array<std::string, 4>;

// Rows `first` to `last` of the grid.
inline std::vector<Cells> RowsOf(const EventGrid& grid, int first, int last) {
  std::vector<Cells> rows;
  for (int r = first; r <= last; ++r)
    rows.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3)});
  return rows;
}
// Every row below the headings.
inline std::vector<Cells> AllRows(const EventGrid& grid) { return RowsOf(grid, 1, grid.Rows() - 1); }

// The extra row that the listing leaves below the last command.
inline Cells Spare() { return {" ", "", "", ""}; }

// CR LF made visible, for messages of failed comparisons.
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

}  // namespace ombrivale::testing
