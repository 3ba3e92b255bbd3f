/*
 * Times drawing the map view into a pixel canvas: full redraws at zoom 2 and 1, a scroll by one
 * cell, and the grid alone. BenchMap supplies the tile tables, the layers and the inputs made from
 * them. The drawing and scrolling benchmarks pass one MapViewState from call to call, so the order
 * of those calls matters.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "mainwindow/view/map_grid.h"
#include "mainwindow/view/map_view_drawing.h"

namespace ombrivale {
namespace {

// A map of three full layers over tables of varied pixels, a third of them
// transparent, with layer 3 blended between the layers.
struct BenchMap {
  // The tables already exist here, since member initializers run before the constructor's body.
  // The fixed seed repeats the same map in every run.
  BenchMap() {
    std::mt19937 rng(99);
    for (Tile16Table* table : {&tables->layer1Tiles16Hi, &tables->layer1Tiles16Lo, &tables->layer2Tiles16Hi,
                               &tables->layer2Tiles16Lo, &tables->layer3Tiles16}) {
      for (auto& tile : *table) {
        // The mask keeps the upper five bits of each of the three colour bytes: 0x123456 becomes
        // 0x103050.
        for (auto& px : tile) px = rng() % 3 == 0 ? 0 : (static_cast<Pixel>(rng()) & 0xF8F8F8u);
      }
    }
    for (MapLayer* layer : {&layer1, &layer2, &layer3}) {
      for (auto& cell : layer->cells) cell = static_cast<std::uint8_t>(rng());
    }
  }

  // Zoom and scroll position are all that differs between the benchmarks; the fixed rest keeps
  // their times comparable.
  MapViewInputs Inputs(float zoom, int col, int row) const {
    MapViewInputs in(*tables, layer1, layer2, layer3);
    in.Text2 = in.Text1 = in.Text21 = "128";
    in.Text5 = in.Text3 = in.Text22 = "64";
    in.Text23 = "0";
    in.Text25 = "1A0000";
    in.Layer3Enabled = true;
    in.Layer3Priority = 1;
    in.Zoom = zoom;
    in.HScroll1 = col;
    in.VScroll1 = row;
    return in;
  }

  std::unique_ptr<TilePixelTables> tables = MakeTilePixelTables();
  MapLayer layer1, layer2, layer3;
};

// A full redraw of the view at `zoom`.
void DrawWholeView(benchmark::State& state, float zoom) {
  const BenchMap map;
  PixelCanvas picture1(kMapViewPixels, kMapViewPixels);
  MapViewState drawn;
  const MapViewInputs in = map.Inputs(zoom, 10, 5);
  for (auto _ : state) {
    DrawMapView(picture1, in, drawn);
    benchmark::DoNotOptimize(picture1.Pixels().data());
  }
}

void BM_DrawMapViewZoom2(benchmark::State& state) { DrawWholeView(state, 2.0f); }
BENCHMARK(BM_DrawMapViewZoom2)->Unit(benchmark::kMicrosecond);

void BM_DrawMapViewZoom1(benchmark::State& state) { DrawWholeView(state, 1.0f); }
BENCHMARK(BM_DrawMapViewZoom1)->Unit(benchmark::kMicrosecond);

// One scroll bar step of one cell, right and back left in turn.
void BM_ScrollMapViewOneCellZoom2(benchmark::State& state) {
  const BenchMap map;
  PixelCanvas picture1(kMapViewPixels, kMapViewPixels);
  MapViewState drawn;
  const MapViewInputs left = map.Inputs(2.0f, 10, 5), right = map.Inputs(2.0f, 11, 5);
  // The untimed full draw puts the left position into the picture and the state, so the first
  // timed scroll goes from column 10 to 11.
  DrawMapView(picture1, left, drawn);
  bool toRight = true;
  for (auto _ : state) {
    ScrollMapView(picture1, toRight ? right : left, drawn);
    // Turning back each time keeps every step one cell wide; a repeated position would leave
    // nothing to scroll.
    toRight = !toRight;
    benchmark::DoNotOptimize(picture1.Pixels().data());
  }
}
BENCHMARK(BM_ScrollMapViewOneCellZoom2)->Unit(benchmark::kMicrosecond);

// The grid goes onto a canvas with no map drawn on it, so its cost is measured by itself.
void BM_MapGridZoom2(benchmark::State& state) {
  PixelCanvas picture1(kMapViewPixels, kMapViewPixels);
  for (auto _ : state) {
    DrawMapGrid(picture1, 2.0f);
    benchmark::DoNotOptimize(picture1.Pixels().data());
  }
}
BENCHMARK(BM_MapGridZoom2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrivale
