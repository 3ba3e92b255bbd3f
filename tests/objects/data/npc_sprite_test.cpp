/*
 * Checks the path from image tables to NPC sprite pixels: palette words become colours, the bank
 * and pointer tables give the position of the graphics, the sprite number picks the frame shape,
 * and the decoder combines them. The early tests take these steps one at a time. The
 * NpcSpriteFrame tests share a fixture with numbered solid tiles and numbered colours, so that a
 * pixel shows which tile and palette it came from.
 */
#include "objects/data/npc_sprite.h"

#include <gtest/gtest.h>

#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::SyntheticImage;

// An 8x8 tile of one colour index in the four-plane format.
std::array<std::uint8_t, 32> SolidTile(int colour) {
  // Planes 0 and 1 alternate in the first 16 bytes, planes 2 and 3 in the last 16. Colour 5
  // (binary 0101) therefore sets the bytes at 2 * y and 16 + 2 * y.
  std::array<std::uint8_t, 32> bytes{};
  for (int y = 0; y < 8; ++y) {
    bytes[2 * y] = (colour & 1) ? 0xFF : 0x00;
    bytes[2 * y + 1] = (colour & 2) ? 0xFF : 0x00;
    bytes[16 + 2 * y] = (colour & 4) ? 0xFF : 0x00;
    bytes[17 + 2 * y] = (colour & 8) ? 0xFF : 0x00;
  }
  return bytes;
}

// Colours where entry i is the pixel 0x010000 * i, so a pixel names its entry.
SpriteColours NumberedColours() {
  SpriteColours colours{};
  // The added 0x100 keeps entry 0 from being black, so a pixel of 0 can't be mistaken for a colour
  // taken from this table.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0x010000u * static_cast<Pixel>(i) + 0x100u;
  return colours;
}

Pixel At(const SpritePixels& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y * kSpriteWidth + x)]; }

TEST(NpcSprite, PaletteWordsBecomePixels) {
  SyntheticImage synthetic;
  synthetic.PutWord(kSpritePaletteTable + 2 * 0, 0x7FFF);
  synthetic.PutWord(kSpritePaletteTable + 2 * 1, 0x001F);
  synthetic.PutWord(kSpritePaletteTable + 2 * 2, 0x7C00);
  synthetic.PutWord(kSpritePaletteTable + 2 * 3, 0x83E0);  // bit 15 ignored
  synthetic.PutWord(kSpritePaletteTable + 2 * 255, 0x0001);
  ImageFile image;
  image.OpenInMemory(synthetic.bytes());
  SpriteColours colours;
  // A filler that no expected colour equals: entry 4, whose word isn't written above, must still
  // be overwritten with 0.
  colours.fill(0xDEAD);
  LoadSpritePalettes(image, colours);
  EXPECT_EQ(colours[0], 0xF8F8F8u);
  // The low five bits are red and each component is multiplied by 8, so 31 becomes 248, or 0xF8.
  EXPECT_EQ(colours[1], 0xF80000u);
  EXPECT_EQ(colours[2], 0x0000F8u);
  EXPECT_EQ(colours[3], 0x00F800u);
  EXPECT_EQ(colours[4], 0u);
  EXPECT_EQ(colours[255], 0x080000u);
}

TEST(NpcSprite, PositionComesFromThePointerAndBankTables) {
  SyntheticImage synthetic;
  synthetic.Put(kSpriteBankTable + 2 * 0, {0xC0, 0x77});
  synthetic.Put(kSpriteBankTable + 2 * 5, {0xC3, 0x99});  // only the first byte is the bank
  // The pointer is stored low byte first, giving 0x1234. Bank 0xC3 counts from 0xC0, so the
  // position is 0x030000 + 0x1234 + 0x200 = 0x031434.
  synthetic.Put(kSpritePointerTable + 2 * 5, {0x34, 0x12});
  synthetic.Put(kSpriteBankTable + 2 * 255, {0xFF, 0x00});
  synthetic.Put(kSpritePointerTable + 2 * 255, {0xFF, 0xFF});
  ImageFile image;
  image.OpenInMemory(synthetic.bytes());
  EXPECT_EQ(ComputeNpcSpritePos(image, 0), 0x200);
  // The text is one higher than the position, 513 for 512.
  EXPECT_EQ(SpritePositionText(ComputeNpcSpritePos(image, 0)), "513");
  EXPECT_EQ(ComputeNpcSpritePos(image, 5), 0x031434);
  EXPECT_EQ(ComputeNpcSpritePos(image, 255), 0x3F0000 + 0xFFFF + 0x200);
  // A bank below 0xC0 lies before the image.
  EXPECT_EQ(ComputeNpcSpritePos(image, 1), -0xC00000 + 0x200);
}

TEST(NpcSprite, SpriteNumberChoosesTheFrameShape) {
  // 0x56 is the last number with the large shape. Both tile bounds are inclusive: tiles 0 to 5,
  // two to a row, make three rows of 8 pixels, and the shown size is six times the frame size.
  const SpriteFrame large = SpriteFrameOf(0x56);
  EXPECT_EQ(large.firstTile, 0);
  EXPECT_EQ(large.lastTile, 5);
  EXPECT_EQ(large.height, 24);
  EXPECT_EQ(large.shownWidth, 96);
  EXPECT_EQ(large.shownHeight, 144);
  const SpriteFrame small = SpriteFrameOf(0x57);
  EXPECT_EQ(small.firstTile, 1);
  EXPECT_EQ(small.lastTile, 4);
  EXPECT_EQ(small.height, 16);
  EXPECT_EQ(small.shownWidth, 96);
  EXPECT_EQ(small.shownHeight, 96);
  EXPECT_EQ(SpriteFrameOf(0xFF).height, 16);
}

class NpcSpriteFrame : public ::testing::Test {
 protected:
  static constexpr ImagePosition kGraphics = 0x150000;

  void SetUp() override {
    // Tile t is solid in colour index t + 1; tile 6 would be colour 7.
    for (int t = 0; t < 7; ++t) synthetic_.Put(kGraphics + 32 * t, SolidTile(t + 1));
    image_.OpenInMemory(synthetic_.bytes());
    pixels_.fill(0xABCDEF);
  }

  // The decoder takes the position plus one, which leaves 0 free to mean that there is nothing to
  // decode; hence the default of kGraphics + 1.
  bool Decode(std::int32_t sprite, std::int32_t palette, std::int64_t handedOver = kGraphics + 1) {
    return DecodeNpcSpriteFrame(image_, handedOver, sprite, palette, colours_, pixels_);
  }

  SyntheticImage synthetic_;
  ImageFile image_;
  SpriteColours colours_ = NumberedColours();
  SpritePixels pixels_{};
};

TEST_F(NpcSpriteFrame, LargeFramePlacesTilesZeroToFiveTwoToARow) {
  ASSERT_TRUE(Decode(0x56, 2));
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const int left = 8 * (k % 2), top = 8 * (k / 2);
    // Palette 2 starts at entry 32 and tile k is solid in colour k + 1. Tile 5, at (8, 16), must
    // show entry 38.
    EXPECT_EQ(At(pixels_, left, top), colours_[32 + k + 1]);
    EXPECT_EQ(At(pixels_, left + 7, top + 7), colours_[32 + k + 1]);
  }
}

TEST_F(NpcSpriteFrame, SmallFrameTakesTilesOneToFourAndLeavesTheLastRows) {
  // The large frame comes first to fill rows 16 to 23, which the 16-row small frame must then
  // leave as they were.
  ASSERT_TRUE(Decode(0x56, 0));
  const Pixel previousRow20 = At(pixels_, 3, 20);
  ASSERT_TRUE(Decode(0x57, 0));
  EXPECT_EQ(At(pixels_, 0, 0), colours_[2]);   // tile 1
  EXPECT_EQ(At(pixels_, 8, 0), colours_[3]);   // tile 2
  EXPECT_EQ(At(pixels_, 0, 8), colours_[4]);   // tile 3
  EXPECT_EQ(At(pixels_, 15, 15), colours_[5]); // tile 4
  for (int y = 16; y < 24; ++y) EXPECT_EQ(At(pixels_, 3, y), previousRow20);
}

TEST_F(NpcSpriteFrame, PaletteKeepsThreeBitsAndColourZeroIsBlack) {
  synthetic_.Put(kGraphics, SolidTile(0));
  image_.OpenInMemory(synthetic_.bytes());
  // Entry 16 must not be black itself, or the check below couldn't tell a forced black from a
  // table lookup.
  ASSERT_NE(colours_[16], 0u);
  // Palette 9 keeps only its low three bits, 9 & 7 = 1, so tile 1 uses entry 16 + 2.
  ASSERT_TRUE(Decode(0x10, 9));
  EXPECT_EQ(At(pixels_, 0, 0), 0u);                 // tile 0, colour 0 of palette 1
  EXPECT_EQ(At(pixels_, 8, 0), colours_[16 + 2]);   // tile 1 in palette 1
  ASSERT_TRUE(Decode(0x10, 7));
  EXPECT_EQ(At(pixels_, 8, 0), colours_[7 * 16 + 2]);
}

TEST_F(NpcSpriteFrame, PixelsFollowTheTileBits) {
  std::array<std::uint8_t, 32> tile{};
  tile[0] = 0x80;   // row 0, x 0: plane 0
  tile[17] = 0x01;  // row 0, x 7: plane 3
  synthetic_.Put(kGraphics, tile);
  image_.OpenInMemory(synthetic_.bytes());
  ASSERT_TRUE(Decode(0, 0));
  EXPECT_EQ(At(pixels_, 0, 0), colours_[1]);
  EXPECT_EQ(At(pixels_, 7, 0), colours_[8]);
  EXPECT_EQ(At(pixels_, 1, 0), 0u);
}

TEST_F(NpcSpriteFrame, HandedOverZeroDecodesNothing) {
  EXPECT_FALSE(Decode(0x10, 0, 0));
  for (Pixel p : pixels_) ASSERT_EQ(p, 0xABCDEFu);
}

TEST_F(NpcSpriteFrame, PositionOutsideTheImageDecodesZeros) {
  // The first value is what bank 0 with pointer 0 gives, plus one. Unlike a handed-over 0, these
  // positions count as decoded: the result is true and the old pixels are replaced by black.
  for (std::int64_t handedOver : {std::int64_t{-0xC00000 + 0x200 + 1}, std::int64_t{0x7FFFFFF0}, std::int64_t{-5}}) {
    SCOPED_TRACE(handedOver);
    pixels_.fill(0xABCDEF);
    ASSERT_TRUE(Decode(0x10, 0, handedOver));
    for (Pixel p : pixels_) ASSERT_EQ(p, 0u);
  }
}

}  // namespace
}  // namespace ombrivale
