#pragma once

#include <cstdint>
#include <vector>

#include "core/tile_formats.h"

namespace ombrivale::testing {

// The bytes of a planar tile of `planes` planes holding the given colour
// indexes: plane p of row y in byte 16 (p / 2) + 2y + p mod 2.
inline std::vector<std::uint8_t> PlanarTile(const TileIndexes& indexes, int planes) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(8 * planes), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int i = indexes[static_cast<std::size_t>(8 * y + x)];
      for (int plane = 0; plane < planes; ++plane)
        if ((i >> plane) & 1)
          bytes[static_cast<std::size_t>((plane / 2) * 16 + 2 * y + plane % 2)] |=
              static_cast<std::uint8_t>(1 << (7 - x));
    }
  return bytes;
}

// The 32 bytes of a PlanarTile4bpp.
inline std::vector<std::uint8_t> Planar4bpp(const TileIndexes& indexes) { return PlanarTile(indexes, 4); }

// The 16 bytes of a PlanarTile2bpp.
inline std::vector<std::uint8_t> Planar2bpp(const TileIndexes& indexes) { return PlanarTile(indexes, 2); }

// An asymmetric tile: (0,0) = 1, (1,0) = 2, (0,1) = 3, everything else 0.
inline TileIndexes CornerTile() {
  TileIndexes t{};
  t[0] = 1;
  t[1] = 2;
  t[8] = 3;
  return t;
}

}  // namespace ombrivale::testing
