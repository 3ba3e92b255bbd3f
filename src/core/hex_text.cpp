/*
 * Turns the text of number fields into values and values back into text. Hex input is cleaned
 * first and then weighed digit by digit; bad digits are reported in a message box and still yield
 * a value. ParseDecimal shows nothing and reports through its result instead.
 */
#include "core/hex_text.h"

#include <cctype>
#include <limits>

namespace ombrivale {

namespace {
constexpr const char* kInvalidHexTitle = "I Pity The Fool";
}

std::string CleanHexText(const std::string& text) {
  std::string upper;
  upper.reserve(text.size());
  // The cast is needed because toupper is undefined for negative char values.
  for (char c : text) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  std::string no_spaces;
  no_spaces.reserve(upper.size());
  for (char c : upper)
    if (c != ' ') no_spaces.push_back(c);
  std::string cleaned;
  cleaned.reserve(no_spaces.size());
  // Spaces are already gone, so CR, space, LF counts as a pair too. A lone CR or LF stays and is
  // later reported as a bad digit.
  for (std::size_t i = 0; i < no_spaces.size(); ++i) {
    if (no_spaces[i] == '\r' && i + 1 < no_spaces.size() && no_spaces[i + 1] == '\n') {
      ++i;
      continue;
    }
    cleaned.push_back(no_spaces[i]);
  }
  return cleaned;
}

HexParse ParseHexString(std::string& text, MessageBoxes& boxes) {
  HexParse result;
  text = CleanHexText(text);
  if (text.empty()) {
    boxes.Inform("invalid hex", std::string(kInvalidHexTitle));
    result.messageShown = true;
    return result;
  }
  // Digits are weighted from the last character; weights beyond 16^7 fall out
  // of 32 bits and are dropped.
  std::uint32_t value = 0;
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[length - 1 - i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      // The bad character keeps its place: "1G2" gives 0x102, which is 258.
      boxes.Inform("The number " + text + " you've entered is not valid hex", std::string("Warning"));
      result.messageShown = true;
      continue;
    }
    // The test also keeps the shift below 32 bits, beyond which it would be undefined.
    if (i < 8) value |= digit << (4 * i);
  }
  result.value = static_cast<std::int32_t>(value);
  return result;
}

std::string HexText(std::int64_t value) {
  // Narrowing first makes -1 "FFFFFFFF" and not sixteen digits; positive values keep all 64 bits.
  std::uint64_t v = value < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(value))
                              : static_cast<std::uint64_t>(value);
  if (v == 0) return "0";
  static const char kDigits[] = "0123456789ABCDEF";
  std::string reversed;
  while (v != 0) {
    reversed.push_back(kDigits[v & 0xF]);
    v >>= 4;
  }
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string MarkedHexText(std::int64_t value) { return "0x" + HexText(value); }

// `value` is set on success and left untouched otherwise.
bool ParseDecimal(const std::string& text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  if (i >= end) return false;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') {
    negative = text[i] == '-';
    ++i;
    if (i >= end) return false;
  }
  std::int64_t v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Lets 2147483648 through for the sake of -2147483648, and stops long input before it
    // overflows 64 bits. The check after the sign rejects the positive case.
    if (v > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace ombrivale
