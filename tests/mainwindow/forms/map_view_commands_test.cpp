/*
 * Checks the drawn map view of Form1 by comparing the canvas of Picture1 with pictures that
 * BuildableMap works out independently. A test opens the image, selects the map and builds the
 * tileset, and from then on zooming, scrolling, grid, layer and marker changes act on that
 * picture. The drawing code remembers the scroll position of the last picture in EditorState, so
 * the tests mix small moves, jumps and skipped redraws and expect the result of a full redraw each
 * time. Further tests type bad or oversized numbers into the fields and check that a refused build
 * changes nothing.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"

namespace ombrivale::testing {
namespace {

using View = BuildableMap::View;

constexpr Pixel kWhite = 0xFFFFFF;

// Wraps the buttons in named helpers and compares the canvas with the model picture. Selecting a
// map draws nothing by itself, so most tests call BuildTileset right after OpenAndSelect.
class Form1MapView : public Form1Test {
 protected:
  Form1MapView() : map(image) {}

  void OpenAndSelect() {
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
  }
  void BuildTileset() { form->Command3->click(); }
  void BuildRefreshMap() { form->Command2->click(); }
  // Zooming in halves state().Zoom. A cell is 32 / Zoom pixels wide, so 0.5 gives 64 pixels and
  // shows 8 cells across the 512-pixel view, while 2 gives 16 pixels and 32 cells.
  void ZoomIn() { form->Command4->click(); }
  void ZoomOut() { form->Command5->click(); }

  // Refers to the live canvas, which later redraws change. A test that needs an earlier picture
  // must store it in a PixelCanvas of its own.
  const PixelCanvas& picture() const { return form->Picture1->Canvas(); }

  // The view shows exactly the hand-made picture of the map.
  ::testing::AssertionResult Shows(const View& v) const {
    // Compares whole pictures, so stray pixels outside the cells a test has in mind fail as well.
    // The result lists each reported position in decimal with the colour found there in
    // hexadecimal.
    const auto differing = DifferingPixels(picture(), BuildableMap::Picture(v));
    if (differing.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "view at H " << v.H << ", V " << v.V << ", zoom " << v.zoom
                                                 << " differs at";
    for (const auto& [x, y] : differing)
      failure << " (" << x << ", " << y << ") 0x" << std::hex << picture().PixelAt(x, y) << std::dec;
    return failure;
  }

  // Must stay declared before map: members are initialised in the order of declaration, and map
  // takes the image in its constructor.
  SyntheticImage image;
  BuildableMap map;
};

TEST_F(Form1MapView, BuildTilesetDecodesTheFieldsAndDrawsTheMap) {
  OpenAndSelect();
  EXPECT_EQ(picture().PixelAt(0, 0), 0u) << "selecting a map draws nothing";
  BuildTileset();

  // Cell (0, 0): layer 1's quadrant at the top left, layer 2 elsewhere; each
  // tile pixel is 2 x 2 view pixels at zoom 1.
  const Pixel layer1At00 = BuildableMap::Colour(BuildableMap::TileByteOf(BuildableMap::Layer1Cell(0, 0)));
  const Pixel layer2At00 = BuildableMap::Colour(16 + BuildableMap::TileByteOf(BuildableMap::Layer2Cell(0, 0)));
  // A cell is 32 x 32 view pixels made of four 16 x 16 quadrants, so (15, 15) is the last pixel of
  // the first quadrant, (16, 0) the first of the next and (31, 31) the last of the cell.
  EXPECT_EQ(picture().PixelAt(0, 0), layer1At00);
  EXPECT_EQ(picture().PixelAt(15, 15), layer1At00);
  EXPECT_EQ(picture().PixelAt(16, 0), layer2At00);
  EXPECT_EQ(picture().PixelAt(31, 31), layer2At00);
  // Cell (2, 1): layer 3 lies half transparent over layer 1's quadrant.
  const Pixel layer1At21 = BuildableMap::Colour(BuildableMap::TileByteOf(BuildableMap::Layer1Cell(2, 1)));
  // Cell (2, 1) starts at pixel (64, 32). The blended colour must differ from both plain colours,
  // so drawing either one opaque fails; the neighbouring cell (3, 1) at x = 96 shows layer 1
  // unblended.
  EXPECT_NE(picture().PixelAt(64, 32), layer1At21);
  EXPECT_NE(picture().PixelAt(64, 32), BuildableMap::Colour(3));
  EXPECT_EQ(picture().PixelAt(96, 32), BuildableMap::Colour(BuildableMap::TileByteOf(BuildableMap::Layer1Cell(3, 1))));
  EXPECT_TRUE(Shows(View{}));

  const EditorState& s = state();
  EXPECT_EQ(s.Build->graphicsSetPos, (GraphicsSetOffsets{0x1000, 0x2000, 0x3000, 0x4000}));
  EXPECT_EQ(s.Build->graphicsSet[3], 12);
  EXPECT_EQ(s.Build->formationPosA, 0x100);
  EXPECT_EQ(s.Build->formationPosB, 0x1000);
  EXPECT_EQ(s.Build->layer3GfxPos, kLayer3GfxData + 0x200);
  EXPECT_FALSE(s.LayerViewChanged);
  EXPECT_FALSE(s.WorldMapMode);
  EXPECT_TRUE(s.Saved);
  EXPECT_EQ(s.MapView.DrawnScrollCol, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// Typing into a field changes no decoded data. Only Build Tileset reads the palette field and
// decodes again, so the refresh in between must still give the old picture.
TEST_F(Form1MapView, TypedTileFieldsTakeEffectAtTheNextBuildTilesetOnly) {
  OpenAndSelect();
  BuildTileset();
  // Palette 3 starts 128 colours further on.
  form->Text13->setText("3");
  BuildRefreshMap();
  EXPECT_TRUE(Shows(View{})) << "Build/Refresh Map draws with the tables of the last Build Tileset";
  BuildTileset();
  EXPECT_EQ(picture().PixelAt(0, 0),
            BuildableMap::Colour(128 + BuildableMap::TileByteOf(BuildableMap::Layer1Cell(0, 0))));
}

TEST_F(Form1MapView, BuildsSetTheScrollMaximaFromTheLargestLayerAtTheZoom) {
  OpenAndSelect();
  // Widths 32, 16, 16 and heights 64, 16, 16.
  struct Case {
    int zoomIns, zoomOuts;
    int hMaximum, vMaximum;
  };
  const Case cases[] = {{0, 0, 16, 48}, {1, 0, 24, 56}, {2, 0, 28, 60}, {0, 1, 0, 32}};
  // A maximum is the largest layer size less the 16 * Zoom cells in view. At zoom 0.5 that is 32 -
  // 8 = 24 and 64 - 8 = 56; at zoom 2 it is 32 - 32 = 0 and 64 - 32 = 32. The loop at the end
  // steps back to 1, from which the next case counts its clicks; the factors are powers of two, so
  // comparing floats exactly works.
  for (const Case& c : cases) {
    for (int i = 0; i < c.zoomIns; ++i) ZoomIn();
    for (int i = 0; i < c.zoomOuts; ++i) ZoomOut();
    BuildTileset();
    EXPECT_EQ(form->HScroll1->maximum(), c.hMaximum) << "zoom " << state().Zoom;
    EXPECT_EQ(form->VScroll1->maximum(), c.vMaximum) << "zoom " << state().Zoom;
    EXPECT_EQ(form->HScroll1->minimum(), 0);
    EXPECT_EQ(form->VScroll1->minimum(), 0);
    EXPECT_TRUE(Shows(View{0, 0, state().Zoom}));
    while (state().Zoom != 1.0f) state().Zoom < 1.0f ? ZoomOut() : ZoomIn();
  }

  // Narrower than the view: the maximum is held at 0, not below.
  form->Text2->setText("16");
  // At zoom 2 the rule gives 16 - 32 = -16. QScrollBar lowers its minimum along with a maximum
  // below it, so a negative maximum would also allow negative positions; hence the check of the
  // minimum.
  ZoomOut();
  BuildRefreshMap();
  EXPECT_EQ(form->HScroll1->minimum(), 0);
  EXPECT_EQ(form->HScroll1->maximum(), 0);
  EXPECT_EQ(form->HScroll1->value(), 0);
}

// The factor stops at 0.25 and at 2: a further click repeats the last text instead of halving or
// doubling again.
TEST_F(Form1MapView, ZoomButtonsStepThroughTheFourFactors) {
  // No image open: only the factor and its text change.
  const std::vector<std::string> zoomingIn = {"0.5", "0.25", "0.25"};
  for (const std::string& text : zoomingIn) {
    ZoomIn();
    EXPECT_EQ(form->Text4->text().toStdString(), text);
  }
  const std::vector<std::string> zoomingOut = {"0.5", "1", "2", "2"};
  for (const std::string& text : zoomingOut) {
    ZoomOut();
    EXPECT_EQ(form->Text4->text().toStdString(), text);
  }
  EXPECT_EQ(state().Zoom, 2.0f);
  EXPECT_EQ(DifferingPixels(picture(), PixelCanvas(512, 512)).size(), 0u) << "nothing drawn without an image";
}

TEST_F(Form1MapView, ZoomRedrawsAtTheNewFactorKeepingTheScrollPosition) {
  OpenAndSelect();
  BuildTileset();
  form->HScroll1->setValue(10);
  form->VScroll1->setValue(20);
  ZoomIn();
  EXPECT_TRUE(Shows(View{10, 20, 0.5f}));
  ZoomOut();
  ZoomOut();
  // From column 10 the 32 visible cells reach column 41, past the 32 columns of layer 1.
  EXPECT_TRUE(Shows(View{10, 20, 2.0f})) << "cells past a layer's size show its tile 0";
  EXPECT_EQ(form->HScroll1->maximum(), 16) << "the maxima follow the factor at the next scroll";

  // A scroll sets the maximum of its own bar only: the vertical one drops to 64 - 32 = 32, while
  // the horizontal one keeps 16 from the build at zoom 1.
  form->VScroll1->setValue(21);
  EXPECT_EQ(form->VScroll1->maximum(), 32);
  EXPECT_EQ(form->HScroll1->maximum(), 16);
  EXPECT_TRUE(Shows(View{10, 21, 2.0f}));
}

TEST_F(Form1MapView, GridOnDrawsWhiteLinesAndGridOffRemovesThem) {
  OpenAndSelect();
  BuildTileset();
  form->Option4->setChecked(true);
  const PixelCanvas model = BuildableMap::Picture(View{});
  // Lines lie at the multiples of 32 from 0 to 480. Every seventh pixel along each one is sampled,
  // which covers the whole length without testing each pixel.
  for (int k = 0; k < 16; ++k) {
    for (int i = 0; i < 512; i += 7) {
      ASSERT_EQ(picture().PixelAt(i, 32 * k), kWhite) << i << ", " << 32 * k;
      ASSERT_EQ(picture().PixelAt(32 * k, i), kWhite) << 32 * k << ", " << i;
    }
  }
  EXPECT_EQ(picture().PixelAt(5, 5), model.PixelAt(5, 5));
  EXPECT_EQ(picture().PixelAt(511, 300), model.PixelAt(511, 300)) << "the last line lies at 512, outside";

  // Every redraw draws the grid again while it is on: zoom 0.25, 128 apart.
  ZoomIn();
  ZoomIn();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(picture().PixelAt(300, 128 * k), kWhite);
  // Row 32 held a line at zoom 1 but is no multiple of 128, so this pixel must show the map again.
  EXPECT_EQ(picture().PixelAt(300, 32), BuildableMap::Picture(View{0, 0, 0.25f}).PixelAt(300, 32));
  ZoomOut();
  ZoomOut();
  form->HScroll1->setValue(1);
  EXPECT_EQ(picture().PixelAt(100, 64), kWhite);

  form->Option5->setChecked(true);
  EXPECT_TRUE(Shows(View{1, 0})) << "no line left anywhere";
}

// At zoom 1 the view shows 16 x 16 cells. The vertical move from 0 to 40 shares no row with the
// old picture, while the horizontal one from 1 to 16 shares a single column, so both partial and
// complete replacement are compared with a full redraw.
TEST_F(Form1MapView, ScrollingShowsWhatAFullRedrawShows) {
  OpenAndSelect();
  BuildTileset();
  struct Move {
    QScrollBar* bar;
    int value;
  };
  // Single steps both ways, jumps larger than the view, and the far corner.
  const Move moves[] = {{form->HScroll1, 3},  {form->VScroll1, 5},  {form->HScroll1, 1},  {form->VScroll1, 0},
                        {form->VScroll1, 40}, {form->HScroll1, 16}, {form->VScroll1, 48}, {form->HScroll1, 0}};
  for (const Move& m : moves) {
    m.bar->setValue(m.value);
    ASSERT_TRUE(Shows(View{form->HScroll1->value(), form->VScroll1->value()}));
    EXPECT_EQ(state().MapView.DrawnScrollCol, form->HScroll1->value());
    EXPECT_EQ(state().MapView.DrawnScrollRow, form->VScroll1->value());
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Only the horizontal bar overwrites Text20, so a test that cares about the notes has to set them
// after its last horizontal scroll.
TEST_F(Form1MapView, HorizontalScrollWritesTheWorldMapFlagIntoTheNotes) {
  OpenAndSelect();
  BuildTileset();
  form->HScroll1->setValue(2);
  EXPECT_EQ(form->Text20->toPlainText(), "False");
  form->Text20->setPlainText("my notes");
  form->VScroll1->setValue(2);
  EXPECT_EQ(form->Text20->toPlainText(), "my notes");
}

TEST_F(Form1MapView, AfterALayerBoxChangeTheScrollRedrawsAndASkippedRedrawIsMadeGood) {
  OpenAndSelect();
  BuildTileset();
  form->Check6->setChecked(false);
  form->HScroll1->setValue(2);
  EXPECT_TRUE(Shows(View{2, 0, 1.0f, true, false, true})) << "drawn whole without layer 2";
  // The layer change was already dealt with by the scroll before, so this step has to go on
  // correctly from a picture without layer 2.
  form->VScroll1->setValue(1);
  EXPECT_TRUE(Shows(View{2, 1, 1.0f, true, false, true}));

  // No layer ticked: the first scroll leaves the picture as it was.
  form->Check5->setChecked(false);
  form->Check7->setChecked(false);
  // Stored by value, so that the scroll below cannot change it. The picture still shows position
  // (2, 1) after the bar has gone to 4, which is why the following vertical scroll finds both axes
  // moved.
  const PixelCanvas before = picture();
  form->HScroll1->setValue(4);
  EXPECT_TRUE(DifferingPixels(picture(), before).empty());
  EXPECT_FALSE(state().LayerViewChanged);
  // The next one changes both axes against the picture's: it ends as a
  // whole redraw does, with no layer drawn.
  form->VScroll1->setValue(3);
  EXPECT_TRUE(Shows(View{4, 3, 1.0f, false, false, false}));
  form->Check5->setChecked(true);
  form->HScroll1->setValue(5);
  EXPECT_TRUE(Shows(View{5, 3, 1.0f, true, false, false}));
  form->VScroll1->setValue(4);
  EXPECT_TRUE(Shows(View{5, 4, 1.0f, true, false, false}));
}

TEST_F(Form1MapView, BuildWithNoLayerTickedKeepsThePictureAndTheNextScrollRedrawsIt) {
  OpenAndSelect();
  BuildTileset();
  form->HScroll1->setValue(3);
  for (QCheckBox* box : {form->Check5, form->Check6, form->Check7}) box->setChecked(false);
  BuildRefreshMap();
  const PixelCanvas kept = picture();
  form->HScroll1->setValue(1);
  EXPECT_TRUE(Shows(View{1, 0, 1.0f, false, false, false}));
  // The model drawn without layers differs from the kept picture, which proves that the build left
  // the old cells standing and did not clear them.
  EXPECT_FALSE(DifferingPixels(kept, picture()).empty());
}

TEST_F(Form1MapView, AScrollDrawsAtThePositionTheBarSettlesOn) {
  OpenAndSelect();
  BuildTileset();
  form->HScroll1->setValue(10);
  ZoomOut();  // 32 cells across: the 32-wide map needs no scrolling
  EXPECT_EQ(form->HScroll1->value(), 10);
  // The bar still has the maximum 16 of zoom 1 and accepts 12. Handling that change lowers the
  // maximum to 32 - 32 = 0 and pulls the bar back to 0, and the picture must be drawn for 0 and
  // not for the 12 that started it.
  form->HScroll1->setValue(12);
  EXPECT_EQ(form->HScroll1->maximum(), 0);
  EXPECT_EQ(form->HScroll1->minimum(), 0);
  EXPECT_EQ(form->HScroll1->value(), 0);
  EXPECT_TRUE(Shows(View{0, 0, 2.0f}));
  EXPECT_EQ(state().MapView.DrawnScrollCol, 0);

  // All layers 16 wide at zoom 2: the rule gives 16 - 32, the bar stays at 0.
  form->Text2->setText("16");
  form->HScroll1->setValue(0);
  form->VScroll1->setValue(30);
  // With a maximum of 0 the bar would refuse the 5 and report no change, so the range is widened
  // first to make the scroll happen.
  form->HScroll1->setRange(0, 5);  // a range left from before the width was typed
  form->HScroll1->setValue(5);
  EXPECT_EQ(form->HScroll1->minimum(), 0);
  EXPECT_EQ(form->HScroll1->maximum(), 0);
  EXPECT_EQ(form->HScroll1->value(), 0);
  View narrow{0, 30, 2.0f};
  narrow.width1 = 16;
  EXPECT_TRUE(Shows(narrow));
}

TEST_F(Form1MapView, ScrollBeforeAnImageIsOpenStaysAtZero) {
  form->Check1->setChecked(true);
  // An untouched QScrollBar runs from 0 to 99, so 50 is accepted at first. The "False" in the
  // notes shows that the scroll was handled even though no picture came of it.
  form->HScroll1->setValue(50);
  EXPECT_EQ(form->HScroll1->value(), 0) << "sizes \"0\": nothing to scroll";
  EXPECT_EQ(form->HScroll1->maximum(), 0);
  EXPECT_EQ(form->Text20->toPlainText(), "False");
  EXPECT_TRUE(DifferingPixels(picture(), PixelCanvas(512, 512)).empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// Uses a pointer to member for the check box, so the table needs no form. Both entrance kinds
// share Check4, yet each has its own outline to check.
struct MarkerCase {
  const char* kind;
  QCheckBox* Form1::*box;
  // A pixel on the outline's top edge and one on its left edge, at zoom 1
  // and scroll (0, 0).
  int topX, topY, leftX, leftY;
  Pixel colour;
};

// A marker at column c and row r is probed at (32c + 16, 32r) on its top edge and (32c, 32r + 16)
// on its left edge. For the long entrance the top probe lies in the last cell of the run and the
// left one in the first, so the outline has to span the whole run.
TEST_F(Form1MapView, MarkersOfTheTickedKindsAreDrawnOverTheView) {
  using B = BuildableMap;
  const MarkerCase cases[] = {
      {"NPC", &Form1::Check1, 32 * B::kNpcCol + 16, 32 * B::kNpcRow, 32 * B::kNpcCol, 32 * B::kNpcRow + 16, 0xFF0000},
      {"chest", &Form1::Check2, 32 * B::kChestCol + 16, 32 * B::kChestRow, 32 * B::kChestCol,
       32 * B::kChestRow + 16, 0xFFFF00},
      {"event trigger", &Form1::Check3, 32 * B::kEventCol + 16, 32 * B::kEventRow, 32 * B::kEventCol,
       32 * B::kEventRow + 16, 0x0000FF},
      {"short entrance", &Form1::Check4, 32 * B::kShortCol + 16, 32 * B::kShortRow, 32 * B::kShortCol,
       32 * B::kShortRow + 16, 0x00FF00},
      {"long entrance", &Form1::Check4, 32 * (B::kLongCol + B::kLongRun) + 16, 32 * B::kLongRow, 32 * B::kLongCol,
       32 * B::kLongRow + 16, 0x00FF00},
  };
  OpenAndSelect();
  BuildTileset();
  const PixelCanvas model = BuildableMap::Picture(View{});
  // Nothing ticked: no outline, but the build has loaded every kind.
  for (const MarkerCase& c : cases) EXPECT_EQ(picture().PixelAt(c.topX, c.topY), model.PixelAt(c.topX, c.topY));
  EXPECT_EQ(state().Objects.ChestRecords.count, 1);
  EXPECT_EQ(state().Objects.ChestRecords.records[0][0], B::kChestCol);
  EXPECT_EQ(state().Objects.NpcLoadedForMap, B::kMap);

  for (const MarkerCase& c : cases) (form.get()->*c.box)->setChecked(true);
  BuildRefreshMap();
  for (const MarkerCase& c : cases) {
    EXPECT_EQ(picture().PixelAt(c.topX, c.topY), c.colour) << c.kind;
    EXPECT_EQ(picture().PixelAt(c.leftX, c.leftY), c.colour) << c.kind;
    // Five pixels in from the left edge the map must show through: markers are outlines, not
    // filled boxes.
    EXPECT_EQ(picture().PixelAt(c.leftX + 5, c.leftY), model.PixelAt(c.leftX + 5, c.leftY)) << c.kind << " inside";
  }
  EXPECT_EQ(state().NpcPositions[0][0], B::kNpcCol);
  EXPECT_EQ(state().NpcPositions[0][1], B::kNpcRow);

  // The markers follow the view: two cells to the right, and at zoom 0.5.
  form->HScroll1->setValue(2);
  // With the view two columns to the right the outline moves 64 pixels to the left, and its old
  // place must show the map again.
  EXPECT_EQ(picture().PixelAt(32 * (B::kNpcCol - 2), 32 * B::kNpcRow + 16), 0xFF0000u);
  EXPECT_EQ(picture().PixelAt(32 * B::kNpcCol, 32 * B::kNpcRow + 16),
            BuildableMap::Picture(View{2, 0}).PixelAt(32 * B::kNpcCol, 32 * B::kNpcRow + 16));
  ZoomIn();
  // At zoom 0.5 a cell is 64 pixels wide, so the middle of the left edge lies 32 pixels below the
  // cell's top.
  EXPECT_EQ(picture().PixelAt(64 * (B::kChestCol - 2), 64 * B::kChestRow + 32), 0xFFFF00u);

  // Unticked again: the next redraw leaves them out.
  for (const MarkerCase& c : cases) (form.get()->*c.box)->setChecked(false);
  // Turning the grid on and off again is used only to force redraws; it ends without lines, so the
  // plain model applies.
  form->Option4->setChecked(true);
  form->Option5->setChecked(true);
  EXPECT_TRUE(Shows(View{2, 0, 0.5f}));
}

// The value -1 means that no map's objects are loaded. Ticked boxes and scrolling must not load a
// list while no map is chosen.
TEST_F(Form1MapView, NoMarkersWhileNoMapIsSelected) {
  OpenThroughMenu(image);
  form->Check1->setChecked(true);
  form->Check4->setChecked(true);
  form->HScroll1->setValue(3);
  form->VScroll1->setValue(3);
  EXPECT_EQ(state().Objects.NpcLoadedForMap, -1);
  EXPECT_EQ(state().Objects.LongEntranceLoadedForMap, -1);
  EXPECT_TRUE(DifferingPixels(picture(), PixelCanvas(512, 512)).empty());
}

// What a build with a bad field must leave as it found it.
struct Snapshot {
  explicit Snapshot(const Form1& form)
      : picture(form.Picture1->Canvas()), anim(form.State().Selection.AnimTilePos),
        tables(std::make_unique<TilePixelTables>(*form.State().Tiles)), h(form.HScroll1->value()),
        notes(form.Text20->toPlainText().toStdString()), layer3GfxPos(form.State().Build->layer3GfxPos) {}
  void ExpectSameAs(const Form1& form) const {
    EXPECT_TRUE(DifferingPixels(form.Picture1->Canvas(), picture).empty());
    EXPECT_EQ(form.State().Selection.AnimTilePos, anim);
    // Compares the contents byte by byte; comparing the pointers would say nothing, as the tables
    // here are a copy.
    EXPECT_EQ(std::memcmp(tables.get(), form.State().Tiles, sizeof(TilePixelTables)), 0);
    EXPECT_EQ(form.HScroll1->value(), h);
    EXPECT_EQ(form.Text20->toPlainText().toStdString(), notes);
    EXPECT_EQ(form.State().Build->layer3GfxPos, layer3GfxPos);
  }
  PixelCanvas picture;
  AnimTilePositions anim;
  std::unique_ptr<TilePixelTables> tables;
  int h;
  std::string notes;
  std::int32_t layer3GfxPos;
};

// buildTileset chooses the button: true clicks Build Tileset, false Build/Refresh Map. The message
// title must follow that choice.
struct BadFieldCase {
  bool buildTileset;
  QLineEdit* Form1::*field;
  const char* text;
  const char* prompt;
};

TEST_F(Form1MapView, ABadFieldStopsTheBuildWithAMessageNamingIt) {
  // Most numeric cases use the first value past the limit, such as 86 for 0 to 85 or 64 for 0 to
  // 63; the others are empty, negative, fractional or not numbers. The last three show that the
  // refresh checks sizes, animated tileset and layer 3 formation too.
  const BadFieldCase cases[] = {
      {true, &Form1::Text8, "86", "\"Tilesets\", first: \"86\" is not a whole number from 0 to 85."},
      {true, &Form1::Text11, "x1", "\"Tilesets\", fourth: \"x1\" is not a whole number from 0 to 85."},
      {true, &Form1::Text6, "128", "\"Tile Formations\", Layer1: \"128\" is not a whole number from 0 to 127."},
      {true, &Form1::Text7, "-1", "\"Tile Formations\", Layer2: \"-1\" is not a whole number from 0 to 127."},
      {true, &Form1::Text23, "64", "\"Tile Formations\", Layer 3: \"64\" is not a whole number from 0 to 63."},
      {true, &Form1::Text13, "", "\"Palette\": \"\" is not a whole number from 0 to 255."},
      {true, &Form1::Text18, "32", "\"Animated Tileset\": \"32\" is not a whole number from 0 to 31."},
      {true, &Form1::Text2, "256", "\"Map Width\", Layer1: \"256\" is not a whole number from 0 to 255."},
      {false, &Form1::Text22, "1.5", "\"Map Height\", Layer 3: \"1.5\" is not a whole number from 0 to 255."},
      {false, &Form1::Text18, "abc", "\"Animated Tileset\": \"abc\" is not a whole number from 0 to 31."},
      {false, &Form1::Text23, "99", "\"Tile Formations\", Layer 3: \"99\" is not a whole number from 0 to 63."},
  };
  OpenAndSelect();
  BuildTileset();
  form->HScroll1->setValue(3);
  // Set after the scroll, because the horizontal scroll itself writes into the notes.
  form->Text20->setPlainText("notes");
  state().Selection.AnimTilePos[0] = 12345;  // a good build would set it again

  for (const BadFieldCase& c : cases) {
    QLineEdit* field = form.get()->*c.field;
    // Put back at the end of each round, so that exactly one field is bad at a time and the
    // message can name only that one.
    const QString good = field->text();
    field->setText(c.text);
    const Snapshot before(*form);
    boxes.Clear();
    (c.buildTileset ? form->Command3 : form->Command2)->click();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.prompt;
    EXPECT_EQ(boxes.shown[0].prompt, c.prompt);
    EXPECT_EQ(boxes.shown[0].title, c.buildTileset ? "Build Tileset" : "Build/Refresh Map");
    before.ExpectSameAs(*form);
    field->setText(good);
  }
}

TEST_F(Form1MapView, FieldRangesStopAtTheirLimits) {
  OpenAndSelect();
  // Build/Refresh Map reads neither tilesets nor palette.
  form->Text8->setText("86");
  form->Text13->setText("x");
  BuildRefreshMap();
  EXPECT_TRUE(boxes.shown.empty());

  // Both bad values must be replaced before this build, since Build Tileset does read them. 85 is
  // the highest tileset accepted and is stored as 3 * 85 = 255.
  form->Text8->setText("85");
  form->Text13->setText("255");
  form->Text6->setText("127");
  form->Text23->setText("63");
  form->Text18->setText("31");
  BuildTileset();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(state().Build->graphicsSet[0], 255);
}

TEST_F(Form1MapView, SizesBeyondTheLayerArraysDrawTileZero) {
  OpenAndSelect();
  BuildTileset();
  form->Text2->setText("200");
  form->Text5->setText("250");
  BuildRefreshMap();
  // The maxima follow the typed sizes and not the arrays: 200 - 16 = 184 and 250 - 16 = 234.
  // Scrolling there asks for cells that no array holds, which must come out blank instead of being
  // read.
  EXPECT_EQ(form->HScroll1->maximum(), 184);
  EXPECT_EQ(form->VScroll1->maximum(), 234);
  EXPECT_TRUE(Shows(View{}));
  form->HScroll1->setValue(184);
  form->VScroll1->setValue(234);
  EXPECT_TRUE(DifferingPixels(picture(), PixelCanvas(512, 512)).empty()) << "every cell past the arrays is tile 0";

  // Fields the user left without a number: that layer has no cells, and the
  // redraws show no message.
  form->Text2->setText("wide");
  form->HScroll1->setValue(0);
  form->VScroll1->setValue(0);
  ZoomIn();
  // A width of 0 makes the model leave out layer 1. Scrolling and zooming treat the text "wide" in
  // the same way, whereas a build would refuse it with a message.
  View noLayer1;
  noLayer1.zoom = 0.5f;
  noLayer1.width1 = 0;
  EXPECT_TRUE(Shows(noLayer1));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ombrivale::testing
