#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/image_file.h"
#include "core/tile_formats.h"

namespace ombrivale {

// Per sprite s: the low and middle byte of its graphics' cartridge address at
// kSpritePointerTable + 2s, the bank at kSpriteBankTable + 2s.
constexpr ImagePosition kSpritePointerTable = 0x00D2F2;
constexpr ImagePosition kSpriteBankTable = 0x00D43C;
// 16 palettes of 16 colours, colour c of palette p at word 16p + c.
constexpr ImagePosition kSpritePaletteTable = 0x268200;

// Sprites below this number have a 16x24 first frame, the others 16x16.
constexpr std::int32_t kFirstSmallSprite = 0x57;
// The NPC tab previews only sprites below this number.
constexpr std::int32_t kPreviewSpriteLimit = 0x73;

constexpr int kSpriteWidth = 16;
constexpr int kSpriteMaxHeight = 24;
// The preview shows each sprite pixel as 6 x 6 screen pixels.
constexpr int kSpritePreviewScale = 6;

// The sprite colours as pixels 0x00RRGGBB, entry 16p + c.
using SpriteColours = std::array<Pixel, 256>;
// A frame's pixels, rows top-down, 16 to a row; a 16x16 frame uses the first
// 16 rows. The caller keeps it between previews.
using SpritePixels = std::array<Pixel, kSpriteWidth * kSpriteMaxHeight>;

// The first frame's shape: its 8x8 tiles firstTile to lastTile, placed two to
// a row, and its size in sprite pixels and as shown.
struct SpriteFrame {
  int firstTile;
  int lastTile;
  int height;
  int shownWidth;
  int shownHeight;
};
SpriteFrame SpriteFrameOf(std::int32_t sprite);

// Reads the 256 sprite colours.
void LoadSpritePalettes(const ImageFile& image, SpriteColours& colours);

// Image position of sprite `sprite`'s graphics. The main window hands it to
// the preview as the decimal text of position + 1 (SpritePositionText).
ImagePosition ComputeNpcSpritePos(const ImageFile& image, std::uint8_t sprite);
std::string SpritePositionText(ImagePosition position);

// Decodes the first frame of `sprite` (the number typed in the sprite field)
// in palette `palette` And 7 into `pixels`; colour 0 of every palette gives
// the pixel 0 (black). `handedOverPosition` is the handed-over value, the
// graphics' image position + 1: at 0 nothing is decoded and false comes
// back (nothing is to be drawn). A 16x16 frame leaves rows 16-23 as they were.
bool DecodeNpcSpriteFrame(const ImageFile& image, std::int64_t handedOverPosition, std::int32_t sprite,
                          std::int32_t palette, const SpriteColours& colours, SpritePixels& pixels);

}  // namespace ombrivale
