/*
 * Checks how the map view is composed from three tile layers, how it is scrolled, how a single
 * cell is repainted, and how the tile preview and the tile chooser are filled. The base fixture
 * owns the pixel tables, the layers, the canvas and the scroll state; a test writes tile numbers
 * and tile pixels, adjusts the inputs, draws and reads pixels back. DrawMapView notes its scroll
 * position in the state, and ScrollMapView is handed that same state afterwards, so a full draw
 * has to come first. The larger tests compare the picture with a fresh full redraw or with
 * ReferencePixel, a slow composition of one pixel at a time.
 */
#include "mainwindow/view/map_view_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ombrivale {
namespace {

// Each table gets its own colour, so a drawn pixel tells which table it came from. None of them is
// 0, because a 0 pixel counts as transparent.
constexpr Pixel kL1Hi = 0x110000, kL1Lo = 0x220000, kL2Hi = 0x003300, kL2Lo = 0x004400, kL3 = 0x000055;

void FillTile(Tile16Table& table, int tile, Pixel value) { table[static_cast<std::size_t>(tile)].fill(value); }

// GoogleTest builds a new fixture object for each test, so no tile, cell or scroll position
// carries over from one test to the next. Tests set only what they need and count on the remaining
// tile pixels being transparent.
class MapViewDrawing : public ::testing::Test {
 protected:
  // Neutral inputs: three layers of 16 x 16 cells, tile 0 selected, layer 3 decoded and blended,
  // and a location at which layer 3 may be drawn. Text2 and Text5 are the width and height of
  // layer 1, Text1 and Text3 those of layer 2, Text21 and Text22 those of layer 3. Zoom, scroll
  // values and view boxes keep their defaults.
  MapViewInputs Inputs() const {
    MapViewInputs in(*tables, layer1, layer2, layer3);
    in.Text2 = in.Text5 = in.Text1 = in.Text3 = in.Text21 = in.Text22 = "16";
    in.Text23 = "0";
    in.Text25 = "1A0000";
    in.Text15 = "0";
    in.Layer3Enabled = true;
    return in;
  }

  // The pixel at (x, y) after a full redraw with `in`.
  Pixel DrawnAt(const MapViewInputs& in, int x, int y) {
    DrawMapView(picture1, in, state);
    return picture1.PixelAt(x, y);
  }

  std::unique_ptr<TilePixelTables> tables = MakeTilePixelTables();
  MapLayer layer1, layer2, layer3;
  PixelCanvas picture1{kMapViewPixels, kMapViewPixels};
  MapViewState state;
};

// Which tables hold a pixel at index 0 of tile 1, and what wins.
struct OrderCase {
  const char* name;
  std::uint8_t priority;
  bool l3, l2Lo, l1Lo, l2Hi, l1Hi;
  Pixel expected;
};

TEST_F(MapViewDrawing, LayersStackInTheirPriorityOrder) {
  // From bottom to top the order is layer 2 normal, layer 1 normal, layer 2 priority, layer 1
  // priority. Layer 3 goes in below them at position 0, between the two normal tables at 1, and on
  // top at 2; position 3 matches no place, so it is not drawn.
  const OrderCase cases[] = {
      {"everything, layer 3 lowest", 0, true, true, true, true, true, kL1Hi},
      {"everything, layer 3 on top", 2, true, true, true, true, true, kL3},
      {"layer 3 at 0 under layer 2 normal", 0, true, true, false, false, false, kL2Lo},
      {"layer 3 at 1 over layer 2 normal", 1, true, true, false, false, false, kL3},
      {"layer 3 at 1 under layer 1 normal", 1, true, true, true, false, false, kL1Lo},
      {"layer 3 at 1 under layer 2 priority", 1, true, false, false, true, false, kL2Hi},
      {"layer 1 normal over layer 2 normal", 0, false, true, true, false, false, kL1Lo},
      {"layer 2 priority over layer 1 normal", 0, false, false, true, true, false, kL2Hi},
      {"layer 1 priority over layer 2 priority", 0, false, false, false, true, true, kL1Hi},
      {"layer 3 at 2 over layer 1 priority", 2, true, false, false, false, true, kL3},
      {"a fourth position draws no layer 3", 3, true, false, false, false, false, 0},
      {"nothing anywhere is black", 0, false, false, false, false, false, 0},
  };
  layer1.at(0, 0) = layer2.at(0, 0) = layer3.at(0, 0) = 1;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The five tables are set or cleared on each pass, otherwise a pixel of the previous case
    // could win in this one.
    tables->layer3Tiles16[1][0] = c.l3 ? kL3 : 0;
    tables->layer2Tiles16Lo[1][0] = c.l2Lo ? kL2Lo : 0;
    tables->layer1Tiles16Lo[1][0] = c.l1Lo ? kL1Lo : 0;
    tables->layer2Tiles16Hi[1][0] = c.l2Hi ? kL2Hi : 0;
    tables->layer1Tiles16Hi[1][0] = c.l1Hi ? kL1Hi : 0;
    MapViewInputs in = Inputs();
    in.Text23 = "6";  // layer 3 covers what lies below, so that the winner shows unchanged
    in.Layer3Priority = c.priority;
    EXPECT_EQ(DrawnAt(in, 0, 0), c.expected);
  }
}

TEST_F(MapViewDrawing, ViewBoxesAndTheLayer3FlagHideLayers) {
  layer1.at(0, 0) = layer2.at(0, 0) = layer3.at(0, 0) = 1;
  tables->layer1Tiles16Lo[1][0] = kL1Lo;
  tables->layer2Tiles16Hi[1][0] = kL2Hi;
  tables->layer3Tiles16[1][0] = kL3;
  // Layers are peeled off from the top: with each box that stops being ticked, the next lower
  // colour has to appear, until black is left.
  MapViewInputs in = Inputs();
  in.Text23 = "6";
  in.Layer3Priority = 2;
  EXPECT_EQ(DrawnAt(in, 0, 0), kL3);
  in.Check7 = 0;
  EXPECT_EQ(DrawnAt(in, 0, 0), kL2Hi);
  in.Check6 = 2;  // only the value 1 counts as ticked
  EXPECT_EQ(DrawnAt(in, 0, 0), kL1Lo);
  in.Check5 = 0;
  EXPECT_EQ(DrawnAt(in, 0, 0), 0u) << "every layer hidden: black";
  in = Inputs();
  in.Text23 = "6";
  in.Layer3Priority = 2;
  in.Layer3Enabled = false;
  EXPECT_EQ(DrawnAt(in, 0, 0), kL2Hi) << "a map without decoded layer 3 draws none";
}

TEST_F(MapViewDrawing, Layer3IsBlendedAsTheMeanOfEachChannel) {
  layer1.at(0, 0) = layer3.at(0, 0) = 1;
  tables->layer3Tiles16[1].fill(0xF8F8F8);
  tables->layer1Tiles16Hi[1][0] = 0xF80000;
  MapViewInputs in = Inputs();
  // At position 0 layer 3 is blended with the black start value, and the priority pixel of layer 1
  // would then cover it at tile pixel 0. View pixel 2 is therefore read: at 32 pixels a cell it
  // shows tile pixel 1, where layer 1 is empty. Half of 0xF8 (248) is 124, or 0x7C.
  in.Layer3Priority = 0;
  EXPECT_EQ(DrawnAt(in, 2, 0), 0x7C7C7Cu) << "over nothing: 124 in every channel";
  in.Layer3Priority = 2;
  EXPECT_EQ(DrawnAt(in, 0, 0), 0xF87C7Cu) << "over red 248: 248, 124, 124";
  in.Text23 = "6";
  EXPECT_EQ(DrawnAt(in, 0, 0), 0xF8F8F8u) << "graphics 6 replaces";
  in.Text23 = " 06 ";
  EXPECT_EQ(DrawnAt(in, 0, 0), 0xF8F8F8u) << "the number 6, however written";
  in.Text23 = "6a";
  EXPECT_EQ(DrawnAt(in, 0, 0), 0xF87C7Cu) << "not a number: blended";
}

TEST(MeanPixel, RoundsHalvesToTheEvenNeighbourPerChannel) {
  struct Case {
    Pixel a, b, mean;
  };
  // The pairs tell rounding to even apart from its neighbours: cutting off would turn 1.5 into 1,
  // and rounding halves up would turn 2.5 into 3 and 254.5 into 255. In 0x010203 with 0x020304 the
  // channels give 1.5, 2.5 and 3.5, hence 2, 2 and 4.
  const Case cases[] = {
      {0x000001, 0x000002, 0x000002},  // 1.5 -> 2
      {0x000002, 0x000003, 0x000002},  // 2.5 -> 2
      {0x0000FF, 0x000000, 0x000080},  // 127.5 -> 128
      {0x0000FF, 0x0000FE, 0x0000FE},  // 254.5 -> 254
      {0x010203, 0x020304, 0x020204},  // each channel on its own
      {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {0xFF000000, 0xAB000010, 0x000008},  // bits 24-31 are dropped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeanPixel(c.a, c.b), c.mean) << std::hex << c.a << " " << c.b;
  }
}

TEST_F(MapViewDrawing, TheNoLayer3LocationIsMatchedExactly) {
  struct Case {
    const char* location;
    bool layer3Drawn;
  };
  // The text is compared as it stands, not as a number: lower case, a leading zero or a trailing
  // blank makes it another location, and layer 3 is drawn again.
  const Case cases[] = {{"19D3B0", false}, {"19d3b0", true}, {"019D3B0", true}, {"19D3B0 ", true}, {"", true}};
  layer3.at(0, 0) = 1;
  tables->layer3Tiles16[1].fill(0x101010);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    MapViewInputs in = Inputs();
    in.Text25 = c.location;
    // Layer 3 is blended with black here, so 0x10 in each channel comes out as 0x08.
    const Pixel expected = c.layer3Drawn ? 0x080808 : 0;
    EXPECT_EQ(DrawnAt(in, 0, 0), expected);
    // The canvas is spoilt first, so that the pixel left by the full redraw cannot pass for the
    // result of the cell redraw.
    picture1.Fill(0xABCDEF);
    in.editLayer = EditLayer::Layer1;
    DrawMapCell(picture1, in, 0, 0, 0, 0, 1);
    EXPECT_EQ(picture1.PixelAt(0, 0), expected) << "cell redraw";
  }
}

// Tile t of layer-1 normal tables is the colour 0x100000 + t in its top half;
// tile t of layer 2 priority tables is 0x000100 * t + 0x20 in its bottom half.
class LayerBounds : public MapViewDrawing {
 protected:
  void SetUp() override {
    // Pixels 0 to 127 are the upper eight rows of a tile and 128 to 255 the lower eight, so one
    // view cell shows the tile number of layer 1 above and that of layer 2 below. The constants
    // 0x100000 and 0x20 keep tile 0 from being transparent, so a cell showing tile 0 differs from
    // one that drew nothing.
    for (int t = 0; t < 256; ++t) {
      for (int p = 0; p < 128; ++p) tables->layer1Tiles16Lo[t][p] = 0x100000u + static_cast<Pixel>(t);
      for (int p = 128; p < 256; ++p) tables->layer2Tiles16Hi[t][p] = 0x000100u * static_cast<Pixel>(t) + 0x20u;
    }
  }
  static Pixel Layer1Colour(int t) { return 0x100000u + static_cast<Pixel>(t); }
  static Pixel Layer2Colour(int t) { return 0x000100u * static_cast<Pixel>(t) + 0x20u; }
  // The top-half and bottom-half pixel of view cell (col, row).
  Pixel TopOf(int col, int row, int cell) const { return picture1.PixelAt(col * cell, row * cell); }
  Pixel BottomOf(int col, int row, int cell) const { return picture1.PixelAt(col * cell, row * cell + cell - 1); }
};

TEST_F(LayerBounds, CellsBeyondALayerShowItsTileZero) {
  // Numbers start at 1, and the array is filled well past the 16 columns that the layer is said to
  // have. Column 16 holds tile 17, so drawing it would reveal a bound taken from the array and not
  // from the width text.
  for (int x = 0; x < 128; ++x) layer1.at(x, 0) = static_cast<std::uint8_t>(x % 200 + 1);
  MapViewInputs in = Inputs();
  in.Zoom = 2;  // 32 cells a row, cells of 16 pixels
  DrawMapView(picture1, in, state);
  for (int col = 0; col < 32; ++col) {
    EXPECT_EQ(TopOf(col, 0, 16), Layer1Colour(col < 16 ? col + 1 : 0)) << col;
  }

  for (int x = 0; x < 64; ++x) layer2.at(x, 1) = static_cast<std::uint8_t>(x + 1);
  in = Inputs();
  in.Text1 = "64";
  // View column 0 is now map column 16. Layer 1, 16 cells wide, has ended there, while layer 2
  // goes on with tile x + 1, which is 17.
  in.HScroll1 = 16;
  DrawMapView(picture1, in, state);
  for (int col = 0; col < 16; ++col) {
    EXPECT_EQ(TopOf(col, 1, 32), Layer1Colour(0)) << "16-wide layer 1 at column " << col + 16;
    EXPECT_EQ(BottomOf(col, 1, 32), Layer2Colour(col + 17)) << "64-wide layer 2 at column " << col + 16;
  }
}

TEST_F(LayerBounds, SizesOutsideTheArraysOrNoNumberNeverReadOutside) {
  layer1.at(128, 0) = 5;   // the last column of the array
  layer1.at(0, 64) = 6;    // the last row of the array
  layer1.at(127, 0) = 7;
  MapViewInputs in = Inputs();
  in.Text2 = "300";
  in.Text5 = "200";
  // View columns 7, 8 and 9 are map columns 127, 128 and 129. The width text 300 covers them all,
  // so only the array's own end at column 128 can stop the third.
  in.HScroll1 = 120;
  DrawMapView(picture1, in, state);
  EXPECT_EQ(TopOf(7, 0, 32), Layer1Colour(7));
  EXPECT_EQ(TopOf(8, 0, 32), Layer1Colour(5));
  EXPECT_EQ(TopOf(9, 0, 32), Layer1Colour(0)) << "column 129 lies beyond the array";
  in.HScroll1 = 0;
  // The same for rows: 50 + 14 = 64 is the last row of the array, and 50 + 15 = 65 is past it.
  in.VScroll1 = 50;
  DrawMapView(picture1, in, state);
  EXPECT_EQ(TopOf(0, 14, 32), Layer1Colour(6));
  EXPECT_EQ(TopOf(0, 15, 32), Layer1Colour(0)) << "row 65 lies beyond the array";

  // A width that is empty, negative, too large for an integer or not written as a whole number
  // leaves no columns. Even cell (0, 0), which holds tile 9, must then show tile 0.
  for (const char* width : {"", "abc", "-3", "16.0", "99999999999"}) {
    SCOPED_TRACE(width);
    layer1.at(0, 0) = 9;
    in = Inputs();
    in.Text2 = width;
    DrawMapView(picture1, in, state);
    EXPECT_EQ(TopOf(0, 0, 32), Layer1Colour(0));
  }

  in = Inputs();
  // View column 1 is map column 0 and so inside the layer; it is the row, far below 0, that makes
  // the cell show tile 0.
  in.HScroll1 = -1;
  in.VScroll1 = -70000;
  DrawMapView(picture1, in, state);
  EXPECT_EQ(TopOf(1, 0, 32), Layer1Colour(0)) << "positions before the layer show tile 0";
}

TEST_F(MapViewDrawing, ZoomSetsCellSizeAndCellCount) {
  struct Case {
    float zoom;
    int cell, cells;
  };
  const Case cases[] = {{0.25f, 128, 4}, {0.5f, 64, 8}, {1.0f, 32, 16}, {2.0f, 16, 32}};
  // The 256 pixels of tile 3 differ from each other, so a view pixel tells exactly which tile
  // pixel it was enlarged from.
  for (int p = 0; p < 256; ++p) tables->layer1Tiles16Lo[3][p] = 0x10000u + static_cast<Pixel>(p);
  tables->layer1Tiles16Lo[4].fill(0x444444);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // The corner cell of the last case would lie inside the next, larger view, so the layer starts
    // empty again.
    layer1 = MapLayer{};
    layer1.at(1, 2) = 3;
    layer1.at(c.cells - 1, c.cells - 1) = 4;
    layer1.at(c.cells, 0) = 4;  // just right of the view: never drawn
    // Neither tile has this grey, so a pixel that the redraw skips stays recognisable in the
    // checks for 0 below.
    picture1.Fill(0x777777);
    MapViewInputs in = Inputs();
    in.Text2 = in.Text5 = "64";
    in.Zoom = c.zoom;
    DrawMapView(picture1, in, state);
    const ViewGeometry view = ViewGeometryForZoom(c.zoom);
    EXPECT_EQ(view.cellPixels, c.cell);
    EXPECT_EQ(view.cellsPerSide, c.cells);
    // Cell (1, 2) is the tile enlarged 2 / Zoom times.
    for (int j = 0; j < c.cell; ++j) {
      for (int i = 0; i < c.cell; ++i) {
        // View offsets are scaled back to tile pixels by whole-number division. In a cell of 128
        // pixels the offsets 0 to 7 give tile column 0 and offset 127 gives 15; in a cell of 16
        // pixels each offset is its own column.
        const Pixel want = 0x10000u + static_cast<Pixel>(16 * (j * 16 / c.cell) + i * 16 / c.cell);
        ASSERT_EQ(picture1.PixelAt(c.cell + i, 2 * c.cell + j), want) << i << "," << j;
      }
    }
    EXPECT_EQ(picture1.PixelAt(c.cell - 1, 2 * c.cell), 0u) << "left of the cell: tile 0, transparent";
    EXPECT_EQ(picture1.PixelAt(511, 511), 0x444444u) << "the last cell ends at the view's corner";
    EXPECT_EQ(picture1.PixelAt((c.cells - 1) * c.cell, (c.cells - 1) * c.cell), 0x444444u);
    EXPECT_EQ(picture1.PixelAt((c.cells - 1) * c.cell - 1, (c.cells - 1) * c.cell), 0u);
    EXPECT_EQ(picture1.PixelAt(511, 0), 0u) << "every pixel of the view is drawn";
  }
}

// These two values are what a later ScrollMapView starts from: the distance to move is the new
// scroll position less the one noted here.
TEST_F(MapViewDrawing, FullRedrawNotesItsScrollValues) {
  MapViewInputs in = Inputs();
  in.HScroll1 = 7;
  in.VScroll1 = 3;
  DrawMapView(picture1, in, state);
  EXPECT_EQ(state.DrawnScrollCol, 7);
  EXPECT_EQ(state.DrawnScrollRow, 3);
}

// Layers and tables of varied content, so that every cell differs.
class Scrolling : public MapViewDrawing {
 protected:
  void SetUp() override {
    // The fixed seed gives the same tiles and cells in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    auto fill = [&](Tile16Table& table, Pixel mask) {
      for (auto& tile : table) {
        // About a third of the pixels are 0, so that lower layers show through the upper ones and
        // an error in the order of the layers becomes visible.
        for (auto& px : tile) px = (rng() % 3 == 0) ? 0 : (static_cast<Pixel>(rng()) & mask);
      }
    };
    fill(tables->layer1Tiles16Hi, 0xF8F8F8);
    fill(tables->layer1Tiles16Lo, 0xF8F8F8);
    fill(tables->layer2Tiles16Hi, 0xF8F8F8);
    fill(tables->layer2Tiles16Lo, 0xF8F8F8);
    fill(tables->layer3Tiles16, 0xF8F8F8);
    for (auto& cell : layer1.cells) cell = static_cast<std::uint8_t>(rng());
    for (auto& cell : layer2.cells) cell = static_cast<std::uint8_t>(rng());
    for (auto& cell : layer3.cells) cell = static_cast<std::uint8_t>(rng());
  }

  // The layers have different sizes, 128 x 64, 64 x 32 and 32 x 64 cells, so a view can cross the
  // edge of one layer while it is still inside another. Layer 3 lies at position 1, in the middle
  // of the stack, where a blend depends on what was drawn before it.
  MapViewInputs At(float zoom, int col, int row) const {
    MapViewInputs in = Inputs();
    in.Text2 = "128";
    in.Text5 = "64";
    in.Text1 = "64";
    in.Text3 = "32";
    in.Text21 = "32";
    in.Text22 = "64";
    in.Layer3Priority = 1;
    in.Zoom = zoom;
    in.HScroll1 = col;
    in.VScroll1 = row;
    return in;
  }

  // Draws into a canvas and a state of its own, so that the picture and the noted scroll position
  // under test stay untouched.
  std::vector<Pixel> FullRedraw(const MapViewInputs& in) const {
    PixelCanvas fresh(kMapViewPixels, kMapViewPixels);
    MapViewState fresh_state;
    DrawMapView(fresh, in, fresh_state);
    return fresh.Pixels();
  }
};

TEST_F(Scrolling, EveryScrollEndsAsAFullRedraw) {
  struct Move {
    const char* name;
    int dx, dy;  // in cells; a value of 99 stands for the view's cell count + 1
  };
  const Move moves[] = {
      {"right one", 1, 0},        {"left one", -1, 0},          {"down one", 0, 1},
      {"up one", 0, -1},          {"right and down", 1, 1},     {"left and down", -1, 1},
      {"right and up", 2, -3},    {"left and up", -3, -2},      {"past the view right", 99, 0},
      {"past the view up", 0, -99}, {"past the view both", 99, 99},
  };
  for (float zoom : {0.25f, 0.5f, 1.0f, 2.0f}) {
    const int n = ViewGeometryForZoom(zoom).cellsPerSide;
    for (const Move& m : moves) {
      SCOPED_TRACE(testing::Message() << m.name << " at zoom " << zoom);
      // At zoom 1 the view has 16 cells, so 99 becomes 17 and -99 becomes -17. No cell of the old
      // picture is then left to be moved, and the whole view has to be drawn.
      const int dx = m.dx == 99 ? n + 1 : m.dx == -99 ? -(n + 1) : m.dx;
      const int dy = m.dy == 99 ? n + 1 : m.dy == -99 ? -(n + 1) : m.dy;
      // Each move starts from a complete picture at column 40, row 34, which also resets the noted
      // position. The start leaves room for the longest way up: at zoom 2 that is 33 rows, ending
      // at row 1.
      DrawMapView(picture1, At(zoom, 40, 34), state);
      const MapViewInputs moved = At(zoom, 40 + dx, 34 + dy);
      ScrollMapView(picture1, moved, state);
      ASSERT_EQ(picture1.Pixels(), FullRedraw(moved));
      EXPECT_EQ(state.DrawnScrollCol, 40 + dx);
      EXPECT_EQ(state.DrawnScrollRow, 34 + dy);
    }
  }
}

TEST_F(Scrolling, AScrollMovesThePictureAndDrawsOnlyTheUncoveredStrip) {
  DrawMapView(picture1, At(1.0f, 10, 10), state);
  const PixelCanvas before = picture1;
  // New tile pixels show only in cells that the scroll draws.
  tables->layer1Tiles16Hi[0].fill(0x123456);
  for (auto& cell : layer1.cells) cell = 0;

  ScrollMapView(picture1, At(1.0f, 11, 10), state);
  for (int y = 0; y < 512; y += 7) {
    // One cell to the right moves the picture 32 pixels to the left: 480 columns are kept, and the
    // strip from 480 to 511 is uncovered.
    for (int x = 0; x < 480; x += 5) ASSERT_EQ(picture1.PixelAt(x, y), before.PixelAt(x + 32, y)) << x << "," << y;
    EXPECT_EQ(picture1.PixelAt(480, y), 0x123456u) << "view column 15 is drawn anew";
  }

  const PixelCanvas middle = picture1;
  ScrollMapView(picture1, At(1.0f, 11, 9), state);
  for (int y = 32; y < 512; y += 7) {
    for (int x = 0; x < 512; x += 5) ASSERT_EQ(picture1.PixelAt(x, y), middle.PixelAt(x, y - 32)) << x << "," << y;
  }
  EXPECT_EQ(picture1.PixelAt(100, 0), 0x123456u) << "view row 0 is drawn anew";
}

TEST_F(Scrolling, AScrollWithoutChangeRedrawsEveryCell) {
  const MapViewInputs in = At(0.5f, 3, 4);
  DrawMapView(picture1, in, state);
  // With no distance to move there is no uncovered strip, so a scroll that drew strips alone would
  // leave this fill colour standing.
  picture1.Fill(0xABCDEF);
  ScrollMapView(picture1, in, state);
  EXPECT_EQ(picture1.Pixels(), FullRedraw(in));
}

// The composition of one pixel, step by step as the drawing's rules give it.
Pixel ReferencePixel(const TilePixelTables& tables, const MapViewInputs& in, bool heedLayer3Enabled, std::uint8_t t1,
                     std::uint8_t t2, std::uint8_t t3, std::size_t p) {
  const bool noLayer3 = in.Text25 == "19D3B0";
  const bool replace = in.Text23 == "6";
  // heedLayer3Enabled is true for a full view and false for a painted cell, because the cell
  // redraw does not ask whether layer 3 was decoded. The location without layer 3 rules it out in
  // both.
  const bool show3 = in.Check7 == 1 && (in.Layer3Enabled || !heedLayer3Enabled) && !noLayer3;
  Pixel result = 0;
  auto layer = [&](bool shown, Pixel above) {
    if (shown && above != 0) result = above;
  };
  // Blending takes the mean with what has been composed so far, so the place of the three calls
  // below decides the colour. At position 0 the result is still black and layer 3 comes out at
  // half strength.
  auto layer3 = [&](int position) {
    const Pixel above = tables.layer3Tiles16[t3][p];
    if (in.Layer3Priority == position && show3 && above != 0) result = replace ? above : MeanPixel(result, above);
  };
  layer3(0);
  layer(in.Check6 == 1, tables.layer2Tiles16Lo[t2][p]);
  layer3(1);
  layer(in.Check5 == 1, tables.layer1Tiles16Lo[t1][p]);
  layer(in.Check6 == 1, tables.layer2Tiles16Hi[t2][p]);
  layer(in.Check5 == 1, tables.layer1Tiles16Hi[t1][p]);
  layer3(2);
  return result;
}

// Every place and rule of layer 3 and every choice of shown layers, at each
// zoom, on tables whose pixels are all different: the whole view and one
// painted cell against the plain composition of each pixel.
TEST_F(Scrolling, EveryPixelIsComposedAsTheRulesSay) {
  struct Rules {
    std::uint8_t priority;
    const char* graphics;
    const char* location;
    int check5, check6, check7;
    bool layer3Enabled;
  };
  // The first six rows put layer 3 at its three places, blended and then replacing. The others
  // take it away by position, location or missing decoding, or untick view boxes, down to a view
  // with no layer shown.
  const Rules rules[] = {
      {0, "0", "1A0000", 1, 1, 1, true},  {1, "0", "1A0000", 1, 1, 1, true},  {2, "0", "1A0000", 1, 1, 1, true},
      {0, "6", "1A0000", 1, 1, 1, true},  {1, "6", "1A0000", 1, 1, 1, true},  {2, "6", "1A0000", 1, 1, 1, true},
      {3, "0", "1A0000", 1, 1, 1, true},  {1, "0", "19D3B0", 1, 1, 1, true},  {2, "0", "1A0000", 1, 1, 1, false},
      {2, "0", "1A0000", 0, 1, 1, true},  {1, "6", "1A0000", 1, 0, 1, true},  {0, "0", "1A0000", 1, 1, 0, true},
      {2, "0", "1A0000", 0, 0, 1, true},  {1, "0", "1A0000", 0, 0, 0, true},
  };
  for (float zoom : {0.25f, 1.0f, 2.0f}) {
    for (const Rules& r : rules) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", layer 3 at " << int{r.priority} << ", graphics "
                                      << r.graphics << ", location " << r.location << ", boxes " << r.check5
                                      << r.check6 << r.check7 << (r.layer3Enabled ? "" : ", layer 3 not decoded"));
      // Columns from 30 on cross the right edge of layer 3 at 32 at each of these zooms, and at
      // zooms 1 and 2 the rows from 20 on also cross the lower edge of layer 2 at 32.
      MapViewInputs in = At(zoom, 30, 20);
      in.Layer3Priority = r.priority;
      in.Text23 = r.graphics;
      in.Text25 = r.location;
      in.Check5 = r.check5;
      in.Check6 = r.check6;
      in.Check7 = r.check7;
      in.Layer3Enabled = r.layer3Enabled;
      DrawMapView(picture1, in, state);
      const ViewGeometry view = ViewGeometryForZoom(zoom);
      for (int row = 0; row < view.cellsPerSide; ++row) {
        for (int col = 0; col < view.cellsPerSide; ++col) {
          const int x = 30 + col, y = 20 + row;
          // Layer 1 needs no bound here: the furthest cell, at zoom 2, is column 61 and row 51,
          // inside its 128 x 64 cells.
          const std::uint8_t t1 = layer1.at(x, y), t2 = x < 64 && y < 32 ? layer2.at(x, y) : 0;
          const std::uint8_t t3 = x < 32 && r.location != std::string("19D3B0") ? layer3.at(x, y) : 0;
          // A few pixels of every cell, its corners among them.
          for (const int j : {0, 5, view.cellPixels - 1}) {
            for (const int i : {0, 9, view.cellPixels - 1}) {
              const int tx = i * 16 / view.cellPixels, ty = j * 16 / view.cellPixels;
              const auto p = static_cast<std::size_t>(16 * ty + tx);
              ASSERT_EQ(picture1.PixelAt(col * view.cellPixels + i, row * view.cellPixels + j),
                        ReferencePixel(*tables, in, true, t1, t2, t3, p))
                  << "cell " << col << "," << row << " pixel " << i << "," << j;
            }
          }
        }
      }
      // Painting one cell: layer 3 is drawn whether decoded or not, only
      // never at the location of a map without it.
      in.Text15 = "77";
      // Tile 11 must not appear: with layer 1 edited the selected tile 77 takes its place, which
      // is why the reference is given 77, 22 and 33.
      DrawMapCell(picture1, in, 1, 2, 11, 22, 33);
      for (std::size_t p = 0; p < kTilePixelCount; ++p) {
        // The first view pixel of tile pixel p: p = 17 is tile column 1, row 1, and starts at
        // offset (2, 2) in a cell of 32 pixels.
        const int i = static_cast<int>(p % 16) * view.cellPixels / 16;
        const int j = static_cast<int>(p / 16) * view.cellPixels / 16;
        ASSERT_EQ(picture1.PixelAt(view.cellPixels + i, 2 * view.cellPixels + j),
                  ReferencePixel(*tables, in, false, 77, 22, 33, p))
            << "painted cell pixel " << p;
      }
    }
  }
}

// The tile number goes into the high colour byte and a 1 into the low one, so that tile 0 differs
// from black and from the grey that marks undrawn pixels.
class CellRedraw : public MapViewDrawing {
 protected:
  void SetUp() override {
    for (int t = 0; t < 256; ++t) {
      FillTile(tables->layer1Tiles16Lo, t, 0x010000u * static_cast<Pixel>(t) + 1);
    }
    picture1.Fill(0x555555);
  }
};

TEST_F(CellRedraw, DrawsTheSelectedTileIntoTheEditedLayer) {
  // Pixel 255 is the lower right corner of the tile. In the 64-pixel cell at column 2, row 1 it
  // ends at view pixel (191, 127).
  tables->layer2Tiles16Hi[8][255] = 0x00AA00;
  MapViewInputs in = Inputs();
  in.Zoom = 0.5f;  // cells of 64 pixels
  in.Text15 = "7";
  in.editLayer = EditLayer::Layer1;
  DrawMapCell(picture1, in, 2, 1, 3, 8, 0);
  EXPECT_EQ(picture1.PixelAt(128, 64), 0x070001u) << "layer 1 shows the selected tile 7, not 3";
  EXPECT_EQ(picture1.PixelAt(191, 127), 0x00AA00u) << "layer 2 keeps the caller's tile 8";
  EXPECT_EQ(picture1.PixelAt(127, 64), 0x555555u) << "only the one cell is drawn";
  EXPECT_EQ(picture1.PixelAt(192, 64), 0x555555u);

  in.editLayer = EditLayer::Layer2;
  DrawMapCell(picture1, in, 2, 1, 3, 8, 0);
  EXPECT_EQ(picture1.PixelAt(128, 64), 0x030001u) << "with layer 2 edited, layer 1 keeps tile 3";
  // Tile 7 has no pixels in the layer 2 tables, so the corner that showed tile 8 before now lets
  // layer 1 through.
  EXPECT_EQ(picture1.PixelAt(191, 127), 0x030001u) << "and layer 2 shows tile 7";
}

TEST_F(CellRedraw, ASelectedTileFieldWithoutAByteDrawsTileZero) {
  // A number outside 0 to 255 is treated like text that is no number. The result is tile 0 and not
  // the caller's tile 9, so the bad field does not leave the old tile in the picture.
  for (const char* text : {"", "x", "256", "-1", "3.5"}) {
    SCOPED_TRACE(text);
    MapViewInputs in = Inputs();
    in.Text15 = text;
    DrawMapCell(picture1, in, 0, 0, 9, 0, 0);
    EXPECT_EQ(picture1.PixelAt(5, 5), 0x000001u);
  }
  MapViewInputs in = Inputs();
  // Blanks around the number are accepted, and 255 is the largest tile that can be selected.
  in.Text15 = " 255 ";
  DrawMapCell(picture1, in, 0, 0, 9, 0, 0);
  EXPECT_EQ(picture1.PixelAt(5, 5), 0xFF0001u);
}

TEST_F(CellRedraw, DrawsLayer3WithoutAskingTheLayer3Flag) {
  tables->layer3Tiles16[2].fill(0x000080);
  MapViewInputs in = Inputs();
  in.Layer3Enabled = false;
  in.Layer3Priority = 2;
  in.editLayer = EditLayer::Layer1;
  DrawMapCell(picture1, in, 0, 0, 0, 0, 2);
  EXPECT_EQ(picture1.PixelAt(0, 0), 0x000040u) << "(1 + 128) / 2 = 64.5, to the even 64";
}

TEST_F(MapViewDrawing, PreviewShowsTheWholeTileOfTheEditedLayerFourTimes) {
  PixelCanvas picture3(80, 80);
  picture3.Fill(0x999999);
  tables->layer1Tiles16Hi[5][0] = 0xAA0000;  // a priority quadrant
  tables->layer1Tiles16Lo[5][1] = 0x00BB00;  // a normal quadrant
  tables->layer2Tiles16Lo[5].fill(0x0000CC);
  tables->layer3Tiles16[5][17] = 0x00DD00;
  // The tile is enlarged four times: tile pixel 1 covers view columns 4 to 7, and tile pixel 17,
  // at column 1 and row 1, starts at (4, 4). Pixels of the priority and the normal table both
  // appear in the one picture.
  DrawSelectedTilePreview(picture3, *tables, EditLayer::Layer1, 5);
  EXPECT_EQ(picture3.PixelAt(0, 0), 0xAA0000u);
  EXPECT_EQ(picture3.PixelAt(3, 3), 0xAA0000u);
  EXPECT_EQ(picture3.PixelAt(4, 0), 0x00BB00u);
  EXPECT_EQ(picture3.PixelAt(8, 0), 0u) << "transparent is black";
  EXPECT_EQ(picture3.PixelAt(63, 63), 0u);
  EXPECT_EQ(picture3.PixelAt(64, 0), 0x999999u) << "64 x 64 pixels only";
  DrawSelectedTilePreview(picture3, *tables, EditLayer::Layer2, 5);
  EXPECT_EQ(picture3.PixelAt(63, 63), 0x0000CCu);
  DrawSelectedTilePreview(picture3, *tables, EditLayer::Layer3, 5);
  // The preview shows the stored colour of layer 3 in full; a blend with black would have halved
  // it.
  EXPECT_EQ(picture3.PixelAt(4, 4), 0x00DD00u);
  EXPECT_EQ(picture3.PixelAt(0, 0), 0u);
}

TEST_F(MapViewDrawing, ChooserShowsTheLayersTilesSixteenToARow) {
  PixelCanvas chooser(kMapViewPixels, kMapViewPixels);
  for (int t = 0; t < 256; ++t) FillTile(tables->layer2Tiles16Hi, t, 0x000100u * static_cast<Pixel>(t) + 1);
  // The low two colour bytes are already used by the priority table, so this pixel fills only the
  // high byte and the sum 0x442301 has no carry between channels.
  tables->layer2Tiles16Lo[35][255] = 0x440000;
  DrawTilesetWindow(chooser, *tables, EditLayer::Layer2);
  // Tile t stands at column t % 16 and row t / 16 in cells of 32 pixels: 35 is 2 x 16 + 3, hence
  // (96, 64).
  EXPECT_EQ(chooser.PixelAt(96, 64), 0x002301u) << "tile 35 at column 3, row 2";
  EXPECT_EQ(chooser.PixelAt(127, 95), 0x002301u + 0x440000u) << "the priority and normal tables summed";
  EXPECT_EQ(chooser.PixelAt(0, 0), 0x000001u);
  EXPECT_EQ(chooser.PixelAt(511, 511), 0x00FF01u) << "tile 255 fills the last cell";
  EXPECT_EQ(chooser.PixelAt(480, 479), 0x00EF01u) << "tile 239 above it";
}

TEST_F(MapViewDrawing, BlendProceduresApplyOnePixel) {
  CellPixels cell{};
  cell[4] = 0x100000;
  tables->layer3Tiles16[9][4] = 0x300000;
  BlendLayer3Pixel(cell, 4, 9, tables->layer3Tiles16, "0", "1A0000");
  EXPECT_EQ(cell[4], 0x200000u);
  // Graphics 6 would replace the pixel by 0x300000, so the unchanged value proves that the
  // location alone stopped the drawing.
  BlendLayer3Pixel(cell, 4, 9, tables->layer3Tiles16, "6", "19D3B0");
  EXPECT_EQ(cell[4], 0x200000u) << "no layer 3 at that location";
  BlendLayer3Pixel(cell, 4, 9, tables->layer3Tiles16, "6", "19D3B1");
  EXPECT_EQ(cell[4], 0x300000u);
  BlendLayer3Pixel(cell, 256, 9, tables->layer3Tiles16, "0", "1A0000");  // outside the cell: nothing

  CellPixels layer3Tile{};
  layer3Tile[0] = 0x0000F8;
  BlendLayer3PixelSingle(cell, 0, layer3Tile, "0");
  EXPECT_EQ(cell[0], 0x00007Cu);
  BlendLayer3PixelSingle(cell, 0, layer3Tile, "6");
  EXPECT_EQ(cell[0], 0x0000F8u);
  // An index below the cell has to be ignored as well; no value is compared, the call only has to
  // return.
  BlendLayer3PixelSingle(cell, -1, layer3Tile, "6");
}

}  // namespace
}  // namespace ombrivale
