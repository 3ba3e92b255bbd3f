/*
 * Tests the path from a dialogue number to display text: a table in the image gives the position
 * of the text, its bytes are decoded up to an end byte, long lines are broken, and lines and
 * choice markers are counted. The first tests take single steps on plain values, without an image.
 * The ReadDialogueTextTest cases run the whole path over a synthetic image, through either of two
 * pointer tables, and cover texts that are too long or run into the end of the image.
 */
#include "events/listing/dialogue_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing_fixture.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;
using testing::Visible;

// One byte can give several characters, as 0x8F gives "an", or none, as 0x74 does. Codes without a
// text come out as their hex value in parentheses, 0x60 as "(60)".
TEST(DecodeDialogueTextByte, GivesEachByteItsText) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {0x00, ""},     {0x01, "\r\n"}, {0x02, "ORVEN"}, {0x0F, "FENDO"}, {0x0A, "VYRE"}, {0x10, "(10)"}, {0x13, "\r\n"},
      {0x14, "(14)"}, {0x15, "> "},   {0x16, "(16)"},  {0x1A, "(1A)"},  {0x1F, "(1F)"}, {0x20, "A"},    {0x39, "Z"},
      {0x3A, "a"},    {0x53, "z"},    {0x54, "0"},     {0x5D, "9"},     {0x5E, "!"},    {0x5F, "?"},    {0x60, "(60)"},
      {0x62, "\""},   {0x63, "'"},    {0x67, "..."},   {0x6F, "(6F)"},  {0x70, "@"},    {0x71, "(71)"}, {0x72, "="},
      {0x73, "\""},   {0x74, ""},     {0x7E, ""},      {0x7F, " "},     {0x80, "e "},   {0x8F, "an"},   {0x9D, "Th"},
      {0xA9, "I "},   {0xB4, "'s"},   {0xD5, "I'"},    {0xE2, "n'"},    {0xE6, "! "},   {0xFB, ". "},   {0xFF, "e..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeDialogueTextByte(static_cast<std::uint8_t>(c.code)), c.text) << std::hex << c.code;
}

// Text bytes of a plain text: letters, spaces as 0x7F, CR LF as 0x01, "?",
// and "." for anything else; then the end byte.
std::vector<std::uint8_t> Encode(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ')
      bytes.push_back(0x7F);
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      bytes.push_back(0x01);
      ++i;
    } else if (c >= 'A' && c <= 'Z')
      bytes.push_back(static_cast<std::uint8_t>(0x20 + (c - 'A')));
    else if (c >= 'a' && c <= 'z')
      bytes.push_back(static_cast<std::uint8_t>(0x3A + (c - 'a')));
    else if (c == '?')
      bytes.push_back(0x5F);
    else
      bytes.push_back(0x65);  // anything else as "."
  }
  bytes.push_back(0x00);
  return bytes;
}

// The wrap looks at 33 characters at a time. The last space found there turns into a CR, so the
// length stays the same; a run with no space gets a CR inserted after 32 characters, so forty z
// become 32, a CR and 8. The line count is the number of breaks plus 2, with CR LF counted as one
// break, so even an empty text has 2 lines.
TEST(WrapDialogueText, BreaksLongLinesAtTheirLastSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::string wrapped;
    int lines;
  };
  const std::string x33(33, 'x');
  const Case cases[] = {
      {"empty", "", "", 2},
      {"short", "Hi", "Hi", 2},
      {"33 characters are not wrapped", x33, x33, 2},
      {"33 characters with line breaks count them", "ab\r\ncd\r\nef", "ab\r\ncd\r\nef", 4},
      {"34 characters break at their space", std::string(19, 'a') + " " + std::string(14, 'b'),
       std::string(19, 'a') + "\r" + std::string(14, 'b'), 3},
      // Spaces at 4, 10, 16, 20, 26, 31, 35 and 40 of 43 characters.
      {"the example of 43 characters", "aaa bbbbb ccccc ddd eeeee ffff ggg hhhh iii",
       "aaa bbbbb ccccc ddd eeeee ffff\rggg hhhh iii", 3},
      {"a line break within the window ends the line there",
       "abc\r\n" + std::string(20, 'd') + " " + std::string(20, 'e'),
       "abc\r\n" + std::string(20, 'd') + "\r" + std::string(20, 'e'), 4},
      {"a run without a space is broken before its 33rd character", std::string(40, 'z'),
       std::string(32, 'z') + "\r" + std::string(8, 'z'), 3},
      {"a line break as the window's last character ends the line there",
       std::string(32, 'a') + "\r\n" + std::string(10, 'b'), std::string(32, 'a') + "\r\n" + std::string(10, 'b'), 3},
      {"a space right after a line break is a place to break", "abc\r\n " + std::string(40, 'd'),
       "abc\r\n\r" + std::string(32, 'd') + "\r" + std::string(8, 'd'), 5},
      {"a space as the window's first character is a place to break",
       std::string(32, 'a') + "  " + std::string(40, 'b'),
       std::string(32, 'a') + "\r\r" + std::string(32, 'b') + "\r" + std::string(8, 'b'), 5},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::uint8_t lines = 0;
    WrapDialogueText(text, lines);
    EXPECT_EQ(Visible(text), Visible(c.wrapped)) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(WrapDialogueText, NoWrappedLineHoldsMoreThan32Characters) {
  std::string text;
  // Forty words of 1 to 11 letters shift the place of the last space in each window; the 70
  // letters after them have no space to break at.
  for (int i = 0; i < 40; ++i) text += std::string(static_cast<std::size_t>(1 + (i * 7) % 11), 'w') + " ";
  text += std::string(70, 'q');
  const std::size_t before = text.size();
  std::uint8_t lines = 0;
  WrapDialogueText(text, lines);
  int breaks = 0;
  std::size_t lineStart = 0;
  // Runs one step past the last character so that the final line, which has no CR after it, is
  // measured too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r') {
      EXPECT_LE(i - lineStart, 32u) << Visible(text.substr(lineStart, i - lineStart));
      lineStart = i + 1;
      if (i < text.size()) ++breaks;
    }
  }
  EXPECT_EQ(lines, breaks + 2);
  // Breaks that replace a space leave the size alone. The 70 letters split into 32, 32 and 6,
  // which takes two inserted breaks.
  EXPECT_EQ(text.size(), before + 2) << "only the run without spaces gains breaks";
}

// A marker is ">" followed by a space, so ">> >x" holds only one.
TEST(CountChoiceMarkers, CountsEveryMarker) {
  EXPECT_EQ(CountChoiceMarkers(""), 0);
  EXPECT_EQ(CountChoiceMarkers("> Yes"), 1);
  EXPECT_EQ(CountChoiceMarkers("Go?\r\n> Yes\r\n> No"), 2);
  EXPECT_EQ(CountChoiceMarkers(">> >x"), 1);
}

// At most one bit comes off: 0xC005 loses 0x8000 and keeps 0x4000, giving 0x4005. With neither bit
// set, 0x0F9F (3999) is the last index taken, and 0x0FA0 gives back the previous dialogue, 77
// here. That limit is not applied after a bit was removed, as 0x7FFF gives 0x3FFF.
TEST(DialogueIndexOfWord, RemovesTheWaitBitsOrKeepsThePreviousDialogue) {
  struct Case {
    std::int32_t word;
    std::int32_t index;
  };
  const Case cases[] = {{0x0005, 5},  {0x4005, 5},  {0x8005, 5},      {0xC005, 0x4005}, {0x0F9F, 3999},
                        {0x0FA0, 77}, {0x3FFF, 77}, {0x7FFF, 0x3FFF}, {0x0000, 0}};
  for (const Case& c : cases) EXPECT_EQ(DialogueIndexOfWord(c.word, 77), c.index) << std::hex << c.word;
}

class ReadDialogueTextTest : public ::testing::Test {
 protected:
  ReadDialogueTextTest() : synthetic(0x100000) {}
  // Opens the image anew from the current synthetic bytes on each call, so a test can put more
  // data between two reads.
  ImageFile& Image() {
    image.OpenInMemory(synthetic.bytes());
    return image;
  }
  SyntheticImage synthetic;
  ImageFile image;
};

TEST_F(ReadDialogueTextTest, ReadsThroughTheStandardTable) {
  // Entry 7 is the 2-byte word at 0xCE810; its value 0x0123 is an offset from 0xD0200.
  synthetic.PutWord(0xCE802 + 2 * 7, 0x0123);
  // 0x27 is "H" and 0x42 is "i"; the 0x20 after the end byte would add an "A" if reading went on.
  synthetic.Put(0xD0200 + 0x0123, {0x27, 0x42, 0x00, 0x20});
  const DialogueText hi = ReadDialogueText(Image(), 7, false);
  EXPECT_EQ(hi.text, "Hi");
  EXPECT_EQ(hi.lines, 2);
  EXPECT_EQ(hi.choiceCount, 0);

  const DialogueText empty = ReadDialogueText(Image(), 8, false);  // word 0, text byte 0
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.lines, 2);
}

TEST_F(ReadDialogueTextTest, DialoguesFrom1591OnLieInTheSecondTextArea) {
  // Both dialogues get the same offset, so the different texts can come only from the extra
  // 0x10000 of the second area.
  synthetic.PutWord(0xCE802 + 2 * 1590, 0x0040);
  synthetic.PutWord(0xCE802 + 2 * 1591, 0x0040);
  synthetic.Put(0xD0200 + 0x0040, {0x20, 0x00});            // "A"
  synthetic.Put(0xD0200 + 0x10000 + 0x0040, {0x21, 0x00});  // "B"
  EXPECT_EQ(ReadDialogueText(Image(), 1590, false).text, "A");
  EXPECT_EQ(ReadDialogueText(Image(), 1591, false).text, "B");
  EXPECT_EQ(DialogueTextPosition(Image(), 1591, false), 0xD0200 + 0x10000 + 0x40);
}

TEST_F(ReadDialogueTextTest, ReadsThroughTheRelocatedTableWhenPatched) {
  // A relocated entry has 3 bytes, low byte first, here 0xCD1234. Taking off 0xC00000 and adding
  // 0x200 gives image position 0xD1434, with no extra 0x10000 even for dialogue 1591.
  synthetic.Put(0x300200 + 3 * 1591, {0x34, 0x12, 0xCD});
  synthetic.Put(0xD1434, {0x15, 0x2C, 0x00});  // "> M"
  synthetic.PutWord(0xCE802 + 2 * 1591, 0x1234);
  synthetic.Put(0xD0200 + 0x10000 + 0x1234, {0x20, 0x00});
  const DialogueText patched = ReadDialogueText(Image(), 1591, true);
  EXPECT_EQ(patched.text, "> M");
  EXPECT_EQ(patched.choiceCount, 1);
  EXPECT_EQ(ReadDialogueText(Image(), 1591, false).text, "A") << "the standard table for the same dialogue";
}

TEST_F(ReadDialogueTextTest, WrapsAndCountsTheChoicesOfTheDecodedText) {
  std::vector<std::uint8_t> bytes = Encode("Will you come along with us to the castle?\r\n");
  // Drops the end byte that Encode adds, so that the choices continue the same text.
  bytes.pop_back();
  bytes.insert(bytes.end(), {0x15, 0x38, 0x3E, 0x4C, 0x01, 0x15, 0x2D, 0x48, 0x00});  // "> Yes" / "> No"
  synthetic.PutWord(0xCE802, 0x0000);
  synthetic.Put(0xD0200, bytes);
  const DialogueText dialogue = ReadDialogueText(Image(), 0, false);
  // The first 33 characters end inside "the", so the space before it becomes the CR. That CR and
  // two CR LF make 3 breaks, hence 5 lines.
  EXPECT_EQ(Visible(dialogue.text), Visible("Will you come along with us to\rthe castle?\r\n> Yes\r\n> No"));
  EXPECT_EQ(dialogue.lines, 5);
  EXPECT_EQ(dialogue.choiceCount, 2);
}

// One text is read for at most 4096 bytes, its end byte included; a text
// that runs on is cut there and ends with a mark that says so.
TEST_F(ReadDialogueTextTest, ALongTextIsCutAt4096BytesWithAMark) {
  synthetic.PutWord(0xCE802 + 2 * 3, 0x0100);
  std::vector<std::uint8_t> run(0x20000, 0x20);  // "A" after "A", no end byte
  run[4096] = 0x15;                              // a choice marker past the bound
  synthetic.Put(0xD0200 + 0x100, run);
  const DialogueText cut = ReadDialogueText(Image(), 3, false);
  EXPECT_TRUE(cut.cut);
  // Has to hold before the next check, where a shorter text would make the start of substr wrap
  // around.
  ASSERT_GE(cut.text.size(), std::string(kDialogueCutMark).size());
  EXPECT_EQ(cut.text.substr(cut.text.size() - std::string(kDialogueCutMark).size()), kDialogueCutMark);
  // Letters are counted instead of the size, because wrapping adds CRs among them.
  EXPECT_EQ(std::count(cut.text.begin(), cut.text.end(), 'A'), 4096);
  EXPECT_EQ(cut.choiceCount, 0);

  // 4095 letters and the end byte are the whole text.
  run[4095] = 0x00;
  synthetic.Put(0xD0200 + 0x100, run);
  const DialogueText whole = ReadDialogueText(Image(), 3, false);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(std::count(whole.text.begin(), whole.text.end(), 'A'), 4095);
  EXPECT_EQ(whole.text.find('['), std::string::npos);
}

TEST_F(ReadDialogueTextTest, ATextRunningToTheEndOfTheImageEndsThere) {
  // The text starts 8 bytes before the end of the image, so eight letters are read and then
  // nothing is left.
  SyntheticImage small(0xD0210);
  small.PutWord(0xCE802, 0x0008);
  small.Put(0xD0208, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27});  // no end byte
  ImageFile image;
  image.OpenInMemory(small.bytes());
  EXPECT_EQ(ReadDialogueText(image, 0, false).text, "ABCDEFGH");
  // A relocated entry in a bank below 0xC0, or a closed image, gives nothing.
  small.Put(0x300200, {0x00, 0x00, 0x10});
  image.OpenInMemory(small.bytes());
  EXPECT_EQ(ReadDialogueText(image, 0, true).text, "");
  ImageFile closed;
  EXPECT_EQ(ReadDialogueText(closed, 5, false).text, "");
  // The line count is 2 even with no image open and a negative index.
  EXPECT_EQ(ReadDialogueText(closed, -3, true).lines, 2);
}

}  // namespace
}  // namespace ombrivale
