#include <QLineEdit>

#include "objects/forms/object_info_fixture.h"

namespace ombrivale::testing {
namespace {

// An 8x8 four-plane tile of one colour index.
std::array<std::uint8_t, 32> SolidTile(int colour) {
  std::array<std::uint8_t, 32> bytes{};
  for (int y = 0; y < 8; ++y) {
    bytes[static_cast<std::size_t>(2 * y)] = (colour & 1) ? 0xFF : 0x00;
    bytes[static_cast<std::size_t>(2 * y + 1)] = (colour & 2) ? 0xFF : 0x00;
    bytes[static_cast<std::size_t>(16 + 2 * y)] = (colour & 4) ? 0xFF : 0x00;
    bytes[static_cast<std::size_t>(17 + 2 * y)] = (colour & 8) ? 0xFF : 0x00;
  }
  return bytes;
}

// Colour c of palette p: red 16c, green 24p, blue 8, so that colour 0 is not
// black in the table.
Pixel PaletteColour(int palette, int colour) {
  if (colour == 0) return 0;  // shown black whatever the table says
  return static_cast<Pixel>((16 * colour) << 16 | (24 * palette) << 8 | 8);
}

// NPC 0 of map 1 has sprite 0x10 (a 16x24 frame) in palette 1, NPC 1 sprite
// 0x57 (16x16) in palette 0. Sprite 0x20 lies at the position that is handed
// over as 0.
constexpr int kLargeTiles[] = {1, 2, 0, 4, 5, 15};
constexpr int kSmallTiles[] = {3, 6, 7, 8, 9, 10};

class SpritePreview : public ObjectInfoTest {
 protected:
  SpritePreview() {
    for (int p = 0; p < 16; ++p)
      for (int c = 0; c < 16; ++c)
        synthetic.PutWord(kSpritePaletteTable + 2 * (16 * p + c),
                          static_cast<std::uint16_t>(2 * c | (3 * p) << 5 | 1 << 10));
    PutSprite(0x10, {0x00, 0x10, 0xC5}, kLargeTiles);
    PutSprite(0x57, {0x00, 0x00, 0xC6}, kSmallTiles);
    synthetic.Put(kSpritePointerTable + 2 * 0x20, {0xFF, 0xFD});
    synthetic.Put(kSpriteBankTable + 2 * 0x20, {0xBF});
  }
  void PutSprite(int sprite, std::array<std::uint8_t, 3> address, const int (&tiles)[6]) {
    synthetic.Put(kSpritePointerTable + 2 * sprite, {address[0], address[1]});
    synthetic.Put(kSpriteBankTable + 2 * sprite, {address[2]});
    const ImagePosition graphics = (address[2] - 0xC0) * 0x10000 + address[1] * 0x100 + address[0] + 0x200;
    for (int t = 0; t < 6; ++t) {
      const auto tile = SolidTile(tiles[t]);
      synthetic.Put(graphics + 32 * t, std::span<const std::uint8_t>(tile));
    }
  }
  // The preview shows tile k of the frame over 48 x 48 pixels, two tiles to
  // a row; everything right of it and below it is the box's background.
  void ExpectFrame(const std::vector<int>& tileColours, int palette, int height) {
    const SpritePictureBox& box = *form().Picture1;
    EXPECT_EQ(box.height(), height);
    EXPECT_EQ(box.width(), 100);
    int wrong = 0;
    for (int y = 0; y < height && wrong < 5; ++y)
      for (int x = 0; x < box.width() && wrong < 5; ++x) {
        const Pixel expected = x < 96
                                   ? PaletteColour(palette, tileColours[static_cast<std::size_t>(y / 48 * 2 + x / 48)])
                                   : box.BackColour();
        if (box.Canvas().PixelAt(x, y) != expected) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << box.Canvas().PixelAt(x, y) << " instead of "
                        << expected;
          ++wrong;
        }
      }
  }
};

TEST_F(SpritePreview, ALargeSpriteShowsTilesZeroToFiveSixTimesEnlarged) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  EXPECT_EQ(Text28->text(), "16");
  EXPECT_EQ(Text35->text(), QString::number(0x051200 + 1));
  ExpectFrame({1, 2, 0, 4, 5, 15}, 1, 144);
}

TEST_F(SpritePreview, ASmallSpriteShowsTilesOneToFourAtNinetySixPixels) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Request(ObjectKind::Npc, 1);
  EXPECT_EQ(Text35->text(), QString::number(0x060200 + 1));
  ExpectFrame({6, 7, 8, 9}, 0, 96);
  // The box is cleared first: nothing of the taller frame stays below.
  const SpritePictureBox& box = *form().Picture1;
  EXPECT_EQ(box.Canvas().PixelAt(10, 100), box.BackColour());
}

TEST_F(SpritePreview, ThePaletteFieldKeepsThreeBits) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  const std::pair<const char*, int> cases[] = {{"A", 2}, {"9", 1}, {"7", 7}, {"F", 7}};
  for (const auto& [typed, palette] : cases) {
    SCOPED_TRACE(typed);
    f.Text2->setText(QString::fromLatin1(typed));
    ExpectFrame({1, 2, 0, 4, 5, 15}, palette, 144);
  }
}

TEST_F(SpritePreview, SpritesFrom73OnAndAPositionOfZeroLeaveThePreview) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  const std::vector<Pixel> shown = f.Picture1->Canvas().Pixels();

  f.Text7->setText("73");
  EXPECT_EQ(Text28->text(), "16") << "a sprite number of 73 or more hands nothing over";
  EXPECT_EQ(f.Picture1->Canvas().Pixels(), shown);

  // Sprite 0x20's graphics lie at the position handed over as 0: nothing is
  // drawn and the box keeps its picture.
  f.Text7->setText("20");
  EXPECT_EQ(Text28->text(), "32");
  EXPECT_EQ(Text35->text(), "0");
  EXPECT_EQ(f.Picture1->Canvas().Pixels(), shown);

  // A text that is no hex number hands nothing over either.
  f.Text7->setText("1G");
  EXPECT_EQ(Text28->text(), "32");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Warning");
}

TEST_F(SpritePreview, AnNpcLoadedWithSprite73OrMoreGetsNoRedrawFromItsPalette) {
  synthetic.Put(TestRecordPosition(ObjectKind::Npc, kMap1, 1) + 6, {0x80});
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  const std::vector<Pixel> shown = f.Picture1->Canvas().Pixels();

  Request(ObjectKind::Npc, 1);
  EXPECT_EQ(f.Text7->text(), "80");
  EXPECT_EQ(Text28->text(), "128");
  EXPECT_EQ(f.Picture1->Canvas().Pixels(), shown);
  f.Text2->setText("3");
  EXPECT_EQ(Text32->text(), "207") << "the palette still goes into bits 2-4 of byte 2";
  EXPECT_EQ(f.Picture1->Canvas().Pixels(), shown);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SpritePreview, AnUnreadableSpriteFieldStopsTheRedrawOfANewPalette) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  const std::vector<Pixel> shown = f.Picture1->Canvas().Pixels();
  f.Text7->setText("1G");
  boxes.Clear();

  // The preview reads the sprite field again for the frame's shape: its
  // warning shows, and nothing is drawn from the half-read number.
  f.Text2->setText("2");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "The number 1G you've entered is not valid hex");
  EXPECT_EQ(f.Picture1->Canvas().Pixels(), shown);
}

TEST_F(SpritePreview, OtherTabsDrawNoSprite) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::ShortEntrance, 0);  // puts "15" into Text7, "14" into Text2
  EXPECT_EQ(Text28->text(), "");
  EXPECT_EQ(Text35->text(), "");
  EXPECT_TRUE(form().Picture1->isHidden());
}

}  // namespace
}  // namespace ombrivale::testing
