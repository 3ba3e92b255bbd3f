/*
 * Tests a pixel surface that draws lines, stretches bitmaps, copies rectangles and records which
 * area has changed. Small canvases are filled with distinct numbers, so each expected value tells
 * which source pixel it came from. The checks cover clipping at the edges, copies within one
 * canvas, which must read the picture as it was before the copy, and the rounding of stretches.
 * Rectangles and lines leave out their far end, and the changed area is handed out once and then
 * starts again empty.
 */
#include "platform/canvas/pixel_canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ombrivale {
namespace {

// Counting over the whole surface catches stray pixels that checks of single points would miss.
int CountPixels(const PixelCanvas& canvas, Pixel colour) {
  int n = 0;
  for (Pixel p : canvas.Pixels()) n += p == colour ? 1 : 0;
  return n;
}

// A square canvas whose pixel (x, y) is 10 y + x + 1.
PixelCanvas Numbered(int side) {
  // Values start at 1 because an untouched canvas holds 0. They stay distinct only up to a side of
  // 10; beyond that, the end of one row repeats values of the next.
  PixelCanvas canvas(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) canvas.SetPixel(x, y, static_cast<Pixel>(10 * y + x + 1));
  }
  return canvas;
}

TEST(PixelCanvasLine, LeavesOutTheLastPointInEveryDirection) {
  struct Case {
    double x0, y0, x1, y1;
    int firstX, firstY, lastX, lastY;  // drawn ends
    int skippedX, skippedY;             // the end point, not drawn
  };
  // The leftward line is not the rightward one mirrored: from 9 to 2 it draws 9 to 3 and leaves
  // out 2. The end left out is the one given last, whichever way the line runs.
  const Case cases[] = {
      {2, 5, 9, 5, 2, 5, 8, 5, 9, 5},  // rightwards
      {9, 5, 2, 5, 9, 5, 3, 5, 2, 5},  // leftwards
      {4, 1, 4, 8, 4, 1, 4, 7, 4, 8},  // downwards
      {4, 8, 4, 1, 4, 8, 4, 2, 4, 1},  // upwards
  };
  for (const Case& c : cases) {
    PixelCanvas canvas(16, 16);
    canvas.DrawLine(c.x0, c.y0, c.x1, c.y1, 0xFFFFFF);
    EXPECT_EQ(canvas.PixelAt(c.firstX, c.firstY), 0xFFFFFFu);
    EXPECT_EQ(canvas.PixelAt(c.lastX, c.lastY), 0xFFFFFFu);
    EXPECT_EQ(canvas.PixelAt(c.skippedX, c.skippedY), 0u);
    // Seven pixels is the distance between the ends, so nothing beyond the line itself was drawn.
    EXPECT_EQ(CountPixels(canvas, 0xFFFFFF), 7);
  }
}

TEST(PixelCanvasLine, ColourIsAToolkitColourAndZeroLengthDrawsNothing) {
  PixelCanvas canvas(8, 8);
  // Line colours carry red in the lowest byte, while stored pixels carry it in the highest of
  // three, so the bytes are swapped on drawing.
  canvas.DrawLine(0, 0, 4, 0, 0x0000FF);  // toolkit red
  EXPECT_EQ(canvas.PixelAt(1, 0), 0xFF0000u);
  // Without the top byte this is 0x123456: red 56, green 34, blue 12, stored as 0x563412.
  canvas.DrawLine(0, 0, 4, 0, 0xFF123456);  // the top byte is ignored
  EXPECT_EQ(canvas.PixelAt(1, 0), 0x563412u);
  // Start and end are the same point, and since the end is left out, nothing remains to draw.
  canvas.DrawLine(6, 6, 6, 6, 0x00FF00);
  EXPECT_EQ(canvas.PixelAt(6, 6), 0u);
}

TEST(PixelCanvasLine, ClipsToTheSurface) {
  PixelCanvas canvas(512, 512);
  // Valid coordinates run from 0 to 511, so 512 is the first row outside.
  canvas.DrawLine(0, 512, 512, 512, 0xFFFFFF);  // just below the surface
  canvas.DrawLine(512, 0, 512, 512, 0xFFFFFF);  // just right of it
  EXPECT_EQ(CountPixels(canvas, 0xFFFFFF), 0);
  canvas.DrawLine(-100, 3, 600, 3, 0xFFFFFF);   // across, both ends outside
  EXPECT_EQ(CountPixels(canvas, 0xFFFFFF), 512);
  // Here the end point left out is x = 512, already off the surface, so the line still reaches
  // column 511 and adds another 512 pixels.
  canvas.DrawLine(0, 10, 512, 10, 0xFFFFFF);    // ends at the edge: the whole row
  EXPECT_EQ(canvas.PixelAt(511, 10), 0xFFFFFFu);
  EXPECT_EQ(CountPixels(canvas, 0xFFFFFF), 1024);
  canvas.DrawLine(-32, 20, -64, 20, 0xFFFFFF);  // wholly left of it
  EXPECT_EQ(CountPixels(canvas, 0xFFFFFF), 1024);
}

TEST(PixelCanvasStretch, EnlargesByRepeatingPixelsAndClips) {
  std::array<Pixel, 4> bitmap = {1, 2, 3, 4};  // 2 x 2
  PixelCanvas canvas(8, 8);
  canvas.Fill(9);
  // Each source pixel becomes a 2 x 2 block and the result covers 1 to 4 in both directions. Pixel
  // (4, 4) has offset 3, and 3 * 2 / 4 = 1 picks the last source pixel, 4.
  canvas.StretchBitmap(bitmap, 2, 2, 1, 1, 4, 4);
  EXPECT_EQ(canvas.PixelAt(1, 1), 1u);
  EXPECT_EQ(canvas.PixelAt(2, 2), 1u);
  EXPECT_EQ(canvas.PixelAt(3, 1), 2u);
  EXPECT_EQ(canvas.PixelAt(4, 4), 4u);
  EXPECT_EQ(canvas.PixelAt(5, 5), 9u);
  EXPECT_EQ(canvas.PixelAt(0, 0), 9u);
  // Clipping must not shift the picture: canvas row 0 is row 2 of the stretched image, which comes
  // from the second source row, hence 3. Row 2 is offset 4, just past the rectangle.
  canvas.StretchBitmap(bitmap, 2, 2, 6, -2, 4, 4);  // partly outside
  EXPECT_EQ(canvas.PixelAt(6, 0), 3u);
  EXPECT_EQ(canvas.PixelAt(7, 1), 3u);
  EXPECT_EQ(canvas.PixelAt(6, 2), 9u);
  canvas.StretchBitmap(bitmap, 2, 2, 0, 0, 1, 1);  // shrunk: the first pixel
  EXPECT_EQ(canvas.PixelAt(0, 0), 1u);
  canvas.StretchBitmap(std::span<const Pixel>(bitmap).first(3), 2, 2, 0, 0, 8, 8);  // too short: nothing
  EXPECT_EQ(canvas.PixelAt(0, 0), 1u);
}

TEST(PixelCanvasStretch, EveryDestinationPixelShowsItsNearestSourcePixel) {
  // Destination pixel i of a stretch from w to W pixels shows source pixel
  // i w / W, whatever part of the rectangle lies on the canvas.
  std::array<Pixel, 12> bitmap{};
  for (std::size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = static_cast<Pixel>(i + 1);  // 4 x 3
  struct Case {
    int x, y, width, height;
  };
  // The rectangles cover uneven enlargement, starts left of and above the canvas, overhang on the
  // far side, unchanged size and shrinking.
  for (const Case& c : {Case{-1, 0, 8, 6}, Case{-3, -5, 12, 12}, Case{2, 1, 6, 5}, Case{0, 0, 4, 3}, Case{1, 1, 3, 2},
                        Case{-2, 3, 16, 9}}) {
    PixelCanvas canvas(10, 10);
    canvas.Fill(100);
    canvas.StretchBitmap(bitmap, 4, 3, c.x, c.y, c.width, c.height);
    for (int py = 0; py < 10; ++py) {
      for (int px = 0; px < 10; ++px) {
        const int i = px - c.x, j = py - c.y;
        const bool inside = i >= 0 && j >= 0 && i < c.width && j < c.height;
        // The row is rounded down before it is multiplied by the four columns, so the order of the
        // operations matters. For the 6 x 5 rectangle at (2, 1), pixel (6, 4) has i = 4 and j = 3:
        // row 3 * 3 / 5 = 1, column 4 * 4 / 6 = 2, index 6, value 7.
        const Pixel want = inside ? bitmap[static_cast<std::size_t>(j * 3 / c.height * 4 + i * 4 / c.width)] : 100;
        ASSERT_EQ(canvas.PixelAt(px, py), want) << c.x << " " << c.y << " " << c.width << "x" << c.height << " at "
                                                << px << "," << py;
      }
    }
  }
}

TEST(PixelCanvasBlockCopy, OverlappingCopiesWithinOneCanvasInEveryDirection) {
  struct Case {
    int sx, sy, dx, dy;
  };
  // Moved to an offset, and (as the map view scrolls) taken from an offset.
  const Case cases[] = {{0, 0, 1, 0},  {0, 0, -1, 0}, {0, 0, 0, 2},  {0, 0, 0, -2}, {0, 0, 2, 1},
                        {0, 0, -1, -3}, {0, 0, 3, -1}, {1, 0, 0, 0},  {-1, 0, 0, 0}, {0, 2, 0, 0},
                        {0, -2, 0, 0}, {2, 1, 0, 0},  {-1, -3, 0, 0}, {3, -1, 0, 0}};
  for (const Case& c : cases) {
    PixelCanvas canvas = Numbered(6);
    // The expected values come from this untouched copy, since the canvas is both source and
    // target.
    const PixelCanvas before = canvas;
    canvas.BlockCopy(canvas, c.sx, c.sy, 6, 6, c.dx, c.dy);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const int fromX = x - c.dx + c.sx, fromY = y - c.dy + c.sy;
        // The copied block is as large as the canvas, so the first test doubles as the check that
        // the pixel lies in the target rectangle. With a shift of 1 to the right, column 0 fails
        // it; with the source taken from column 1, column 5 would read column 6. Both keep their
        // old value.
        const bool copied = before.Contains(x - c.dx, y - c.dy) && before.Contains(fromX, fromY);
        ASSERT_EQ(canvas.PixelAt(x, y), copied ? before.PixelAt(fromX, fromY) : before.PixelAt(x, y))
            << c.sx << "," << c.sy << " to " << c.dx << "," << c.dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(PixelCanvasStretchCopy, EnlargesARectangleAndMayReadItsOwnCanvas) {
  PixelCanvas source = Numbered(4);
  PixelCanvas target(6, 6);
  target.Fill(99);
  // The source rectangle holds 12, 13, 22 and 23, each repeated as a 2 x 2 block from (1, 1) to
  // (4, 4).
  target.StretchCopy(source, 1, 1, 2, 2, 1, 1, 4, 4);
  EXPECT_EQ(target.PixelAt(0, 0), 99u) << "outside the target rectangle";
  EXPECT_EQ(target.PixelAt(1, 1), 12u);
  EXPECT_EQ(target.PixelAt(2, 2), 12u);
  EXPECT_EQ(target.PixelAt(3, 1), 13u);
  EXPECT_EQ(target.PixelAt(4, 4), 23u);
  EXPECT_EQ(target.PixelAt(5, 5), 99u);

  // Within one canvas every pixel comes from the picture before the copy,
  // although the enlarged rectangle covers its own source.
  source.StretchCopy(source, 0, 0, 2, 2, 0, 0, 4, 4);
  // Reading while writing would go wrong in the first row: pixel 2 takes source pixel 1, which by
  // then would already hold 1 instead of 2.
  const std::vector<Pixel> expected = {1, 1, 2, 2, 1, 1, 2, 2, 11, 11, 12, 12, 11, 11, 12, 12};
  EXPECT_EQ(source.Pixels(), expected);
}

TEST(PixelCanvasBlockCopy, LeavesPixelsWhoseSourceLiesOutside) {
  PixelCanvas source = Numbered(4);
  PixelCanvas target(4, 4);
  target.Fill(99);
  // Target (x, y) reads source (x - 1, y + 2), so column 0 and rows 2 and 3 have no source. Pixel
  // (3, 1) reads (2, 3), which is 33.
  target.BlockCopy(source, -1, 2, 4, 4, 0, 0);
  EXPECT_EQ(target.PixelAt(0, 0), 99u) << "source column -1";
  EXPECT_EQ(target.PixelAt(1, 0), 21u);
  EXPECT_EQ(target.PixelAt(3, 1), 33u);
  EXPECT_EQ(target.PixelAt(1, 2), 99u) << "source row 4";
}

TEST(PixelCanvasBlockCopy, ACopyWithinOneCanvasReadsThePictureBeforeTheCopy) {
  PixelCanvas canvas(4, 1);
  for (int x = 0; x < 4; ++x) canvas.SetPixel(x, 0, static_cast<Pixel>(x + 1));
  canvas.BlockCopy(canvas, 0, 0, 4, 1, 1, 0);
  // Copying from left to right without care would spread the first pixel and give 1, 1, 1, 1.
  const std::vector<Pixel> expected = {1, 1, 2, 3};
  EXPECT_EQ(canvas.Pixels(), expected);
}

TEST(PixelCanvasChangedArea, HoldsWhatEachOperationCoveredInsideTheSurface) {
  const std::array<Pixel, 4> bitmap = {1, 2, 3, 4};
  const PixelCanvas other = Numbered(4);
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; all they need comes
    // in as arguments.
    void (*draw)(PixelCanvas&, const std::array<Pixel, 4>&, const PixelCanvas&);
    PixelArea area;
  };
  // Areas leave out their right and bottom edge, so pixel (3, 4) gives 3, 4 to 4, 5. The block
  // copy loses its first column, whose source is column -1, and so starts at 3 instead of 2. The
  // line's box takes in both ends, even the end point that is not drawn, and is ordered although
  // the line runs leftwards.
  const Case cases[] = {
      {"a pixel", [](PixelCanvas& c, auto&, auto&) { c.SetPixel(3, 4, 7); }, {3, 4, 4, 5}},
      {"a pixel outside", [](PixelCanvas& c, auto&, auto&) { c.SetPixel(10, 4, 7); }, {}},
      {"a fill", [](PixelCanvas& c, auto&, auto&) { c.Fill(7); }, {0, 0, 10, 8}},
      {"a stretch, clipped", [](PixelCanvas& c, auto& b, auto&) { c.StretchBitmap(b, 2, 2, 7, -1, 4, 4); },
       {7, 0, 10, 3}},
      {"a stretch wholly outside", [](PixelCanvas& c, auto& b, auto&) { c.StretchBitmap(b, 2, 2, 10, 0, 4, 4); },
       {}},
      {"a block copy, where its source lies",
       [](PixelCanvas& c, auto&, auto& o) { c.BlockCopy(o, -1, 0, 4, 4, 2, 1); },
       {3, 1, 6, 5}},
      {"a stretched copy, clipped", [](PixelCanvas& c, auto&, auto& o) { c.StretchCopy(o, 0, 0, 2, 2, -2, 6, 4, 4); },
       {0, 6, 2, 8}},
      {"a line: the box of its ends",
       [](PixelCanvas& c, auto&, auto&) { c.DrawLine(8, 2, 2, 5, 0xFFFFFF); },
       {2, 2, 9, 6}},
      {"a line of no length", [](PixelCanvas& c, auto&, auto&) { c.DrawLine(4, 4, 4, 4, 0xFFFFFF); }, {}},
      {"two operations: the area holding both",
       [](PixelCanvas& c, auto&, auto&) {
         // The area is one box around both pixels, from the smaller to the larger coordinate on
         // each axis, so it also holds pixels that were not touched.
         c.SetPixel(1, 6, 7);
         c.SetPixel(8, 2, 7);
       },
       {1, 2, 9, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelCanvas canvas(10, 8);
    EXPECT_TRUE(canvas.TakeChangedArea().Empty()) << "a new canvas has changed nothing";
    c.draw(canvas, bitmap, other);
    const PixelArea area = canvas.TakeChangedArea();
    // For an empty area only its emptiness is checked, since its coordinates carry no meaning.
    if (c.area.Empty()) {
      EXPECT_TRUE(area.Empty());
    } else {
      EXPECT_EQ(area, c.area) << area.x0 << "," << area.y0 << " to " << area.x1 << "," << area.y1;
    }
    EXPECT_TRUE(canvas.TakeChangedArea().Empty()) << "taking the area starts the next one";
  }
}

}  // namespace
}  // namespace ombrivale
