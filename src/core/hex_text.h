#pragma once

#include <cstdint>
#include <string>

#include "core/message_boxes.h"

namespace ombrivale {

struct HexParse {
  std::int32_t value = 0;
  // True when a message box was shown (empty text or a bad digit); callers
  // that write the image refuse to go on with such a value.
  bool messageShown = false;
};

// Reads the hex digits of a field's text. The text is replaced by its cleaned
// form (upper case, spaces and CR LF pairs removed). An empty cleaned text
// shows "invalid hex"; every character that is no hex digit shows one
// "Warning" and counts as 0. Values beyond 32 bits keep their low 32 bits, so
// the eight-digit text of a negative value reads back as that value.
HexParse ParseHexString(std::string& text, MessageBoxes& boxes);

// Same, on a copy: the caller's text stays as it was.
inline HexParse ParseHexCopy(const std::string& text, MessageBoxes& boxes) {
  std::string copy = text;
  return ParseHexString(copy, boxes);
}

// The cleaning step alone (what ParseHexString leaves in the caller's text).
std::string CleanHexText(const std::string& text);

// Upper-case hex digits without leading zeros ("0" for zero); a negative
// value gives the eight digits of its two's complement.
std::string HexText(std::int64_t value);

// The same digits marked as hexadecimal ("0x64"), for positions and lengths
// in the program's own messages, where a bare "64" would read as decimal.
std::string MarkedHexText(std::int64_t value);

// Whole decimal number in a field: optional surrounding spaces, optional sign,
// digits only. Returns false for anything else or a value beyond 32 bits.
bool ParseDecimal(const std::string& text, std::int32_t& value);

}  // namespace ombrivale
