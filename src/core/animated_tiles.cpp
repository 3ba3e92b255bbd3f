#include "core/animated_tiles.h"

#include "core/wide_position.h"

namespace ombrivale {

namespace {

// Position of entry 0 of an animated tileset: the set's signed offset word,
// read at 0x93D5 + 2a, from 0x9401.
std::int64_t FirstEntryPosition(const ImageFile& image, std::int64_t animatedTileset) {
  const auto setOffset = static_cast<std::int16_t>(ReadWordWide(image, kAnimatedTilesetTable + 2 * animatedTileset));
  return std::int64_t{kAnimatedTileEntries} + setOffset;
}

// Word j (0-3) of entry k, read as a signed 16-bit number.
std::int16_t EntryWord(const ImageFile& image, std::int64_t firstEntry, int k, int j) {
  return static_cast<std::int16_t>(ReadWordWide(image, firstEntry + kAnimatedTileEntrySize * k + 2 * j));
}

// Entries 0-63: the four 8x8 tiles of each of the 16 animated tiles, 32 bytes apart.
void FillFirstFrame(const ImageFile& image, std::int64_t firstEntry, AnimTilePositions& table) {
  for (int k = 0; k < 16; ++k) {
    const std::int32_t e = EntryWord(image, firstEntry, k, 0);
    for (int q = 0; q < 4; ++q) table[static_cast<std::size_t>(4 * k + q)] = kAnimatedTileGraphics + e + 32 * q;
  }
}

}  // namespace

std::int64_t AnimatedTileEntryPosition(const ImageFile& image, std::int64_t animatedTileset, int k) {
  return FirstEntryPosition(image, animatedTileset) + kAnimatedTileEntrySize * k;
}

void LoadAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, std::int32_t layer3GfxIndex,
                               AnimTilePositions& table, std::int32_t& layer3GfxPos) {
  FillFirstFrame(image, FirstEntryPosition(image, animatedTileset), table);
  layer3GfxPos = kLayer3GfxData +
                 ReadPointer24Wide(image, std::int64_t{kLayer3GfxPointerTable} + 3 * std::int64_t{layer3GfxIndex});
}

void FillAnimatedTilePositions(const ImageFile& image, std::int32_t animatedTileset, AnimTilePositions& table) {
  const std::int64_t firstEntry = FirstEntryPosition(image, animatedTileset);
  FillFirstFrame(image, firstEntry, table);
  for (int j = 1; j <= 3; ++j)
    for (int k = 0; k < 16; ++k) {
      const std::int32_t v = EntryWord(image, firstEntry, k, j);
      for (int q = 0; q < 4; ++q) table[static_cast<std::size_t>(64 * j + 4 * k + q)] = kAnimatedTileFrameBase + v;
    }
}

}  // namespace ombrivale
