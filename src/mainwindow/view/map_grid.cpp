#include "mainwindow/view/map_grid.h"

#include <algorithm>

#include "mainwindow/view/view_geometry.h"
#include "mainwindow/view/world_map.h"

namespace ombrivale {

namespace {

// lines + 1 lines each way, `spacing` pixels apart from 0: for each k a line
// across at y = k x spacing, then one down at x = k x spacing, both from 0 to
// 512.
void DrawGridLines(PixelCanvas& canvas, int lines, int spacing) {
  for (int k = 0; k <= lines; ++k) {
    const double at = static_cast<double>(k) * spacing;
    canvas.DrawLine(0, at, kMapViewPixels, at, kGridColour);
    canvas.DrawLine(at, 0, at, kMapViewPixels, kGridColour);
  }
}

}  // namespace

void DrawMapGrid(PixelCanvas& picture1, float zoom) {
  const ViewGeometry view = ViewGeometryForZoom(zoom);
  DrawGridLines(picture1, view.cellsPerSide, view.cellPixels);
}

void DrawWorldGrid(PixelCanvas& picture1) { DrawGridLines(picture1, kWorldViewChunks, kChunkPixels); }

void DrawChooserGrid(PixelCanvas& chooserPicture) { DrawGridLines(chooserPicture, 16, 32); }

int ScrollMaximum(int largestLayerSize, float zoom) {
  return std::max(0, largestLayerSize - ViewGeometryForZoom(zoom).cellsPerSide);
}

int HScroll1Maximum(const std::string& Text2, const std::string& Text1, const std::string& Text21, float zoom) {
  return ScrollMaximum(std::max({LayerSizeValue(Text2), LayerSizeValue(Text1), LayerSizeValue(Text21)}), zoom);
}

int VScroll1Maximum(const std::string& Text5, const std::string& Text3, const std::string& Text22, float zoom) {
  return ScrollMaximum(std::max({LayerSizeValue(Text5), LayerSizeValue(Text3), LayerSizeValue(Text22)}), zoom);
}

int SettledScrollValue(int value, int maximum) { return std::clamp(value, 0, std::max(0, maximum)); }

}  // namespace ombrivale
