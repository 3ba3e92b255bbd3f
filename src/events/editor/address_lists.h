#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrivale {

// The script addresses of a list cell (the offsets of 0xB6 and 0xBE), as the
// grid shows them: each an image position from 0xA0200 to 0x10A01FF.
//
// A cell holds its addresses one per line, as the listing writes them (five
// to seven digits, "A1200") and as normalising writes them (six digits or
// more, "0A1200"). On a line the user types, addresses are separated by
// spaces; a line of digits whose count is a multiple of six may also run its
// six-digit addresses together ("0A02000A0300"). Letters keep their case.
struct AddressListEntry {
  std::string digits;      // as typed, without spaces
  std::int32_t shown = 0;  // the value: the script address + 0x0A0200
};

// The addresses of a list cell, in order; none when any entry of it is no
// address the grid can show.
std::optional<std::vector<AddressListEntry>> ParseAddressList(const std::string& cellText);

// The normalised cell: every address padded to six digits, each line one
// space, the address and CR LF, then the closing space (" " for none).
std::string AddressListCellText(const std::vector<AddressListEntry>& addresses);

}  // namespace ombrivale
