/*
 * Converts numbers to strings of binary digits and back. Digits come out lowest bit first, so both
 * converters reverse the string at the end.
 */
#include "core/bit_string.h"

#include <algorithm>

namespace ombrivale {

void ByteToBitString(std::uint8_t& value, std::string& bits, std::uint8_t& counter) {
  bits.clear();
  counter = 0;
  // Eight rounds run even once the value reaches 0, which pads short values: 6 yields 01100000,
  // reversed to 00000110.
  while (counter < 8) {
    if (value % 2 == 0) {
      bits.push_back('0');
      value = static_cast<std::uint8_t>(value / 2);
    } else {
      bits.push_back('1');
      value = static_cast<std::uint8_t>((value - 1) / 2);
    }
    ++counter;
  }
  std::reverse(bits.begin(), bits.end());
  value = 0;
}

void WordToBitString(std::int32_t& value, std::string& bits, std::uint8_t& counter) {
  bits.clear();
  counter = 0;
  // Unsigned, so the shift brings in zeros; -1 still gives sixteen ones.
  std::uint32_t v = static_cast<std::uint32_t>(value);
  while (counter < 16) {
    bits.push_back((v & 1u) ? '1' : '0');
    v >>= 1;
    ++counter;
  }
  std::reverse(bits.begin(), bits.end());
  value = 0;
}

std::string BitsOfByte(std::uint8_t value) {
  std::string bits;
  std::uint8_t counter = 0;
  ByteToBitString(value, bits, counter);
  return bits;
}

std::string BitsOfWord(std::int32_t value) {
  std::string bits;
  std::uint8_t counter = 0;
  WordToBitString(value, bits, counter);
  return bits;
}

std::uint32_t BitStringValue(const std::string& bits) {
  std::uint32_t value = 0;
  // A character other than 1 counts as 0; "101" builds 1, 2, 5.
  for (char c : bits) value = (value << 1) | (c == '1' ? 1u : 0u);
  return value;
}

}  // namespace ombrivale
