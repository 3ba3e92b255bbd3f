#pragma once

#include <string>

#include "core/tile_formats.h"
#include "platform/canvas/pixel_canvas.h"

namespace ombrivale {

// Grid lines are white in every view.
constexpr ToolkitColour kGridColour = 0xFFFFFF;

// The map grid over the map view: for k = 0 to Zoom x 16 a line across the
// view at y = k x 32 / Zoom, then a line down it at x = k x 32 / Zoom, each
// from 0 to 512. That is Zoom x 16 + 1 lines each way, the last at 512, just
// outside the view.
void DrawMapGrid(PixelCanvas& picture1, float zoom);

// The grid over a world map: 33 lines each way, one every 16 pixels.
void DrawWorldGrid(PixelCanvas& picture1);

// The grid over the tile chooser's 16 x 16 cells of 32 pixels: 17 lines each
// way, so every cell shows a white line along its top and its left edge.
void DrawChooserGrid(PixelCanvas& chooserPicture);

// Scroll maximum of the map scroll bars: the largest of the three layer sizes
// less the Zoom x 16 cells the view shows, so that the last position shows
// the widest (highest) layer's last column (row) at the view's edge. When the
// view is wider than every layer the rule gives less than 0; the maximum is
// then held at 0, since a position below 0 would show cells before the
// layers' first column or row.
int ScrollMaximum(int largestLayerSize, float zoom);

// The maxima of HScroll1 from the width fields (layers 1, 2, 3) and of
// VScroll1 from the height fields, each read by LayerSizeValue.
int HScroll1Maximum(const std::string& Text2, const std::string& Text1, const std::string& Text21, float zoom);
int VScroll1Maximum(const std::string& Text5, const std::string& Text3, const std::string& Text22, float zoom);

// The position a scroll bar settles on once its maximum is set: its value
// held to 0 .. maximum (and at 0 when the maximum is below 0). A scroll
// handler sets the maximum first and then draws the view at this position,
// never at the value it was raised with.
int SettledScrollValue(int value, int maximum);

}  // namespace ombrivale
