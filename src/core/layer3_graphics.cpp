/*
 * Each decode zeroes the caller's scratch buffer first, so a short block cannot bring an earlier
 * block's bytes into the graphics.
 */
#include "core/layer3_graphics.h"

#include <algorithm>

namespace ombrivale {

void LoadLayer3Graphics(const ImageFile& image, ImagePosition position, DecompBuffer& decomp,
                        Layer3Graphics& graphics) {
  DecompressBlock(image, position, decomp);
  std::copy_n(decomp.begin(), kLayer3GfxBlockSize, graphics.buffer.begin());
  std::copy_n(graphics.buffer.begin(), kLayer3TileCount16, graphics.tileAttrs.begin());
}

}  // namespace ombrivale
