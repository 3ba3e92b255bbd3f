#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/map_layer.h"
#include "core/map_properties.h"
#include "core/tile_formats.h"
#include "core/tile_tables.h"
#include "mainwindow/view/view_geometry.h"
#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// The pixels of one 16x16 cell, index 16y + x, 0x00RRGGBB.
using CellPixels = std::array<Pixel, kTilePixelCount>;

// A map without layer 3 has the layer-3 data location kNoLayer3Location
// (core/map_properties.h).
// The layer-3 graphics number whose pixels cover what lies below instead of
// being blended with it.
constexpr int kOpaqueLayer3Graphics = 6;

// The layer selected in " Edit Layer" (Option1, Option2, Option3).
enum class EditLayer { Layer1 = 1, Layer2 = 2, Layer3 = 3 };

// What the map-view drawing reads of the main window: the tile tables and
// layers of the loaded map and the controls and fields the drawing looks at.
// The window fills one in for each call; nothing here is kept by the drawing.
struct MapViewInputs {
  MapViewInputs(const TilePixelTables& tiles, const MapLayer& layer1, const MapLayer& layer2, const MapLayer& layer3)
      : tables(&tiles), Layer1Map(&layer1), Layer2Map(&layer2), Layer3Map(&layer3) {}

  // Never null: they point at what the constructor was given.
  const TilePixelTables* tables;
  const MapLayer* Layer1Map;
  const MapLayer* Layer2Map;
  const MapLayer* Layer3Map;

  float Zoom = 1.0f;
  // The map column and row at the view's left and top edge: the positions
  // the scroll bars settled on (SettledScrollValue).
  int HScroll1 = 0;
  int VScroll1 = 0;
  // Where layer 3 is drawn among the others (0, 1 or 2), and whether it was
  // decoded for this map.
  std::uint8_t Layer3Priority = 0;
  bool Layer3Enabled = false;

  // "Map Width" and "Map Height" of layers 1, 2 and 3, read by LayerSizeValue.
  std::string Text2, Text5;
  std::string Text1, Text3;
  std::string Text21, Text22;
  // Layer-3 "Tile Formations" (graphics number) and "Map Data Location".
  std::string Text23, Text25;
  // The selected tile, read by SelectedTileValue.
  std::string Text15;
  // "View Layer" boxes of layers 1, 2 and 3: a layer is drawn when its box
  // has the value 1 (ticked).
  int Check5 = 1, Check6 = 1, Check7 = 1;
  EditLayer editLayer = EditLayer::Layer1;
};

// Kept by the main window between draws.
struct MapViewState {
  // The scroll values at which the view was last drawn whole or scrolled;
  // a scroll moves the picture by the difference from them.
  std::int32_t DrawnScrollCol = 0;
  std::int32_t DrawnScrollRow = 0;
};

// Draws every visible cell of the three layers into the view and notes the
// scroll values drawn at. A cell beyond a layer's width or height, or beyond
// the layer arrays, shows that layer's tile 0; with the layer-3 data location
// "19D3B0", and while Layer3Enabled is false, no layer-3 pixel is drawn.
void DrawMapView(PixelCanvas& picture1, const MapViewInputs& in, MapViewState& state);

// Moves the view's picture by the change of scroll values since the last
// draw (within the view itself: no other picture, the tile chooser's
// included, is touched) and draws only the cells that come into view; the
// result equals
// DrawMapView at the new values, also when both values changed or the jump is
// larger than the view. A call with unchanged values draws every cell.
void ScrollMapView(PixelCanvas& picture1, const MapViewInputs& in, MapViewState& state);

// Draws view cell (cursorCol, cursorRow) with the selected tile (Text15) in
// place of the edited layer's tile and the caller's tiles of the other two
// layers. Layer 3 is drawn here whatever Layer3Enabled says, but never with
// the data location "19D3B0". The noted scroll values stay as they were.
void DrawMapCell(PixelCanvas& picture1, const MapViewInputs& in, int cursorCol, int cursorRow,
                 std::uint8_t cellTile1, std::uint8_t cellTile2, std::uint8_t cellTile3);

// The whole 16x16 tile of the edited layer: for layers 1 and 2 the per-pixel
// sum of the priority and normal tables (a quadrant stands in only one of
// them, so the sum is the whole formation); for layer 3 its one table.
CellPixels EditLayerTile(const TilePixelTables& tables, EditLayer layer, std::uint8_t tile);

// Tile `currentTile` of the edited layer 4x enlarged into the preview at
// (0, 0), 64 x 64 pixels. The window then gives Command1 the preview's image.
void DrawSelectedTilePreview(PixelCanvas& picture3, const TilePixelTables& tables, EditLayer layer,
                             std::uint8_t currentTile);

// The 256 tiles of the edited layer into the chooser's 512 x 512 picture,
// tile T at (32 (T mod 16), 32 (T div 16)), each 32 x 32. The caller draws
// the chooser grid afterwards and shows the chooser.
void DrawTilesetWindow(PixelCanvas& chooserPicture, const TilePixelTables& tables, EditLayer layer);

// The mean of two pixels, channel by channel (bits 0-7, 8-15, 16-23): (a + b)
// / 2 to the nearest whole number, a half going to the even neighbour; bits
// 24-31 of the result are 0.
Pixel MeanPixel(Pixel a, Pixel b);

// Applies pixel p of layer-3 tile t to pixel p of a cell: nothing with the
// data location "19D3B0"; the layer-3 pixel itself when the graphics number
// (Text23) is 6; else the mean of the two. The caller has found the layer-3
// pixel to be drawn (not 0, layer shown). An index p outside 0-255 changes
// nothing.
void BlendLayer3Pixel(CellPixels& cell, int p, std::uint8_t t, const Tile16Table& layer3Tiles16,
                      const std::string& Text23, const std::string& Text25);

// The same for one cell being painted, with the layer-3 tile's pixels already
// at hand and without the data-location test, which the caller makes.
void BlendLayer3PixelSingle(CellPixels& cell, int p, const CellPixels& layer3Tile, const std::string& Text23);

}  // namespace ombrivale
