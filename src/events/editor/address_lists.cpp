/*
 * Converts between the text of a grid cell and a list of script addresses. ParseAddressList splits
 * the cell into lines and each line into entries, and one bad line rejects the whole cell;
 * AddressListCellText writes a list back with one address per line. Entries keep their digits as
 * text beside the numeric value.
 */
#include "events/editor/address_lists.h"

#include <cctype>

#include "events/listing/event_command_set.h"

namespace ombrivale {

namespace {

constexpr std::size_t kAddressDigits = 6;
// The largest script address shown: 0xFFFFFF + the bias, seven digits.
constexpr std::int64_t kLargestShownAddress = 0xFFFFFF + std::int64_t{kScriptAddressBias};

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // toupper is undefined for negative values other than EOF, which a plain char above 0x7F can
  // have.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// The address of one entry's digits, when they name one the grid can show.
std::optional<AddressListEntry> AddressOf(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
    // Tested on every digit, so a long run of digits stops here before value can overflow.
    if (value > kLargestShownAddress) return std::nullopt;
  }
  if (value < kScriptAddressBias) return std::nullopt;
  return AddressListEntry{digits, static_cast<std::int32_t>(value)};
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      // Empty pieces are dropped, so repeated separators count as one.
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// One line: its space-separated entries, or else its digits taken six at a
// time.
bool ParseLine(const std::string& line, std::vector<AddressListEntry>& out) {
  std::vector<AddressListEntry> entries;
  bool allAddresses = true;
  for (const std::string& token : SplitAt(line, ' ')) {
    const std::optional<AddressListEntry> entry = AddressOf(token);
    if (!entry) {
      allAddresses = false;
      break;
    }
    entries.push_back(*entry);
  }
  // C01234C05678 is too large for one address, so it is tried again as C01234 and C05678.
  // Seven-digit addresses are accepted only in the first pass.
  if (!allAddresses) {
    entries.clear();
    std::string digits;
    for (const std::string& token : SplitAt(line, ' ')) digits += token;
    if (digits.size() % kAddressDigits != 0) return false;
    for (std::size_t at = 0; at < digits.size(); at += kAddressDigits) {
      const std::optional<AddressListEntry> entry = AddressOf(digits.substr(at, kAddressDigits));
      if (!entry) return false;
      entries.push_back(*entry);
    }
  }
  out.insert(out.end(), entries.begin(), entries.end());
  return true;
}

}  // namespace

std::optional<std::vector<AddressListEntry>> ParseAddressList(const std::string& cellText) {
  std::string lines = cellText;
  // CR LF becomes two line breaks, and the empty line between them vanishes in SplitAt.
  for (char& c : lines)
    if (c == '\r') c = '\n';
  std::vector<AddressListEntry> addresses;
  for (const std::string& line : SplitAt(lines, '\n'))
    if (!ParseLine(line, addresses)) return std::nullopt;
  // Blank text gives an empty list, not a failure.
  return addresses;
}

std::string AddressListCellText(const std::vector<AddressListEntry>& addresses) {
  std::string text = " ";
  for (const AddressListEntry& address : addresses) {
    // 1234 is padded to 001234; entries of six or more digits stay as they are.
    if (address.digits.size() < kAddressDigits) text.append(kAddressDigits - address.digits.size(), '0');
    text += address.digits;
    text += "\r\n ";
  }
  return text;
}

}  // namespace ombrivale
