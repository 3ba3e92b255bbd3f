/*
 * Checks the grid lines drawn over a map, world or chooser canvas, the maxima of the two scroll
 * bars with the settling of a position inside them, and the limits kept for stray zoom factors. A
 * grid test fills a canvas with one background colour, lets the grid be drawn and looks at the
 * result twice: FindLines collects the fully white rows and columns, and ExpectOnlyLines then
 * compares pixel by pixel. The scroll and zoom tests need no canvas and compare plain results.
 */
#include "mainwindow/view/map_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "mainwindow/view/view_geometry.h"

namespace ombrivale {
namespace {

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBackground = 0x102030;

// The rows (or columns) of the canvas that are white over their whole
// length, and a check that every other pixel kept the background.
struct GridLines {
  std::vector<int> rows, columns;
};

// One index i serves rows and columns and one bound, Width(), serves both lengths, so the canvas
// must be square.
GridLines FindLines(const PixelCanvas& canvas) {
  GridLines lines;
  auto whole = [&](int i, bool row) {
    for (int k = 0; k < canvas.Width(); ++k) {
      if (canvas.PixelAt(row ? k : i, row ? i : k) != kWhite) return false;
    }
    return true;
  };
  for (int i = 0; i < canvas.Height(); ++i) {
    if (whole(i, true)) lines.rows.push_back(i);
    if (whole(i, false)) lines.columns.push_back(i);
  }
  return lines;
}

// Multiples of the spacing below 512: a spacing of 128 gives 0, 128, 256 and 384. The spacing must
// be above 0, or the loop would not end.
std::vector<int> Every(int spacing) {
  std::vector<int> at;
  for (int v = 0; v < 512; v += spacing) at.push_back(v);
  return at;
}

// A failed ASSERT_EQ leaves only this helper, so the first wrong pixel ends the comparison while
// the calling test goes on.
void ExpectOnlyLines(const PixelCanvas& canvas, int spacing) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool onLine = x % spacing == 0 || y % spacing == 0;
      ASSERT_EQ(canvas.PixelAt(x, y), onLine ? kWhite : kBackground) << x << "," << y;
    }
  }
}

TEST(MapGrid, LinesFollowTheCellsAtEveryZoom) {
  struct Case {
    float zoom;
    int spacing;
  };
  for (const Case& c : {Case{0.25f, 128}, Case{0.5f, 64}, Case{1.0f, 32}, Case{2.0f, 16}}) {
    SCOPED_TRACE(c.zoom);
    PixelCanvas view(kMapViewPixels, kMapViewPixels);
    view.Fill(kBackground);
    DrawMapGrid(view, c.zoom);
    const GridLines lines = FindLines(view);
    // Zoom x 16 + 1 lines each way; the last, at 512, lies outside the view.
    EXPECT_EQ(lines.rows, Every(c.spacing));
    EXPECT_EQ(lines.columns, Every(c.spacing));
    ExpectOnlyLines(view, c.spacing);
  }
}

TEST(MapGrid, WorldAndChooserGrids) {
  PixelCanvas world(kMapViewPixels, kMapViewPixels);
  world.Fill(kBackground);
  DrawWorldGrid(world);
  EXPECT_EQ(FindLines(world).rows, Every(16));
  ExpectOnlyLines(world, 16);

  PixelCanvas chooser(kMapViewPixels, kMapViewPixels);
  chooser.Fill(kBackground);
  DrawChooserGrid(chooser);
  EXPECT_EQ(FindLines(chooser).columns, Every(32));
  ExpectOnlyLines(chooser, 32);
}

TEST(ScrollMaximum, LargestLayerLessTheCellsShownHeldAtZero) {
  struct Case {
    std::string a, b, c;
    float zoom;
    int maximum;
  };
  // The view shows 16 x zoom cells, which come off the largest of the three sizes: 64 - 8 = 56 at
  // zoom 0.5. The size 300 is first cut to 255, so 255 - 16 = 239.
  const Case cases[] = {
      {"64", "32", "16", 1.0f, 48},
      {"64", "32", "16", 0.5f, 56},
      {"16", "32", "64", 0.25f, 60},
      {"16", "16", "16", 2.0f, 0},  // 16 - 32 would be -16
      {"0", "0", "0", 1.0f, 0},     // the fields at start-up
      {"abc", "32", "", 1.0f, 16},  // no number counts as 0
      {"300", "0", "0", 1.0f, 239}, // held to a byte
      {"-40", "20", "0", 1.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " " + c.b + " " + c.c);
    EXPECT_EQ(HScroll1Maximum(c.a, c.b, c.c, c.zoom), c.maximum);
    EXPECT_EQ(VScroll1Maximum(c.c, c.a, c.b, c.zoom), c.maximum);
  }
}

TEST(ScrollMaximum, ThePositionSettlesInsideTheRange) {
  EXPECT_EQ(SettledScrollValue(5, -16), 0);
  EXPECT_EQ(SettledScrollValue(-3, 10), 0);
  EXPECT_EQ(SettledScrollValue(50, 48), 48);
  EXPECT_EQ(SettledScrollValue(20, 48), 20);
  EXPECT_EQ(SettledScrollValue(0, 0), 0);
}

TEST(ViewGeometry, StrayZoomFactorsStayInsideTheViewsRange) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // NaN compares false with any number, so a plain pair of range comparisons would let it through.
  for (float zoom : {0.0f, -1.0f, 100.0f, kInfinity, std::numeric_limits<float>::quiet_NaN()}) {
    const ViewGeometry view = ViewGeometryForZoom(zoom);
    EXPECT_GE(view.cellsPerSide, 4) << zoom;
    EXPECT_LE(view.cellsPerSide, 32) << zoom;
    EXPECT_EQ(view.cellPixels * view.cellsPerSide, 512) << zoom;
  }
}

}  // namespace
}  // namespace ombrivale
