/*
 * Turns formation data and planar graphics into 8x8 and then 16x16 pixel tables.
 * SplitTileFormations regroups tile and attribute bytes by quadrant; the layer 1 and layer 2
 * decoders share one routine that finds each quadrant's graphics, colours and flips them, and
 * files them by priority. Layer 3 has a single table and stores its tiles in four orientations
 * instead. BuildTile16Tables only rearranges finished 8x8 pixels, so it has to run after the
 * decoders.
 */
#include "core/tile_decoding.h"

#include <span>

#include "core/map_properties.h"
#include "core/wide_position.h"

namespace ombrivale {

namespace {

// Pixel index of (x, y) after the flips.
constexpr int FlippedIndex(int x, int y, bool horizontal, bool vertical) {
  // Flips mirror within 0-7 on each axis, so the same formula maps source to target and back: (2,
  // 1) with a horizontal flip is 8 * 1 + 5 = 13.
  return 8 * (vertical ? 7 - y : y) + (horizontal ? 7 - x : x);
}

void DecodeFormationQuadrants(const ImageFile& image, const TileFormations& formations, const GraphicsSetOffsets& sets,
                              const AnimTilePositions& animTilePos, const MapPalette& palette, Tile8Table& hi,
                              Tile8Table& lo) {
  // Each quadrant is written to one table only, so without this clearing the other would keep the
  // pixels of an earlier decode.
  for (auto& entry : hi) entry.fill(0);
  for (auto& entry : lo) entry.fill(0);
  std::array<std::uint8_t, 32> graphics{};
  for (std::size_t e = 0; e < 1024; ++e) {
    const std::uint8_t a = formations.attrs[e];
    ReadBlockWide(image, TileGraphicsPosition(a, formations.tiles[e], sets, animTilePos), graphics);
    const TileIndexes indexes = DecodePlanarTile4bpp(std::span<const std::uint8_t, 32>(graphics));
    // A palette row is 16 colours: attribute 0x0C selects row 3, so indexes 1-15 read palette
    // entries 49-63.
    const std::size_t base = 16 * static_cast<std::size_t>(AttributePalette(a));
    const bool h = AttributeHorizontalFlip(a), v = AttributeVerticalFlip(a);
    auto& target = AttributePriority(a) ? hi[e] : lo[e];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t i = indexes[static_cast<std::size_t>(8 * y + x)];
        target[static_cast<std::size_t>(FlippedIndex(x, y, h, v))] = i == 0 ? 0 : palette[base + i];
      }
  }
}

void AssembleTile16(const Tile8Table& tiles8, Tile16Table& tiles16) {
  // Pixel (9, 3) comes from quadrant 2 * 0 + 1 = 1, at index 8 * 3 + 1 = 25 of entry 4t + 1.
  for (std::size_t t = 0; t < 256; ++t)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        tiles16[t][static_cast<std::size_t>(16 * y + x)] = tiles8[4 * t + static_cast<std::size_t>(2 * (y / 8) + x / 8)]
                                                                 [static_cast<std::size_t>(8 * (y % 8) + x % 8)];
}

}  // namespace

std::int64_t TileGraphicsPosition(std::uint8_t attribute, std::uint8_t tileByte, const GraphicsSetOffsets& sets,
                                  const AnimTilePositions& animTilePos) {
  const std::int64_t b = tileByte;
  switch (AttributeBank(attribute)) {
    case 0:
      return std::int64_t{kGfxSetData} + sets[0] + 32 * b;
    case 1:
      // Tile byte 130 is the third tile of sets[2], 64 bytes in.
      return b < 128 ? std::int64_t{kGfxSetData} + sets[1] + 32 * b
                     : std::int64_t{kGfxSetData} + sets[2] + 32 * (b - 128);
    case 2:
      return b < 128 ? std::int64_t{kGfxSetData} + sets[3] + 32 * b : animTilePos[static_cast<std::size_t>(b - 128)];
    default:
      // The two halves swap places: tile byte 0 reads entry 128, and tile byte 128 reads entry 0,
      // the same entry bank 2 gives for 128.
      return animTilePos[static_cast<std::size_t>((b + 128) % 256)];
  }
}

void SplitTileFormations(const FormationBuffer& setA, const FormationBuffer& setB, TileFormations& formationsA,
                         TileFormations& formationsB) {
  auto split = [](const FormationBuffer& set, TileFormations& out) {
    for (std::size_t t = 0; t < 256; ++t)
      for (std::size_t q = 0; q < 4; ++q) {
        // Formation 5, quadrant 2: tile byte 517 and attribute byte 1541 both go to entry 22.
        out.tiles[4 * t + q] = set[256 * q + t];
        out.attrs[4 * t + q] = set[1024 + 256 * q + t];
      }
  };
  split(setA, formationsA);
  split(setB, formationsB);
}

void DecodeLayer1Tiles(const ImageFile& image, const TileFormations& formationsA, const GraphicsSetOffsets& sets,
                       const AnimTilePositions& animTilePos, const MapPalette& palette, TilePixelTables& tables) {
  DecodeFormationQuadrants(image, formationsA, sets, animTilePos, palette, tables.layer1Tiles8Hi,
                           tables.layer1Tiles8Lo);
}

void DecodeLayer2Tiles(const ImageFile& image, const TileFormations& formationsB, const GraphicsSetOffsets& sets,
                       const AnimTilePositions& animTilePos, const MapPalette& palette, TilePixelTables& tables) {
  DecodeFormationQuadrants(image, formationsB, sets, animTilePos, palette, tables.layer2Tiles8Hi,
                           tables.layer2Tiles8Lo);
}

void DecodeLayer3Tiles(const Layer3Graphics& graphics, const MapPalette& palette, TilePixelTables& tables) {
  Tile8Table& out = tables.layer3Tiles8;
  for (auto& entry : out) entry.fill(0);
  // Tiles 0-3 make up 16x16 tile 0, which is never stored.
  for (std::size_t t = 4; t < 256; ++t) {
    // One attribute serves all four quadrants of a 16x16 tile, and only two palette bits are used,
    // so base is 0, 4, 8 or 12.
    const std::size_t base = 4 * static_cast<std::size_t>((graphics.tileAttrs[t / 4] >> 2) & 0x03);
    const TileIndexes indexes =
        DecodePlanarTile2bpp(std::span<const std::uint8_t, 16>(graphics.buffer.data() + 64 + 16 * t, 16));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t i = indexes[static_cast<std::size_t>(8 * y + x)];
        const Pixel pixel = i == 0 ? 0 : palette[base + i];
        out[t][static_cast<std::size_t>(FlippedIndex(x, y, false, false))] = pixel;
        // A mirrored 16x16 tile also needs its quadrants exchanged, which the XOR does: tile 5,
        // the top right of 16x16 tile 1, becomes entry 260, the top left of 16x16 tile 65.
        out[(t ^ 1) + 256][static_cast<std::size_t>(FlippedIndex(x, y, true, false))] = pixel;
        out[(t ^ 2) + 512][static_cast<std::size_t>(FlippedIndex(x, y, false, true))] = pixel;
        out[(t ^ 3) + 768][static_cast<std::size_t>(FlippedIndex(x, y, true, true))] = pixel;
      }
  }
}

void BuildTile16Tables(TilePixelTables& tables) {
  AssembleTile16(tables.layer1Tiles8Hi, tables.layer1Tiles16Hi);
  AssembleTile16(tables.layer1Tiles8Lo, tables.layer1Tiles16Lo);
  AssembleTile16(tables.layer2Tiles8Hi, tables.layer2Tiles16Hi);
  AssembleTile16(tables.layer2Tiles8Lo, tables.layer2Tiles16Lo);
  AssembleTile16(tables.layer3Tiles8, tables.layer3Tiles16);
}

}  // namespace ombrivale
