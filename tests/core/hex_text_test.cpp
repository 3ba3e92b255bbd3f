/*
 * Checks the conversion between numbers and hex or decimal text. The hex parser cleans the
 * caller's string in place, reports problems through message boxes and still returns a value,
 * while the decimal parser shows nothing and answers true or false. Recorded message boxes let the
 * tests count warnings and read their wording.
 */
#include "core/hex_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::RecordingMessageBoxes;

// One text with the value it must give and the form the parser must leave it in.
struct HexCase {
  std::string text;
  std::int32_t value;
  std::string cleaned;
};

// Test names show the text with anything but letters and digits as "_".
void PrintTo(const HexCase& c, std::ostream* os) {
  // The cast is needed because isalnum is undefined for negative char values.
  for (char ch : c.text) *os << (std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
}

class ParseHexStringValues : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexStringValues, ReturnsTheValueAndLeavesTheCleanedText) {
  RecordingMessageBoxes boxes;
  // The parser rewrites its argument, so it gets a copy of the constant parameter.
  std::string text = GetParam().text;
  const HexParse parsed = ParseHexString(text, boxes);
  EXPECT_EQ(parsed.value, GetParam().value);
  EXPECT_FALSE(parsed.messageShown);
  EXPECT_EQ(text, GetParam().cleaned);
  EXPECT_TRUE(boxes.shown.empty());
}

// Blanks and CR LF pairs are removed and letters raised, but leading zeros stay in the cleaned
// text. Eight digits fill all 32 bits, so FFFFFFFF comes back as -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHexStringValues,
    ::testing::Values(HexCase{" 1a ", 26, "1A"}, HexCase{"12\r\n34", 0x1234, "1234"}, HexCase{"00FF", 255, "00FF"},
                      HexCase{"7FFFFFFF", 2147483647, "7FFFFFFF"}, HexCase{"FFFFFFFF", -1, "FFFFFFFF"},
                      HexCase{"0000000000ff", 255, "0000000000FF"}, HexCase{"19d3b0", 0x19D3B0, "19D3B0"},
                      // Beyond 32 bits only the low 32 bits are kept.
                      HexCase{"123456789", 0x23456789, "123456789"}));

TEST(ParseHexString, EmptyOrBlankTextShowsInvalidHexOnce) {
  for (const std::string input : {"", "   "}) {
    RecordingMessageBoxes boxes;
    std::string text = input;
    const HexParse parsed = ParseHexString(text, boxes);
    EXPECT_EQ(parsed.value, 0);
    EXPECT_TRUE(parsed.messageShown);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "invalid hex");
    EXPECT_EQ(boxes.shown[0].title, "I Pity The Fool");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  }
}

TEST(ParseHexString, EachBadCharacterShowsOneWarningQuotingTheCleanedText) {
  RecordingMessageBoxes boxes;
  std::string text = "1g2";
  const HexParse parsed = ParseHexString(text, boxes);
  EXPECT_TRUE(parsed.messageShown);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "The number 1G2 you've entered is not valid hex");
  EXPECT_EQ(boxes.shown[0].title, "Warning");
  // The bad digit still takes up a place: 1, 0, 2 gives 0x102, not 0x12.
  EXPECT_EQ(parsed.value, 0x102);  // the bad digit counts as 0

  boxes.Clear();
  std::string two = "X:Y";
  ParseHexString(two, boxes);
  // X, the colon and Y are each bad, so there is one box for each of them.
  EXPECT_EQ(boxes.shown.size(), 3u);
}

TEST(ParseHexString, ALoneCarriageReturnIsABadCharacter) {
  RecordingMessageBoxes boxes;
  std::string text = "12\r";
  const HexParse parsed = ParseHexString(text, boxes);
  EXPECT_TRUE(parsed.messageShown);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Warning");
  // Without a line feed after it the carriage return stays as a digit of value 0, which shifts
  // 0x12 to 0x120.
  EXPECT_EQ(parsed.value, 0x120);
}

TEST(ParseHexString, VeryLongTextsAreDefined) {
  RecordingMessageBoxes boxes;
  std::string text(1000, 'F');
  // Just the low 32 bits survive, here all ones, so the signed value is -1.
  EXPECT_EQ(ParseHexString(text, boxes).value, -1);
  std::string zeros(300, '0');
  zeros += "A";
  EXPECT_EQ(ParseHexString(zeros, boxes).value, 10);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(ParseHexCopy, LeavesTheCallersTextAlone) {
  RecordingMessageBoxes boxes;
  const std::string text = "19d3b0";
  EXPECT_EQ(ParseHexCopy(text, boxes).value, 0x19D3B0);
  EXPECT_EQ(text, "19d3b0");
}

TEST(HexText, UpperCaseWithoutLeadingZeros) {
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(10), "A");
  EXPECT_EQ(HexText(0x19D3B0), "19D3B0");
  // Negative numbers are written as their 32-bit two's complement, so they take eight digits.
  EXPECT_EQ(HexText(-1), "FFFFFFFF");
  EXPECT_EQ(HexText(-0x10), "FFFFFFF0");
}

TEST(ParseDecimal, AcceptsWholeNumbersOnly) {
  std::int32_t v = 99;
  EXPECT_TRUE(ParseDecimal("128", v));
  EXPECT_EQ(v, 128);
  EXPECT_TRUE(ParseDecimal(" -5 ", v));
  EXPECT_EQ(v, -5);
  // The last text is a whole number but does not fit 32 bits.
  for (const char* bad : {"", " ", "1.5", "12a", "0x10", "-", "99999999999"}) {
    // Set again for each text, to show that a failed parse leaves the caller's variable as it was.
    v = 7;
    EXPECT_FALSE(ParseDecimal(bad, v)) << bad;
    EXPECT_EQ(v, 7);
  }
}

}  // namespace
}  // namespace ombrivale
