/*
 * Decodes a compressed block into the caller's buffer and lays the bytes out as cells of a map
 * layer.
 */
#include "mainwindow/view/map_layer_loading.h"

#include <algorithm>

namespace ombrivale {

void CopyDecodedLayer(const DecompBuffer& buffer, int width, int height, MapLayer& layer) {
  if (width <= 0 || height <= 0) return;
  // Multiplied in 64 bits, since the product of two ints can overflow.
  const std::int64_t cells = std::min<std::int64_t>(static_cast<std::int64_t>(width) * height,
                                                    static_cast<std::int64_t>(buffer.size()));
  for (std::int64_t i = 0; i < cells; ++i) {
    const int x = static_cast<int>(i % width);
    const int y = static_cast<int>(i / width);
    // With width 32, byte 70 goes to x = 6, y = 2. A skipped cell still uses up its byte, so later
    // rows stay aligned.
    if (MapLayer::Contains(x, y)) layer.at(x, y) = buffer[static_cast<std::size_t>(i)];
  }
}

std::int32_t LoadLayerData(const ImageFile& image, ImagePosition position, int width, int height,
                           DecompBuffer& buffer, MapLayer& layer) {
  const std::int32_t lengthWord = image.ReadSignedWord(position);
  DecompressBlock(image, position, buffer);
  CopyDecodedLayer(buffer, width, height, layer);
  return lengthWord;
}

}  // namespace ombrivale
