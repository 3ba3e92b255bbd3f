#include "core/animated_tiles.h"

#include "core/wide_position.h"

namespace ombrivale {

namespace {

// Word j (0-3) of entry k, read as a signed 16-bit number.
std::int16_t EntryWord(const ImageFile& image, std::int64_t entryPosition, int j) {
  return static_cast<std::int16_t>(ReadWordWide(image, entryPosition + 2 * j));
}

// Entries 0-63: the four 8x8 tiles of each of the 16 animated tiles, 32 bytes apart.
void FillFirstFrame(const ImageFile& image, std::int32_t animatedTileset, AnimTilePositions& table) {
  for (int k = 0; k < 16; ++k) {
    const std::int32_t e = EntryWord(image, AnimatedTileEntryPosition(image, animatedTileset, k), 0);
    for (int q = 0; q < 4; ++q) table[static_cast<std::size_t>(4 * k + q)] = kAnimatedTileGraphics + e + 32 * q;
  }
}

}  // namespace

std::int64_t AnimatedTileEntryPosition(const ImageFile& image, std::int64_t animatedTileset, int k) {
  const std::int16_t setOffset =
      static_cast<std::int16_t>(ReadWordWide(image, kAnimatedTilesetTable + 2 * animatedTileset));
  return std::int64_t{kAnimatedTileEntries} + setOffset + kAnimatedTileEntrySize * k;
}

void LoadAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, std::int32_t layer3GfxIndex,
                               AnimTilePositions& table, std::int32_t& layer3GfxPos) {
  FillFirstFrame(image, animatedTileset, table);
  layer3GfxPos = kLayer3GfxData +
                 ReadPointer24Wide(image, std::int64_t{kLayer3GfxPointerTable} + 3 * std::int64_t{layer3GfxIndex});
}

void FillAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, AnimTilePositions& table) {
  FillFirstFrame(image, animatedTileset, table);
  for (int j = 1; j <= 3; ++j)
    for (int k = 0; k < 16; ++k) {
      const std::int32_t v = EntryWord(image, AnimatedTileEntryPosition(image, animatedTileset, k), j);
      for (int q = 0; q < 4; ++q) table[static_cast<std::size_t>(64 * j + 4 * k + q)] = kAnimatedTileFrameBase + v;
    }
}

}  // namespace ombrivale
