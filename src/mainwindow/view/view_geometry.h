#pragma once

#include <cstdint>
#include <string>

namespace ombrivale {

// The map view is a fixed picture of 512 x 512 pixels.
constexpr int kMapViewPixels = 512;
// Pixels of a 16x16 tile as stored in the tile tables.
constexpr int kTileSide = 16;
constexpr int kTilePixelCount = kTileSide * kTileSide;

// The view at a zoom factor: a cell is 32 / Zoom pixels square and the view
// shows Zoom x 16 cells a side (zoom 0.25: 4 cells of 128 pixels; 0.5: 8 of
// 64; 1: 16 of 32; 2: 32 of 16), so the cells always cover 512 pixels.
struct ViewGeometry {
  int cellPixels = 32;
  int cellsPerSide = 16;
};

// Zoom is one of 0.25, 0.5, 1 and 2. Any other factor is taken to the nearest
// whole number of cells from 4 to 32, so that a stray value can neither
// divide by zero nor make the view read without end.
ViewGeometry ViewGeometryForZoom(float zoom);

// The number in a layer's "Map Width" or "Map Height" field. A whole decimal
// number is held to 0-255 (the byte the field stands for); a text that is no
// whole number counts as 0, so that every cell lies beyond that layer.
int LayerSizeValue(const std::string& text);

// The selected tile of the hidden selected-tile field: its whole decimal
// number when that is 0-255; anything else is tile 0.
std::uint8_t SelectedTileValue(const std::string& text);

}  // namespace ombrivale
