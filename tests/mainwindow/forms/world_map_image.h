#pragma once

#include <cstdint>
#include <vector>

#include "core/lzss.h"
#include "core/map_layer.h"
#include "core/tile_formats.h"
#include "mainwindow/forms/map_image_builder.h"
#include "mainwindow/view/world_map.h"
#include "objects/data/object_tables.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// Both world maps in an image, simple enough to work out every pixel by hand.
//
// Tile t of either graphics block is solid, all of its pixels nibble t mod 16
// on palette number t div 16, so it shows colour t of the world's palette.
// Chunk n of world 1 has the tiles n, n + 64, n + 128, n + 192 in its four
// quarters, chunk n of world 2 the tiles 255 - n, 255 - n + 64, ... (mod 256).
// Colour word i counted from 0x12EE00 is 0x4000 | i, so world 2's colour e is
// word 128 + e and a red/blue mix-up shows. The worlds' chunks follow
// Chunk(): the full 256 x 256 of both are stored.
//
// Maps 0 and 1 carry one short entrance and one event trigger each, at
// the cells below.
struct TwoWorldMaps {
  static constexpr ImagePosition kWorld1Map = 0x200200;
  static constexpr ImagePosition kWorld1Gfx = 0x210200;
  static constexpr ImagePosition kWorld2Gfx = 0x220200;
  static constexpr ImagePosition kWorld2Map = 0x230200;
  static constexpr int kGfxLength = 0x2480;

  struct Cell {
    int x, y;
  };
  static constexpr Cell kEntrance[2] = {{3, 2}, {40, 50}};
  static constexpr Cell kEvent[2] = {{5, 4}, {42, 53}};

  static int Index(World world) { return world == World::Verdance ? 0 : 1; }
  static std::uint8_t Chunk(World world, int x, int y) {
    return static_cast<std::uint8_t>(world == World::Verdance ? x + 2 * y : 3 * x + y + 7);
  }
  static int TileOf(World world, int chunk, int quarter) {
    const int first = world == World::Verdance ? chunk : 255 - chunk;
    return (first + 64 * quarter) % 256;
  }
  static std::uint16_t PaletteWord(int i) { return static_cast<std::uint16_t>(0x4000 | i); }
  static Pixel Colour(World world, int entry) {
    return Bgr555ToPixel(PaletteWord(entry + (world == World::Verdance ? 0 : 128)));
  }
  // Pixel (px, py) of chunk `chunk` as the chunk sheet holds it.
  static Pixel ChunkPixel(World world, int chunk, int px, int py) {
    return Colour(world, TileOf(world, chunk, 2 * (py / 8) + px / 8));
  }
  // Pixel (x, y) of the 512 x 512 view with the world scrolled to (h, v).
  static Pixel ViewPixel(World world, int h, int v, int x, int y) {
    return ChunkPixel(world, Chunk(world, h + x / 16, v + y / 16), x % 16, y % 16);
  }

  static WorldTiles Tiles(World world) {
    WorldTiles tiles;
    for (int y = 0; y < WorldTiles::kSide; ++y)
      for (int x = 0; x < WorldTiles::kSide; ++x) tiles.at(x, y) = Chunk(world, x, y);
    return tiles;
  }

  static std::vector<std::uint8_t> Graphics(World world) {
    std::vector<std::uint8_t> gfx(kGfxLength, 0);
    for (int n = 0; n < 256; ++n)
      for (int q = 0; q < 4; ++q) gfx[static_cast<std::size_t>(4 * n + q)] = static_cast<std::uint8_t>(TileOf(world, n, q));
    for (int t = 0; t < 256; ++t)
      for (int j = 0; j < 32; ++j)
        gfx[static_cast<std::size_t>(kWorldTileGraphics + 32 * t + j)] = static_cast<std::uint8_t>((t % 16) * 0x11);
    for (int k = 0; k < 128; ++k) {
      const int p = (2 * k) / 16;
      gfx[static_cast<std::size_t>(kWorldTilePaletteBytes + k)] = static_cast<std::uint8_t>(p | (p << 4));
    }
    return gfx;
  }

  static void PutPointer(SyntheticImage& image, int entry, ImagePosition target) {
    const auto cartridge = static_cast<std::uint32_t>(target - kCopierHeaderSize);
    image.Put(WorldPointerEntry(entry), {static_cast<std::uint8_t>(cartridge & 0xFF),
                                         static_cast<std::uint8_t>((cartridge >> 8) & 0xFF),
                                         static_cast<std::uint8_t>(0xC0 + (cartridge >> 16))});
  }

  explicit TwoWorldMaps(SyntheticImage& image) {
    PutPointer(image, 0, kWorld1Map);
    PutPointer(image, 1, kWorld1Gfx);
    PutPointer(image, 5, kWorld2Gfx);
    PutPointer(image, 6, kWorld2Map);
    const std::vector<std::uint8_t> block1 = EncodeWorldMap(Tiles(World::Verdance).cells);
    const std::vector<std::uint8_t> block2 = EncodeWorldMap(Tiles(World::Cinder).cells);
    image.Put(kWorld1Map, block1);
    image.Put(kWorld2Map, block2);
    blockLength[0] = static_cast<std::int32_t>(block1.size());
    blockLength[1] = static_cast<std::int32_t>(block2.size());
    image.PutLzssBlock(kWorld1Gfx, Graphics(World::Verdance));
    image.PutLzssBlock(kWorld2Gfx, Graphics(World::Cinder));
    for (int i = 0; i < 384; ++i) image.PutWord(kVerdancePaletteStart + 2 * i, PaletteWord(i));

    // Records lie behind the pointer words of all 414 maps.
    PutObjectListLengths(image, ObjectKind::ShortEntrance, 0, 0x380, {6, 6});
    PutObjectListLengths(image, ObjectKind::EventTrigger, 0, 0x380, {5, 5});
    for (int map = 0; map < 2; ++map) {
      const Cell e = kEntrance[map], t = kEvent[map];
      image.Put(kShortEntranceTable + 0x380 + 6 * map,
                {static_cast<std::uint8_t>(e.x), static_cast<std::uint8_t>(e.y), 0, 0, 0, 0});
      image.Put(kEventTriggerTable + 0x380 + 5 * map,
                {static_cast<std::uint8_t>(t.x), static_cast<std::uint8_t>(t.y), 0, 0, 0});
    }
  }

  std::int32_t blockLength[2] = {0, 0};
};

}  // namespace ombrivale::testing
