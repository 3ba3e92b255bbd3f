/*
 * Checks the coloured outlines that mark map objects, by drawing them on a PixelCanvas and reading
 * pixels back. The first tests call the drawing functions directly to pin down geometry: cell size
 * from the zoom, origin from the scroll position, runs of long entrances, and clipping. The
 * MarkerRefresh tests then go through RefreshMarkers, which asks a loader for the records of a map
 * before drawing the ticked kinds. There the order of loading and drawing matters, because later
 * outlines cover earlier ones on the same cell.
 */
#include "objects/data/object_markers.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace ombrivale {
namespace {

constexpr Pixel kBackground = 0x000000;
// The marker colours as they land in the view's pixels (0x00RRGGBB).
constexpr Pixel kRed = 0xFF0000, kYellow = 0xFFFF00, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Fills record 0 from its first byte and sets the count to 1. The caller must not pass more bytes
// than a record holds, since the loop doesn't check.
ObjectList OneRecord(std::initializer_list<std::uint8_t> bytes) {
  ObjectList list;
  std::size_t j = 0;
  for (std::uint8_t b : bytes) list.records[0][j++] = b;
  list.count = 1;
  return list;
}

int CountPixels(const PixelCanvas& canvas, Pixel colour) {
  int n = 0;
  for (Pixel p : canvas.Pixels()) n += p == colour ? 1 : 0;
  return n;
}

using Points = std::vector<std::pair<int, int>>;
using Drawer = std::function<void(PixelCanvas&, const ObjectList&, const MarkerView&)>;

// One drawing function with a record it can draw and the colour expected from it. The common
// Drawer signature lets one loop run them all.
struct KindCase {
  const char* name;
  Drawer draw;
  ObjectList records;
  Pixel colour;
};

// DrawNpcMarkers needs a table to write NPC cells into. The lambda below supplies this one to fit
// the Drawer signature, and no test reads it.
NpcPositionTable gPositions{};

// Puts each kind on the same cell. NPC records hold the column in byte 4 and the row in the low
// six bits of byte 5, so 0xC3 means row 3; the other kinds use bytes 0 and 1.
std::vector<KindCase> CellAt2And3() {
  return {
      {"NPC", [](PixelCanvas& c, const ObjectList& l, const MarkerView& v) { DrawNpcMarkers(c, l, gPositions, v); },
       OneRecord({0, 0, 0, 0, 2, 0xC3}), kRed},
      {"chest", DrawChestMarkers, OneRecord({2, 3}), kYellow},
      {"event trigger", DrawEventTriggerMarkers, OneRecord({2, 3}), kBlue},
      {"short entrance", DrawShortEntranceMarkers, OneRecord({2, 3}), kGreen},
      {"long entrance, run 0", DrawLongEntranceMarkers, OneRecord({2, 3, 0}), kGreen},
  };
}

TEST(ObjectMarkers, EachKindOutlinesItsCellInItsColour) {
  for (const KindCase& k : CellAt2And3()) {
    SCOPED_TRACE(k.name);
    PixelCanvas view(512, 512);
    k.draw(view, k.records, MarkerView{});
    // Cell (2, 3) at zoom 1 spans (64, 96) to (96, 128).
    const Points drawn = {{64, 96}, {96, 96}, {96, 128}, {80, 96}, {80, 128}, {64, 112}, {96, 112}};
    // The far edges at x = 96 and y = 128 belong to the outline, so the nearest clear points
    // outside are 97 and 129. The inside stays unfilled.
    const Points clear = {{80, 112}, {63, 96}, {97, 96}, {96, 129}, {64, 129}, {65, 127}};
    for (auto [x, y] : drawn) {
      EXPECT_EQ(view.PixelAt(x, y), k.colour) << x << "," << y;
    }
    for (auto [x, y] : clear) {
      EXPECT_EQ(view.PixelAt(x, y), kBackground) << x << "," << y;
    }
    // Lines end one point short, as the toolkit draws them: the left line
    // stops above the bottom-left corner and the bottom line ends right of it.
    EXPECT_EQ(view.PixelAt(64, 128), kBackground);
    // The outline is 33 pixels wide and high, which makes a ring of 4 * 32 = 128 pixels; the open
    // bottom-left corner takes one away.
    EXPECT_EQ(CountPixels(view, k.colour), 4 * 32 - 1);
  }
}

TEST(ObjectMarkers, CellSideFollowsTheZoom) {
  struct Case {
    float zoom;
    int side;
  };
  // The side is 32 divided by the zoom: 128 pixels at 0.25, 16 at 2.
  for (const Case& c : {Case{0.25f, 128}, Case{0.5f, 64}, Case{1.0f, 32}, Case{2.0f, 16}}) {
    SCOPED_TRACE(c.zoom);
    PixelCanvas view(512, 512);
    MarkerView at;
    at.Zoom = c.zoom;
    at.HScroll1 = 5;
    at.VScroll1 = 7;
    DrawChestMarkers(view, OneRecord({5, 7}), at);
    EXPECT_EQ(view.PixelAt(0, 0), kYellow) << "an object at the scroll position starts at (0, 0)";
    EXPECT_EQ(view.PixelAt(c.side, c.side), kYellow);
    EXPECT_EQ(view.PixelAt(c.side, 0), kYellow);
    EXPECT_EQ(view.PixelAt(c.side + 1, 0), kBackground);
    EXPECT_EQ(view.PixelAt(0, c.side - 1), kYellow);
    EXPECT_EQ(view.PixelAt(1, 1), kBackground);
  }
}

TEST(ObjectMarkers, LongEntrancesOutlineTheirRun) {
  struct Case {
    const char* name;
    std::uint8_t x, y, run;
    int hScroll, vScroll;
    float zoom;
    Points drawn, clear;
  };
  // Bit 7 of the run byte means vertical and the low seven bits are the length. A horizontal run
  // covers one cell more than its length, a vertical one exactly its length: 3 ends at 32 + 4 * 32
  // = 160, and 0x83 at 32 + 3 * 32 = 128. In the third case the right edge is (250 + 10 + 1 - 240)
  // * 16 = 336. In the fourth, 127 cells reach far below the view, so only the top and the two
  // sides show.
  const Case cases[] = {
      {"horizontal, run 3: four cells", 1, 1, 3, 0, 0, 1.0f,
       {{32, 32}, {160, 32}, {160, 48}, {160, 64}, {100, 64}, {32, 63}},
       {{161, 32}, {128, 48}, {96, 48}, {32, 65}}},
      {"vertical, run 0x83: three cells", 1, 1, 0x83, 0, 0, 1.0f,
       {{32, 32}, {64, 32}, {64, 128}, {48, 128}, {32, 100}, {64, 100}},
       {{64, 129}, {48, 64}, {48, 96}, {65, 100}}},
      {"horizontal sum past 255 is not wrapped", 250, 0, 10, 240, 0, 2.0f,
       {{160, 8}, {336, 8}, {336, 16}, {200, 16}},
       {{337, 0}, {80, 0}}},
      {"vertical sum past 255 is not wrapped", 0, 200, 0xFF, 0, 200, 2.0f,
       {{0, 0}, {16, 0}, {16, 511}, {0, 511}},
       {{8, 511}, {17, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelCanvas view(512, 512);
    MarkerView at;
    at.Zoom = c.zoom;
    at.HScroll1 = c.hScroll;
    at.VScroll1 = c.vScroll;
    DrawLongEntranceMarkers(view, OneRecord({c.x, c.y, c.run}), at);
    for (auto [x, y] : c.drawn) EXPECT_EQ(view.PixelAt(x, y), kGreen) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_EQ(view.PixelAt(x, y), kBackground) << x << "," << y;
  }
}

TEST(ObjectMarkers, AVerticalRunOfNoCellsCollapsesToOneTopLine) {
  PixelCanvas view(512, 512);
  // With a length of 0 the bottom edge falls on the top edge at y = 96. Unlike a full cell, the
  // result leaves the corner at x = 64 clear.
  DrawLongEntranceMarkers(view, OneRecord({2, 3, 0x80}), MarkerView{});
  EXPECT_EQ(CountPixels(view, kGreen), 32) << "one cell wide along the top of cell (2, 3)";
  for (int x = 65; x <= 96; ++x) EXPECT_EQ(view.PixelAt(x, 96), kGreen) << x;
  EXPECT_EQ(view.PixelAt(64, 96), kBackground);
}

TEST(ObjectMarkers, NpcMarkersKeepTheNpcCells) {
  NpcPositionTable positions{};
  // A marker value for the table: record 1 has cell data but lies past the count, so this entry
  // must survive.
  positions[1] = {77, 66};
  ObjectList npcs;
  npcs.records[0][4] = 9;
  npcs.records[0][5] = 0xC5;  // row 5; bits 6-7 belong to something else
  npcs.records[1][4] = 3;
  npcs.records[1][5] = 4;
  npcs.count = 1;
  PixelCanvas view(512, 512);
  DrawNpcMarkers(view, npcs, positions, MarkerView{});
  // Drawing also stores the cell in the table, with the row masked: 0xC5 & 0x3F = 5.
  EXPECT_EQ(positions[0][0], 9);
  EXPECT_EQ(positions[0][1], 5);
  EXPECT_EQ(view.PixelAt(9 * 32, 5 * 32), kRed);
  EXPECT_EQ(positions[1][0], 77) << "records past the count are neither drawn nor kept";
  EXPECT_EQ(view.PixelAt(3 * 32, 4 * 32), kBackground);

  npcs.count = 0;
  // The column changes to 1 so that the 9 still found in the table proves that nothing was
  // written.
  npcs.records[0][4] = 1;
  PixelCanvas untouched(512, 512);
  DrawNpcMarkers(untouched, npcs, positions, MarkerView{});
  EXPECT_EQ(positions[0][0], 9) << "a count of 0 does nothing at all";
  // The revision of a canvas that hasn't been drawn on is 0, so this also rules out drawing that
  // leaves no visible trace.
  EXPECT_EQ(untouched.Revision(), 0u);
}

TEST(ObjectMarkers, OnAWorldMapEntrancesAndTriggersFollowTheWorldScrollBars) {
  MarkerView at;
  at.Zoom = 2.0f;
  at.WorldMapMode = true;
  at.HScroll2 = 8;
  at.VScroll2 = 9;
  PixelCanvas view(512, 512);
  DrawShortEntranceMarkers(view, OneRecord({10, 10}), at);
  DrawEventTriggerMarkers(view, OneRecord({12, 12}), at);
  DrawChestMarkers(view, OneRecord({20, 20}), at);
  // The second scroll pair is subtracted first: (10 - 8) * 16 = 32 and (10 - 9) * 16 = 16. The
  // trigger lands likewise on (64, 48).
  EXPECT_EQ(view.PixelAt(32, 16), kGreen);
  EXPECT_EQ(view.PixelAt(48, 32), kGreen) << "16 pixels a cell";
  EXPECT_EQ(view.PixelAt(49, 16), kBackground);
  EXPECT_EQ(view.PixelAt(64, 48), kBlue);
  EXPECT_EQ(view.PixelAt(320, 320), kYellow) << "chests keep the map scroll bars";
}

TEST(ObjectMarkers, OutlinesLeftOfTheViewAreClipped) {
  MarkerView at;
  at.HScroll1 = 1;
  PixelCanvas view(512, 512);
  DrawChestMarkers(view, OneRecord({0, 0}), at);
  EXPECT_EQ(view.PixelAt(0, 16), kYellow) << "the cell's right edge at x = 0";
  // The cell spans x = -32 to 0, so only its right edge is in view, from y = 0 to 32.
  EXPECT_EQ(CountPixels(view, kYellow), 33);
}

// Five kinds, each with one record on cell (2, 3), and a loader that records
// what it is asked for.
class MarkerRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared cell is deliberate: the colour left on its top edge tells which kind was drawn
    // last.
    npcs = OneRecord({0, 0, 0, 0, 2, 3});
    chests = OneRecord({2, 3});
    events = OneRecord({2, 3});
    shorts = OneRecord({2, 3});
    longs = OneRecord({2, 3, 0});
  }
  // The result refers to the fixture's lists, so records a loader changes after this call are
  // still the ones drawn.
  MarkerObjects Objects() { return MarkerObjects{npcs, chests, events, shorts, longs, positions}; }
  ObjectRecordLoader Loader() {
    // Only notes the request and leaves the lists alone, so the records from SetUp are what gets
    // drawn.
    return [this](ObjectKind kind, int map) { loads.emplace_back(kind, map); };
  }
  // The colour on the top edge of cell (2, 3).
  Pixel Top() const { return view.PixelAt(80, 96); }

  ObjectList npcs, chests, events, shorts, longs;
  NpcPositionTable positions{};
  PixelCanvas view{512, 512};
  std::vector<std::pair<ObjectKind, int>> loads;
};

TEST_F(MarkerRefresh, TickedKindsAreReloadedAndDrawnInTheFixedOrder) {
  struct Case {
    MarkerBoxes boxes;
    std::vector<ObjectKind> loaded;
    Pixel top;
  };
  using K = ObjectKind;
  // The boxes stand for NPCs, chests, event triggers and entrances, in that order; the last one
  // covers both long and short entrances. Loading follows a different order, with triggers last,
  // which is why blue wins when everything is ticked.
  const Case cases[] = {
      {{1, 1, 1, 1}, {K::Npc, K::LongEntrance, K::ShortEntrance, K::Chest, K::EventTrigger}, kBlue},
      {{1, 1, 0, 1}, {K::Npc, K::LongEntrance, K::ShortEntrance, K::Chest}, kYellow},
      {{1, 0, 0, 1}, {K::Npc, K::LongEntrance, K::ShortEntrance}, kGreen},
      {{1, 0, 0, 0}, {K::Npc}, kRed},
      {{0, 0, 0, 0}, {}, kBackground},
  };
  for (const Case& c : cases) {
    // The cases share one canvas, so an outline from the case before would otherwise show through.
    view.Fill(kBackground);
    loads.clear();
    RefreshMarkers(view, Objects(), c.boxes, MarkerView{}, 42, Loader());
    std::vector<ObjectKind> kinds;
    for (auto [kind, map] : loads) {
      kinds.push_back(kind);
      EXPECT_EQ(map, 42) << "records of the map selected in the list";
    }
    EXPECT_EQ(kinds, c.loaded);
    EXPECT_EQ(Top(), c.top);
  }
}

TEST_F(MarkerRefresh, RecordsAreDrawnAsTheLoaderLeavesThem) {
  // The list is empty until the loader fills it. A yellow pixel at 5 * 32 = 160 is possible only
  // if loading comes before drawing.
  chests.count = 0;
  const ObjectRecordLoader load = [&](ObjectKind kind, int) {
    if (kind == ObjectKind::Chest) chests = OneRecord({5, 5});
  };
  RefreshMarkers(view, Objects(), MarkerBoxes{0, 1, 0, 0}, MarkerView{}, 3, load);
  EXPECT_EQ(view.PixelAt(160, 160), kYellow);
}

TEST_F(MarkerRefresh, BuildsReloadEveryKindButDrawOnlyTheTickedOnes) {
  RefreshMarkers(view, Objects(), MarkerBoxes{0, 1, 0, 0}, MarkerView{}, 7, Loader(), MarkerReload::AllKinds);
  using K = ObjectKind;
  const std::vector<std::pair<K, int>> expected = {
      {K::Npc, 7}, {K::LongEntrance, 7}, {K::ShortEntrance, 7}, {K::Chest, 7}, {K::EventTrigger, 7}};
  EXPECT_EQ(loads, expected);
  EXPECT_EQ(Top(), kYellow);
  EXPECT_EQ(CountPixels(view, kYellow), 4 * 32 - 1);
}

TEST_F(MarkerRefresh, OverAWorldMapOnlyEntrancesAndTriggers) {
  // Each kind gets its own cell, inside the view at 16 pixels a cell, so a kind drawn by mistake
  // would show up in the pixel counts instead of being hidden or clipped.
  npcs = OneRecord({0, 0, 0, 0, 20, 20});
  chests = OneRecord({21, 21});
  longs = OneRecord({22, 22, 0});
  shorts = OneRecord({10, 10});
  events = OneRecord({12, 12});
  MarkerView at;
  at.Zoom = 2.0f;
  at.WorldMapMode = true;
  at.HScroll2 = 8;
  at.VScroll2 = 8;
  // World map mode overrides both the ticked boxes and AllKinds: NPCs, long entrances and chests
  // are neither loaded nor drawn.
  RefreshMarkers(view, Objects(), MarkerBoxes{1, 1, 1, 1}, at, 0, Loader(), MarkerReload::AllKinds);
  const std::vector<std::pair<ObjectKind, int>> expected = {{ObjectKind::ShortEntrance, 0},
                                                            {ObjectKind::EventTrigger, 0}};
  EXPECT_EQ(loads, expected);
  EXPECT_EQ(view.PixelAt(40, 32), kGreen);
  EXPECT_EQ(view.PixelAt(72, 64), kBlue);
  EXPECT_EQ(CountPixels(view, kRed) + CountPixels(view, kYellow), 0);
  // One outline with sides of 16 pixels, less its open corner, is 63 pixels.
  EXPECT_EQ(CountPixels(view, kGreen), 4 * 16 - 1) << "no long entrance";
}

TEST_F(MarkerRefresh, NothingWhileNoMapIsSelected) {
  // A map number of -1 means no selection and stops the refresh before the first load, even with
  // AllKinds; map 0 in the test above is a valid selection.
  RefreshMarkers(view, Objects(), MarkerBoxes{1, 1, 1, 1}, MarkerView{}, -1, Loader(), MarkerReload::AllKinds);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(view.Revision(), 0u);
}

}  // namespace
}  // namespace ombrivale
