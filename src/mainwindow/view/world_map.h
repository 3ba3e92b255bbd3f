#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/image_file.h"
#include "core/lzss.h"
#include "core/map_layer.h"
#include "core/tile_formats.h"
#include "core/world_map_saving.h"
#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// The two world maps of the game. Each is 256 x 256 chunk numbers; a chunk is
// a 16 x 16-pixel picture made of four 8 x 8 tiles.
//
// WorldPointerTable (kWorldPointerTable, with the writers in
// core/world_map_saving.h): 3-byte HiROM pointers from 0x2EB40F. Entry 0 is
// the map block of the first world, 1 its graphics block, 5 the graphics
// block of the second world and 6 its map block; entries 2-4 are not read.
//
// Decoded graphics block: 0x0000 the chunk table (chunk n's tiles for its
// top-left, top-right, bottom-left and bottom-right quarter at 4n to 4n + 3),
// 0x0400 256 PackedTile4bpp tiles of 32 bytes, 0x2400 the tile palette
// numbers (byte k: tile 2k in the low nibble, tile 2k + 1 in the high one).
//
// Palettes: 256 cartridge colours at 0x12EE00 (first world) and 0x12EF00
// (second world); the two overlap by 128 colours.

constexpr int kWorldPointerSize = 3;
constexpr ImagePosition kVerdancePaletteStart = 0x12EE00;
constexpr ImagePosition kCinderPaletteStart = 0x12EF00;

constexpr int kWorldChunkTable = 0x0000;
constexpr int kWorldTileGraphics = 0x0400;
constexpr int kWorldTilePaletteBytes = 0x2400;

constexpr int kChunkPixels = 16;       // a chunk is 16 x 16 pixels
constexpr int kChunkSheetSide = 256;   // 16 x 16 chunks
constexpr int kWorldViewChunks = 32;   // chunks per side of the map view
constexpr int kWorldViewSide = kWorldViewChunks * kChunkPixels;  // 512
constexpr int kWorldScrollMax = WorldTiles::kSide - kWorldViewChunks;  // 224
constexpr int kChunkPreviewSide = 64;  // the selected-tile preview
constexpr int kChunkChooserSide = 512;

// "World of Verdance" (first world) and "World of Cinder" (second world).
enum class World { Verdance, Cinder };

// The image position of a pointer-table entry.
constexpr ImagePosition WorldPointerEntry(int entry) { return kWorldPointerTable + kWorldPointerSize * entry; }
// The entry that points to a world's map block: 0 or 6. Saving the world map
// points this entry at the new block.
constexpr int WorldMapEntryNumber(World world) { return world == World::Verdance ? 0 : 6; }
// The entry that points to a world's graphics block: 1 or 5.
constexpr int WorldGfxEntryNumber(World world) { return world == World::Verdance ? 1 : 5; }
constexpr ImagePosition WorldMapPointerEntry(World world) { return WorldPointerEntry(WorldMapEntryNumber(world)); }
constexpr ImagePosition WorldPaletteStart(World world) {
  return world == World::Verdance ? kVerdancePaletteStart : kCinderPaletteStart;
}
// The game map whose entrances and event triggers are drawn over the world:
// its entry in the map list ("map 0" or "map 1").
constexpr int WorldMapListEntry(World world) { return world == World::Verdance ? 0 : 1; }

// 256 toolkit colours 0x00BBGGRR.
using WorldPalette = std::array<ToolkitColour, 256>;

// Everything the main window keeps of the world map shown (or last shown).
// It survives leaving world-map mode; the next world-map command replaces it.
struct WorldMapState {
  // Chunk numbers of the world; painted by the mouse, written back by Save.
  ombrivale::WorldTiles WorldTiles;
  // The decoded graphics block, offset 0 its first decoded byte.
  ombrivale::WorldGfxBuffer WorldGfxBuffer{};
  ombrivale::WorldPalette WorldPalette{};
  // Palette number 0-15 of each of the 256 tiles.
  std::array<std::uint8_t, 256> WorldTilePalettes{};
  // Block positions of the four pointer-table entries (0, 1, 6, 5).
  ImagePosition World1MapPos = 0, World1GfxPos = 0, World2MapPos = 0, World2GfxPos = 0;
  // The length word of the map block as loaded (or as last saved); Save
  // compares the new block's length with it.
  std::int32_t WorldMapOrigSize = 0;
  World ShownWorld = World::Verdance;
  // All 256 chunks, 16 per row: chunk n at (16 (n mod 16), 16 (n div 16)).
  // Pixels 0x00RRGGBB. The view, the mouse and the chunk chooser copy from it.
  PixelCanvas ChunkSheet{kChunkSheetSide, kChunkSheetSide};
  // The map view's line width as the sheet walk leaves it: each left pixel
  // sets it to 2 and each right pixel back to 1. It changes nothing drawn;
  // the outline drawers set their own width before drawing.
  int MapViewDrawWidth = 1;
};

// Reads entries 0, 1, 5 and 6 of the pointer table into the four positions.
void ReadWorldMapPointers(const ImageFile& image, WorldMapState& state);

// The colour word at paletteStart + paletteOffset as 16 characters "0"/"1",
// the high byte's bits first: character 1 is bit 15, character 16 bit 0.
std::string ReadColorBits(const ImageFile& image, int paletteOffset, ImagePosition paletteStart);

struct ColorComponents {
  std::uint8_t blue = 0;   // bits 14-10
  std::uint8_t green = 0;  // bits 9-5
  std::uint8_t red = 0;    // bits 4-0
};
// The three 5-bit values of characters 2-6, 7-11 and 12-16 (first character
// most significant); character 1 (bit 15) is ignored. Missing characters
// count as "0".
ColorComponents SplitColorBits(const std::string& bits);

// Sets palette entry paletteOffset / 2 to the toolkit colour of red x 8,
// green x 8, blue x 8. Components keep their low 5 bits; an offset beyond
// the palette stores nothing.
void StorePaletteColor(std::uint8_t blue, std::uint8_t green, std::uint8_t red, int paletteOffset,
                       WorldPalette& palette);

struct TilePixelColors {
  ToolkitColour left = 0;   // low nibble
  ToolkitColour right = 0;  // high nibble
};
// Byte 0x400 + 32 tile + byteIndex of the graphics block as the palette
// colours 16 tilePalette + nibble of its two pixels. byteIndex is taken
// modulo 32 and tilePalette modulo 16.
TilePixelColors GetTilePixelColors(const WorldMapState& state, std::uint8_t tile, int byteIndex,
                                   std::uint8_t tilePalette);

// The six counters of the walk that plots the chunk sheet point by point.
// Each plot lands at x = 16 chunkColumn + 8 tileColumn + pixelColumn,
// y = 16 chunkRow + 8 tileRow + pixelRow; then pixelColumn counts 0-7, and
// each counter that wraps advances the next: pixelRow 0-7, tileColumn 0-1,
// tileRow 0-1, chunkColumn 0-15, chunkRow. So chunk-table entry 4n + q fills
// quarter q of chunk n, and 65,536 plots cover the sheet once.
struct ChunkSheetWalk {
  int pixelColumn = 0;
  int pixelRow = 0;
  int tileColumn = 0;
  int tileRow = 0;
  int chunkColumn = 0;
  int chunkRow = 0;
};
// Plot one point of the sheet in a toolkit colour and advance the walk. The
// left pixel of a graphics byte sets the view's draw width to 2, the right
// one sets it to 1. Points past the sheet's last row are not drawn.
void PlotLeftPixel(ToolkitColour colour, ChunkSheetWalk& walk, PixelCanvas& sheet, int& mapViewDrawWidth);
void PlotRightPixel(ToolkitColour colour, ChunkSheetWalk& walk, PixelCanvas& sheet, int& mapViewDrawWidth);

// Reads one world from the image into `state`: the four pointers, the map
// block (its length word into WorldMapOrigSize, its 65,536 bytes into
// WorldTiles), the graphics block, the tile palettes, the palette and the
// chunk sheet. Returns the map block's data location, the text of the
// "Map Data Location" field: upper-case hex without leading zeros.
// Never fails: bytes outside the image read 0 and the decoders are bounded.
std::string LoadWorldMap(const ImageFile& image, World world, WorldMapState& state);

// Draws the 32 x 32 chunks from column hScroll and row vScroll (the world
// scroll bars, 0-224) onto the 512 x 512 map view: each cell is the chunk's
// 16 x 16 square of the sheet, copied unchanged. With the grid on, white
// lines follow at every 16 pixels (k = 0-32, both ways). Cells that would lie
// outside the world are left as they were.
void DrawWorldMapView(const WorldMapState& state, int hScroll, int vScroll, bool gridOn, PixelCanvas& view);

// Clears the preview and stretches chunk `chunk`'s square of the sheet 4x
// onto its 64 x 64 pixels from (0, 0).
void CopyChunkToPreview(const PixelCanvas& sheet, std::uint8_t chunk, PixelCanvas& preview);

// Stretches the whole sheet 2x onto the chooser's 512 x 512 pixels from
// (0, 0): chunk n fills the chooser's 32 x 32 cell (n mod 16, n div 16).
void CopyChunkSheetToChooser(const PixelCanvas& sheet, PixelCanvas& chooser);

}  // namespace ombrivale
