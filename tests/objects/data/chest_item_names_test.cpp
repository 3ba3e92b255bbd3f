/*
 * Checks how item names are read from an image, going from one byte to one name to the whole list
 * of entries. The two tests that need an image write bytes with SyntheticImage and open an
 * ImageFile on them before reading a name. A name is a fixed field of thirteen bytes, and a byte
 * without a character adds nothing, so a decoded name can be shorter than its field.
 */
#include "objects/data/chest_item_names.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;

TEST(ChestItemNames, MenuTextCodeMapsEveryByte) {
  // Every byte that has a character, with that character; all others none.
  std::string expected[256];
  // The letters form two adjoining runs of 26: 'Z' is 128 + 25 = 153, and 'a' follows at 154.
  for (int i = 0; i < 26; ++i) {
    expected[128 + i] = std::string(1, static_cast<char>('A' + i));
    expected[154 + i] = std::string(1, static_cast<char>('a' + i));
  }
  for (int i = 0; i < 10; ++i) expected[180 + i] = std::string(1, static_cast<char>('0' + i));
  expected[190] = "!";
  expected[191] = "?";
  expected[193] = ":";
  expected[194] = "\"";
  expected[195] = "'";
  expected[196] = "-";
  expected[197] = ".";
  expected[198] = ",";
  expected[199] = "_";
  expected[211] = "\"";
  expected[255] = " ";
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(DecodeMenuTextByte(static_cast<std::uint8_t>(byte)), expected[byte]) << byte;
  EXPECT_EQ(DecodeMenuTextByte(153), "Z");
  EXPECT_EQ(DecodeMenuTextByte(179), "z");
  EXPECT_EQ(DecodeMenuTextByte(189), "9");
}

TEST(ChestItemNames, NamesDecodeAllThirteenBytes) {
  SyntheticImage synthetic;
  synthetic.Put(kItemNameTable + 13 * 0, {135, 158, 165, 165, 168, 255, 255, 255, 255, 255, 255, 255, 255});
  synthetic.Put(kItemNameTable + 13 * 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // Bytes 192, 200, 210, 0, 127, 254 and 212 have no character and drop out, while 194 and 211
  // both give a double quote, so thirteen bytes leave six characters.
  synthetic.Put(kItemNameTable + 13 * 2, {128, 192, 200, 210, 194, 211, 0, 127, 254, 212, 129, 130, 131});
  synthetic.Put(kItemNameTable + 13 * 3, {180});  // item 3 begins where item 2's thirteen bytes end
  ImageFile image;
  image.OpenInMemory(synthetic.bytes());
  EXPECT_EQ(ItemName(image, 0), "Hello        ");
  EXPECT_EQ(ItemName(image, 1), std::string(13, ' '));
  EXPECT_EQ(ItemName(image, 2), "A\"\"BCD");
  EXPECT_EQ(ItemName(image, 3), "0");
}

TEST(ChestItemNames, EntriesAreTheHexNumberASpaceAndTheName) {
  SyntheticImage synthetic;
  synthetic.Put(kItemNameTable + 13 * 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  synthetic.Put(kItemNameTable + 13 * 10, {146, 176, 168, 171, 157});
  synthetic.Put(kItemNameTable + 13 * 31, {140, 168, 165, 157});
  synthetic.Put(kItemNameTable + 13 * 255, {149, 178, 168, 161});
  ImageFile image;
  image.OpenInMemory(synthetic.bytes());
  const std::vector<std::string> entries = ChestItemListEntries(image);
  ASSERT_EQ(entries.size(), 256u);
  EXPECT_EQ(entries[0], "0 " + std::string(13, ' '));
  EXPECT_EQ(entries[10], "A Sword");
  EXPECT_EQ(entries[31], "1F Mold");
  EXPECT_EQ(entries[255], "FF Vyoh");
  // Without name text, the number and its space remain.
  EXPECT_EQ(entries[1], "1 ");
}

}  // namespace
}  // namespace ombrivale
