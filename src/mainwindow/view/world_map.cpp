/*
 * Decodes one of the two world maps from the image and shows it by way of a sheet holding the
 * pictures of all 256 chunks. LoadWorldMap fills the state in a fixed order, because the sheet is
 * built last from the graphics block, the tile palettes and the colours. The drawing functions
 * then copy squares out of that sheet and never go back to the image, so a load has to come before
 * them.
 */
#include "mainwindow/view/world_map.h"

#include <memory>

#include "core/bit_string.h"
#include "core/hex_text.h"
#include "core/pointer24.h"
#include "mainwindow/view/map_grid.h"

namespace ombrivale {

namespace {

constexpr int kPaletteBytes = 512;
constexpr int kChunkTableEntries = 1024;
constexpr int kTileBytes = 32;

// Plots the walk's current point and moves it on by one pixel.
void PlotAndAdvance(ToolkitColour colour, ChunkSheetWalk& walk, PixelCanvas& sheet) {
  const int x = kChunkPixels * walk.chunkColumn + 8 * walk.tileColumn + walk.pixelColumn;
  const int y = kChunkPixels * walk.chunkRow + 8 * walk.tileRow + walk.pixelRow;
  // The sheet holds bitmap pixels; the palette holds toolkit colours.
  sheet.SetPixel(x, y, SwapRedBlue(colour & 0xFFFFFFu));

  // Each early return stops the carry to the next counter: a tile is full after 64 plots, a chunk
  // after 256 and a row of 16 chunks after 4096.
  if (++walk.pixelColumn < 8) return;
  walk.pixelColumn = 0;
  if (++walk.pixelRow < 8) return;
  walk.pixelRow = 0;
  if (++walk.tileColumn < 2) return;
  walk.tileColumn = 0;
  if (++walk.tileRow < 2) return;
  walk.tileRow = 0;
  if (++walk.chunkColumn < 16) return;
  walk.chunkColumn = 0;
  ++walk.chunkRow;
}

// The value of `count` characters of a bit string from `first` on, first
// character most significant; characters past its end count as "0".
std::uint8_t BitsValue(const std::string& bits, std::size_t first, std::size_t count) {
  // substr throws when its start lies past the end, hence the test. A short field is padded at its
  // low end: "11" read as five characters becomes 11000, which is 24.
  std::string field = first < bits.size() ? bits.substr(first, count) : std::string();
  field.resize(count, '0');
  return static_cast<std::uint8_t>(BitStringValue(field));
}

// Needs the graphics block already decoded. Byte 0x3A at k = 5 gives tile 10 palette 10 and tile
// 11 palette 3.
void ReadTilePalettes(WorldMapState& state) {
  for (int k = 0; k < 128; ++k) {
    const std::uint8_t b = state.WorldGfxBuffer[static_cast<std::size_t>(kWorldTilePaletteBytes + k)];
    state.WorldTilePalettes[static_cast<std::size_t>(2 * k)] = b & 0x0F;
    state.WorldTilePalettes[static_cast<std::size_t>(2 * k + 1)] = b >> 4;
  }
}

void ReadWorldPalette(const ImageFile& image, ImagePosition paletteStart, WorldPalette& palette) {
  for (int offset = 0; offset < kPaletteBytes; offset += 2) {
    const ColorComponents c = SplitColorBits(ReadColorBits(image, offset, paletteStart));
    StorePaletteColor(c.blue, c.green, c.red, offset, palette);
  }
}

// 1024 entries of 32 bytes with two pixels each make the 65,536 plots of one full walk. No
// coordinates are passed on, so the loop order alone decides where a tile lands.
void DrawChunkSheet(WorldMapState& state) {
  ChunkSheetWalk walk;
  for (int e = 0; e < kChunkTableEntries; ++e) {
    const std::uint8_t tile = state.WorldGfxBuffer[static_cast<std::size_t>(kWorldChunkTable + e)];
    const std::uint8_t palette = state.WorldTilePalettes[tile];
    for (int j = 0; j < kTileBytes; ++j) {
      const TilePixelColors colours = GetTilePixelColors(state, tile, j, palette);
      // The low nibble has to be plotted first: the other order would swap the pixels of each pair
      // and leave the draw width at 2.
      PlotLeftPixel(colours.left, walk, state.ChunkSheet, state.MapViewDrawWidth);
      PlotRightPixel(colours.right, walk, state.ChunkSheet, state.MapViewDrawWidth);
    }
  }
}

}  // namespace

void ReadWorldMapPointers(const ImageFile& image, WorldMapState& state) {
  state.World1MapPos = ReadHiRomPointer(image, WorldPointerEntry(WorldMapEntryNumber(World::Verdance)));
  state.World1GfxPos = ReadHiRomPointer(image, WorldPointerEntry(WorldGfxEntryNumber(World::Verdance)));
  state.World2GfxPos = ReadHiRomPointer(image, WorldPointerEntry(WorldGfxEntryNumber(World::Cinder)));
  state.World2MapPos = ReadHiRomPointer(image, WorldPointerEntry(WorldMapEntryNumber(World::Cinder)));
}

std::string ReadColorBits(const ImageFile& image, int paletteOffset, ImagePosition paletteStart) {
  const ImagePosition position = paletteStart + paletteOffset;
  // The word is stored low byte first, so the byte at position + 1 leads the text.
  return BitsOfByte(image.ReadByte(position + 1)) + BitsOfByte(image.ReadByte(position));
}

ColorComponents SplitColorBits(const std::string& bits) {
  ColorComponents c;
  // Indexes count from 0, so bit 15 at index 0 is skipped. The word 0x03E0 gives green 31 and 0
  // for the other two.
  c.blue = BitsValue(bits, 1, 5);
  c.green = BitsValue(bits, 6, 5);
  c.red = BitsValue(bits, 11, 5);
  return c;
}

void StorePaletteColor(std::uint8_t blue, std::uint8_t green, std::uint8_t red, int paletteOffset,
                       WorldPalette& palette) {
  const int entry = paletteOffset / 2;
  // The sign needs its own test: -1 / 2 is 0 in C++, so offset -1 would otherwise overwrite entry
  // 0.
  if (paletteOffset < 0 || entry >= static_cast<int>(palette.size())) return;
  // Times 8 widens 5 bits to 8 without filling the low bits, so the brightest component is 31 x 8
  // = 248, not 255.
  const ToolkitColour r = (red & 0x1Fu) * 8u, g = (green & 0x1Fu) * 8u, b = (blue & 0x1Fu) * 8u;
  palette[static_cast<std::size_t>(entry)] = (b << 16) | (g << 8) | r;
}

TilePixelColors GetTilePixelColors(const WorldMapState& state, std::uint8_t tile, int byteIndex,
                                   std::uint8_t tilePalette) {
  // With a byte-sized tile and the masked byteIndex, the index stays within 0x0400-0x23FF, just
  // short of the tile palette numbers.
  const int index = kWorldTileGraphics + kTileBytes * tile + (byteIndex & (kTileBytes - 1));
  const std::uint8_t b = state.WorldGfxBuffer[static_cast<std::size_t>(index)];
  // At most 240, so adding a nibble reaches 255 at the highest and stays inside the palette.
  const int base = 16 * (tilePalette & 0x0F);
  return {state.WorldPalette[static_cast<std::size_t>(base + (b & 0x0F))],
          state.WorldPalette[static_cast<std::size_t>(base + (b >> 4))]};
}

void PlotLeftPixel(ToolkitColour colour, ChunkSheetWalk& walk, PixelCanvas& sheet, int& mapViewDrawWidth) {
  mapViewDrawWidth = 2;
  PlotAndAdvance(colour, walk, sheet);
}

void PlotRightPixel(ToolkitColour colour, ChunkSheetWalk& walk, PixelCanvas& sheet, int& mapViewDrawWidth) {
  mapViewDrawWidth = 1;
  PlotAndAdvance(colour, walk, sheet);
}

std::string LoadWorldMap(const ImageFile& image, World world, WorldMapState& state) {
  state.ShownWorld = world;
  ReadWorldMapPointers(image, state);
  const bool first = world == World::Verdance;
  const ImagePosition mapPos = first ? state.World1MapPos : state.World2MapPos;
  const ImagePosition gfxPos = first ? state.World1GfxPos : state.World2GfxPos;

  // 64 KB of decode space is too much for the stack.
  auto linear = std::make_unique<WorldMapLinear>();
  state.WorldMapOrigSize = DecompressBlock64K(image, mapPos, *linear);
  UnpackWorldMapTiles(*linear, state.WorldTiles);

  DecompressBlock16K(image, gfxPos, state.WorldGfxBuffer);
  ReadTilePalettes(state);
  ReadWorldPalette(image, WorldPaletteStart(world), state.WorldPalette);
  DrawChunkSheet(state);
  return HexText(mapPos);
}

void DrawWorldMapView(const WorldMapState& state, int hScroll, int vScroll, bool gridOn, PixelCanvas& view) {
  for (int r = 0; r < kWorldViewChunks; ++r) {
    for (int c = 0; c < kWorldViewChunks; ++c) {
      const int x = hScroll + c, y = vScroll + r;
      // At the largest scroll value, 224, the last cell is 224 + 31 = 255 and still inside; only
      // larger or negative values are skipped here.
      if (!WorldTiles::Contains(x, y)) continue;
      const int n = state.WorldTiles.at(x, y);
      // Chunk 37, for example, is in sheet column 5, row 2, and is copied from (80, 32).
      view.BlockCopy(state.ChunkSheet, kChunkPixels * (n % 16), kChunkPixels * (n / 16), kChunkPixels, kChunkPixels,
                     kChunkPixels * c, kChunkPixels * r);
    }
  }
  // Comes last, since the chunk copies would paint over the lines.
  if (gridOn) DrawWorldGrid(view);
}

void CopyChunkToPreview(const PixelCanvas& sheet, std::uint8_t chunk, PixelCanvas& preview) {
  preview.Fill(0);
  preview.StretchCopy(sheet, kChunkPixels * (chunk % 16), kChunkPixels * (chunk / 16), kChunkPixels, kChunkPixels, 0,
                      0, kChunkPreviewSide, kChunkPreviewSide);
}

void CopyChunkSheetToChooser(const PixelCanvas& sheet, PixelCanvas& chooser) {
  chooser.StretchCopy(sheet, 0, 0, kChunkSheetSide, kChunkSheetSide, 0, 0, kChunkChooserSide, kChunkChooserSide);
}

}  // namespace ombrivale
