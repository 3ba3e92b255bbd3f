#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/animated_tiles.h"
#include "core/layer3_graphics.h"
#include "core/map_palette.h"
#include "core/map_properties.h"
#include "core/tile_decoding.h"
#include "core/tile_formats.h"
#include "mainwindow/forms/map_image_builder.h"
#include "objects/data/object_tables.h"
#include "platform/canvas/pixel_canvas.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// A map that Build Tileset can decode, with a picture simple enough to work
// out by hand, and a few objects.
//
// Map 5: layer 1 is 32 x 64 cells, layers 2 and 3 16 x 16. The four graphics
// sets are tilesets 1-4; set 1 holds 8x8 tile k (1-15) filled with colour
// index k, tile 0 empty. Every formation t > 0 of layer 1 has only its
// top-left quadrant, tile (t mod 15) + 1 on palette 0; every formation t > 0
// of layer 2 has all four quadrants, tile (t mod 15) + 1 on palette 1.
// Formation 0 of both layers is empty. Layer 3 is empty apart from cell
// (2, 1), whose tile 1 has its top-left quadrant in colour index 3 of
// palette 0; it is drawn on top (layer priorities 0), half transparent.
struct BuildableMap {
  static constexpr int kMap = 5;
  static constexpr int kWidth1 = 32, kHeight1 = 64, kSide23 = 16;
  static constexpr int kPalette = 2;
  static constexpr std::int32_t kGraphicsSet1 = 0x1000;
  static constexpr int kLayer3Col = 2, kLayer3Row = 1;

  // Objects of map 5: the cells of one NPC, chest, event trigger and short
  // entrance, and of a long entrance running three cells to the right. Their
  // records lie behind the pointer tables.
  static constexpr int kNpcCol = 5, kNpcRow = 6;
  static constexpr int kChestCol = 7, kChestRow = 2;
  static constexpr int kEventCol = 9, kEventRow = 3;
  static constexpr int kShortCol = 11, kShortRow = 4;
  static constexpr int kLongCol = 1, kLongRow = 8, kLongRun = 2;

  static std::uint8_t Layer1Cell(int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 200 + 1); }
  static std::uint8_t Layer2Cell(int x, int y) { return static_cast<std::uint8_t>((3 * x + y) % 100 + 1); }
  static std::uint8_t TileByteOf(int formation) {
    return formation == 0 ? 0 : static_cast<std::uint8_t>(formation % 15 + 1);
  }
  // Colour word of entry c of the loaded palette; never 0 for c > 0.
  static std::uint16_t ColourWord(int c) {
    return static_cast<std::uint16_t>(((c * 5 + 3) & 31) | (((c * 11 + 7) & 31) << 5) | (((c * 3 + 1) & 31) << 10));
  }
  static Pixel Colour(int entry) { return Bgr555ToPixel(ColourWord(entry)); }

  explicit BuildableMap(SyntheticImage& image) {
    MapRecordFields f;
    f.layer1WidthCode = 1;   // 32
    f.layer1HeightCode = 2;  // 64
    f.layoutIndex1 = 1;
    f.layoutIndex2 = 2;
    f.layoutIndex3 = 3;
    f.tileset1 = 1;
    f.tileset2 = 2;
    f.tileset3 = 3;
    f.tileset4 = 4;
    f.layer3Graphics = 5;
    f.formation1 = 10;
    f.formation2 = 11;
    f.palette = kPalette;
    PutMapRecord(image, kMap, f);

    std::vector<std::uint8_t> l1, l2, l3(kSide23 * kSide23, 0);
    for (int y = 0; y < kHeight1; ++y)
      for (int x = 0; x < kWidth1; ++x) l1.push_back(Layer1Cell(x, y));
    for (int y = 0; y < kSide23; ++y)
      for (int x = 0; x < kSide23; ++x) l2.push_back(Layer2Cell(x, y));
    l3[kLayer3Row * kSide23 + kLayer3Col] = 1;
    PutLayerLayout(image, 1, 0x0800, l1);
    PutLayerLayout(image, 2, 0x1800, l2);
    PutLayerLayout(image, 3, 0x2000, l3);

    // Graphics sets: pointers 1-4, set 1's solid tiles.
    for (int k = 1; k <= 4; ++k)
      image.Put24(kGfxSetPointerTable + 3 * k, static_cast<std::uint32_t>(kGraphicsSet1 * k));
    for (int k = 1; k < 16; ++k) {
      const std::vector<std::uint8_t> planes = SolidPlanar4bpp(k);
      image.Put(kGfxSetData + kGraphicsSet1 + 32 * k, planes);
    }
    for (int c = 0; c < 256; ++c)
      image.PutWord(kMapPaletteTable + kMapPaletteBytes * kPalette + 2 * c, ColourWord(c));

    // Formation sets 10 (layer 1) and 11 (layer 2).
    std::vector<std::uint8_t> setA(kTileFormationSetSize, 0), setB(kTileFormationSetSize, 0);
    for (int t = 1; t < 256; ++t) {
      setA[static_cast<std::size_t>(t)] = TileByteOf(t);
      for (int q = 0; q < 4; ++q) {
        setB[static_cast<std::size_t>(256 * q + t)] = TileByteOf(t);
        setB[static_cast<std::size_t>(1024 + 256 * q + t)] = 0x04;  // palette 1
      }
    }
    image.Put24(kTileFormationPointerTable + 3 * 10, 0x100);
    image.Put24(kTileFormationPointerTable + 3 * 11, 0x1000);
    image.PutLzssBlock(kTileFormationData + 0x100, setA);
    image.PutLzssBlock(kTileFormationData + 0x1000, setB);

    // Layer-3 graphics 5: 8x8 tile 4 (top-left of 16x16 tile 1) all index 3.
    std::vector<std::uint8_t> layer3(kLayer3GfxBlockSize, 0);
    std::fill_n(layer3.begin() + 64 + 16 * 4, 16, 0xFF);
    image.Put24(kLayer3GfxPointerTable + 3 * 5, 0x200);
    image.PutLzssBlock(kLayer3GfxData + 0x200, layer3);

    // One object of each kind on map 5.
    PutObjectListLengths(image, ObjectKind::Npc, kMap, 0x400, {9});
    image.Put(kNpcTable + 0x400, {0, 0, 0, 0, kNpcCol, 0xC0 | kNpcRow, 0, 0, 0});
    PutObjectListLengths(image, ObjectKind::Chest, kMap, 0x10, {5});
    image.Put(kChestRecordArea + 0x10, {kChestCol, kChestRow, 0, 0, 0});
    PutObjectListLengths(image, ObjectKind::EventTrigger, kMap, 0x400, {5});
    image.Put(kEventTriggerTable + 0x400, {kEventCol, kEventRow, 0, 0, 0});
    PutObjectListLengths(image, ObjectKind::ShortEntrance, kMap, 0x400, {6});
    image.Put(kShortEntranceTable + 0x400, {kShortCol, kShortRow, 0, 0, 0, 0});
    PutObjectListLengths(image, ObjectKind::LongEntrance, kMap, 0x400, {7});
    image.Put(kLongEntranceTable + 0x400, {kLongCol, kLongRow, kLongRun, 0, 0, 0, 0});
  }

  static std::vector<std::uint8_t> SolidPlanar4bpp(int index) {
    std::vector<std::uint8_t> bytes(32, 0);
    for (int y = 0; y < 8; ++y)
      for (int plane = 0; plane < 4; ++plane)
        if ((index >> plane) & 1) bytes[static_cast<std::size_t>((plane / 2) * 16 + 2 * y + plane % 2)] = 0xFF;
    return bytes;
  }

  // Which layers are drawn and the sizes the drawing reads.
  struct View {
    int H = 0, V = 0;
    float zoom = 1.0f;
    bool show1 = true, show2 = true, show3 = true;
    int width1 = kWidth1, height1 = kHeight1;
  };

  // Pixel (px, py) of map cell (x, y) as the view composes it.
  static Pixel CellPixel(const View& v, int x, int y, int px, int py) {
    const bool topLeft = px < 8 && py < 8;
    Pixel result = 0;
    const int f2 = x < kSide23 && y < kSide23 ? Layer2Cell(x, y) : 0;
    if (v.show2 && TileByteOf(f2) != 0) result = Colour(16 + TileByteOf(f2));
    const int f1 = x < v.width1 && y < v.height1 ? Layer1Cell(x, y) : 0;
    if (v.show1 && topLeft && TileByteOf(f1) != 0) result = Colour(TileByteOf(f1));
    if (v.show3 && topLeft && x == kLayer3Col && y == kLayer3Row) {
      // Half transparent: the mean of each channel (all are multiples of 8).
      const Pixel l3 = Colour(3);
      Pixel mean = 0;
      for (int shift : {0, 8, 16})
        mean |= ((((result >> shift) & 0xFF) + ((l3 >> shift) & 0xFF)) / 2) << shift;
      result = mean;
    }
    return result;
  }

  // The whole 512 x 512 view as DrawMapView leaves it.
  static PixelCanvas Picture(const View& v) {
    PixelCanvas canvas(512, 512);
    const int cell = static_cast<int>(32 / v.zoom);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        canvas.SetPixel(x, y,
                        CellPixel(v, v.H + x / cell, v.V + y / cell, (x % cell) * 16 / cell, (y % cell) * 16 / cell));
    return canvas;
  }
};

// Positions (x, y) at which two canvases differ, the first few.
inline std::vector<std::pair<int, int>> DifferingPixels(const PixelCanvas& a, const PixelCanvas& b,
                                                        std::size_t atMost = 5) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < a.Height() && out.size() < atMost; ++y)
    for (int x = 0; x < a.Width() && out.size() < atMost; ++x)
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) out.emplace_back(x, y);
  return out;
}

}  // namespace ombrivale::testing
