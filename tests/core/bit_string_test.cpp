/*
 * Checks the conversion of bytes and words to strings of 0 and 1, and back. The converters use the
 * caller's value and counter as work variables, leaving 0 and the number of bits in them.
 */
#include "core/bit_string.h"

#include <gtest/gtest.h>

namespace ombrivale {
namespace {

TEST(ByteToBitString, MostSignificantBitFirstAndWorkVariablesLeftAsCallersExpect) {
  std::uint8_t value = 5;
  std::uint8_t counter = 77;
  std::string bits = "junk";
  ByteToBitString(value, bits, counter);
  EXPECT_EQ(bits, "00000101");
  EXPECT_EQ(value, 0);
  EXPECT_EQ(counter, 8);
  EXPECT_EQ(BitsOfByte(255), "11111111");
  EXPECT_EQ(BitsOfByte(0x80), "10000000");
}

TEST(WordToBitString, LowSixteenBitsOfAnyValue) {
  // Bit 16 is dropped, leaving 0x2345, which is 0010 0011 0100 0101.
  std::int32_t value = 0x12345;
  std::uint8_t counter = 0;
  std::string bits;
  WordToBitString(value, bits, counter);
  EXPECT_EQ(bits, "0010001101000101");
  EXPECT_EQ(value, 0);
  EXPECT_EQ(counter, 16);
  EXPECT_EQ(BitsOfWord(-1), "1111111111111111");
  EXPECT_EQ(BitsOfWord(-2), "1111111111111110");
}

TEST(BitStringValue, RebuildsTheValue) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(BitStringValue(BitsOfByte(static_cast<std::uint8_t>(v))), static_cast<unsigned>(v));
  // Fewer than eight digits are accepted too.
  EXPECT_EQ(BitStringValue("1111"), 15u);
}

}  // namespace
}  // namespace ombrivale
