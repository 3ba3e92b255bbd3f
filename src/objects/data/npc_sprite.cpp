/*
 * Finds a sprite's graphics in the image and decodes its first frame into a picture 16 pixels
 * wide. The position travels between the two steps raised by 1, so that 0 can mean that there is
 * nothing to draw.
 */
#include "objects/data/npc_sprite.h"

#include "core/pointer24.h"
#include "core/wide_position.h"

namespace ombrivale {

namespace {
constexpr int kTileBytes = 32;
}

SpriteFrame SpriteFrameOf(std::int32_t sprite) {
  if (sprite < kFirstSmallSprite) return {0, 5, 24, kSpriteWidth * kSpritePreviewScale, 24 * kSpritePreviewScale};
  // Small frames start at tile 1, not 0: tiles 1-4 make two rows of two.
  return {1, 4, 16, kSpriteWidth * kSpritePreviewScale, 16 * kSpritePreviewScale};
}

void LoadSpritePalettes(const ImageFile& image, SpriteColours& colours) {
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = Bgr555ToPixel(image.ReadWord(kSpritePaletteTable + 2 * static_cast<ImagePosition>(i)));
}

ImagePosition ComputeNpcSpritePos(const ImageFile& image, std::uint8_t sprite) {
  // Sprite 3 has its bank at 0xD442 and its low and middle bytes at 0xD2F8 and 0xD2F9.
  const std::uint8_t bank = image.ReadByte(kSpriteBankTable + 2 * sprite);
  const std::uint8_t low = image.ReadByte(kSpritePointerTable + 2 * sprite);
  const std::uint8_t middle = image.ReadByte(kSpritePointerTable + 2 * sprite + 1);
  return HiRomToImagePosition(low, middle, bank);
}

std::string SpritePositionText(ImagePosition position) {
  return std::to_string(static_cast<std::int64_t>(position) + 1);
}

bool DecodeNpcSpriteFrame(const ImageFile& image, std::int64_t handedOverPosition, std::int32_t sprite,
                          std::int32_t palette, const SpriteColours& colours, SpritePixels& pixels) {
  if (handedOverPosition == 0) return false;
  const SpriteFrame frame = SpriteFrameOf(sprite);
  // The mask also brings negative numbers into 0-7, so the base is at most 112 and the highest
  // colour used is 127.
  const std::size_t paletteBase = 16 * static_cast<std::size_t>(palette & 7);
  const std::int64_t graphics = handedOverPosition - 1;
  // k counts places in the frame, not tiles: in a small frame tile 1 has k = 0 and goes top left,
  // tile 4 has k = 3 and goes to (8, 8).
  for (int tile = frame.firstTile, k = 0; tile <= frame.lastTile; ++tile, ++k) {
    std::array<std::uint8_t, kTileBytes> bytes{};
    const std::int64_t first = graphics + static_cast<std::int64_t>(kTileBytes) * tile;
    for (int b = 0; b < kTileBytes; ++b) bytes[static_cast<std::size_t>(b)] = ReadByteWide(image, first + b);
    const TileIndexes indexes = DecodePlanarTile4bpp(bytes);
    const int left = 8 * (k % 2);
    const int top = 8 * (k / 2);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t v = indexes[static_cast<std::size_t>(8 * y + x)];
        pixels[static_cast<std::size_t>((top + y) * kSpriteWidth + left + x)] = v == 0 ? 0 : colours[paletteBase + v];
      }
  }
  return true;
}

}  // namespace ombrivale
