#pragma once

#include <cstdint>

#include "core/image_file.h"
#include "core/lzss.h"
#include "core/map_layer.h"

namespace ombrivale {

// Copies the first width x height decoded bytes into `layer` row by row:
// decoded byte i goes to cell (i mod width, i div width). Cells outside
// width x height keep what they held. Only cells that the layer array has are
// written and only bytes that the buffer holds are taken, so a size larger
// than the array (a height of 128) or than the buffer copies what exists.
void CopyDecodedLayer(const DecompBuffer& buffer, int width, int height, MapLayer& layer);

// Loads a layer as a map selection does: returns the length word at the start
// of the layer's data at `position` (a signed 16-bit value), decodes the block
// into `buffer` and copies width x height cells into `layer`.
std::int32_t LoadLayerData(const ImageFile& image, ImagePosition position, int width, int height,
                           DecompBuffer& buffer, MapLayer& layer);

}  // namespace ombrivale
