/*
 * Reads 512 bytes of palette data and turns each little-endian pair into one pixel.
 */
#include "core/map_palette.h"

#include "core/wide_position.h"

namespace ombrivale {

void LoadMapPalette(const ImageFile& image, std::int32_t paletteNumber, MapPalette& palette) {
  std::array<std::uint8_t, 512> words{};
  // The offset is computed in 64 bits, so it cannot overflow.
  ReadBlockWide(image, std::int64_t{kMapPaletteTable} + std::int64_t{kMapPaletteBytes} * paletteNumber, words);
  for (std::size_t c = 0; c < 256; ++c)
    palette[c] = Bgr555ToPixel(static_cast<std::uint16_t>(words[2 * c] | (words[2 * c + 1] << 8)));
}

}  // namespace ombrivale
