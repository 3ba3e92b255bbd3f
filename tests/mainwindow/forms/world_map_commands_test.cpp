/*
 * Drives the main window through its world-map commands and compares the view, the controls, the
 * editor state and the image file with values computed from TwoWorldMaps. The fixture writes both
 * worlds and a buildable map into a synthetic image; a test typically opens it, triggers a world
 * command, then scrolls, paints or saves through the form, and in places sets the editor state
 * directly. Message boxes and file dialogs are scripted through `boxes` and `dialogs`, so an
 * answer or a path has to be queued before the command that asks for it. The save tests build the
 * expected file from bytes read before the save and compare the whole contents.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <ostream>
#include <string>
#include <vector>

#include "core/lzss.h"
#include "core/world_map_saving.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/forms/world_map_image.h"
#include "support/asked_once.h"

namespace ombrivale {
// Test names say which world.
static void PrintTo(World world, std::ostream* os) { *os << (world == World::Verdance ? "Verdance" : "Cinder"); }
}  // namespace ombrivale

namespace ombrivale::testing {
namespace {

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kEntranceGreen = 0x00FF00;  // toolkit 0x00FF00
// The toolkit's value has blue in its top byte and Pixel has it in the lowest, so a mix-up of the
// two orders would show here, while green reads the same either way.
constexpr Pixel kEventBlue = 0x0000FF;      // toolkit 0xFF0000

// A main window with an image holding both world maps and the buildable map 5.
class Form1WorldMap : public Form1Test {
 protected:
  // Both initialisers write into `image`, so it has to be constructed before them; the declaration
  // order at the end of the class decides that, not this list.
  Form1WorldMap() : map(image), worlds(image) {}

  void Open() { OpenThroughMenu(image); }
  // Goes through the menu action, so the command's own checks run too: with unsaved edits it puts
  // up a question before it rebuilds the view.
  void Show(World world) { (world == World::Verdance ? form->Verdance : form->Cinder)->trigger(); }

  // Refers to the live canvas of the current form. A test that compares before and after copies
  // Pixels() first, and one that replaces `form` gets the new form's canvas at its next call.
  const PixelCanvas& picture() const { return form->Picture1->Canvas(); }

  // The whole view shows the world scrolled to (h, v), but for the pixels
  // that `skip` names.
  template <class Skip>
  ::testing::AssertionResult ViewShows(World world, int h, int v, Skip skip) const {
    // The view is 32 x 32 cells of 16 pixels. The scan goes row by row and reports the first pixel
    // that differs, not all of them.
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        if (skip(x, y)) continue;
        // For Verdance scrolled to (10, 0), view pixel (20, 5) lies in world cell (11, 0), which
        // holds chunk 11 + 2 * 0 = 11. Within the chunk it is pixel (4, 5), in the first quarter,
        // so tile 11 and colour 11 are expected.
        const Pixel expected = TwoWorldMaps::ViewPixel(world, h, v, x, y);
        if (picture().PixelAt(x, y) != expected)
          return ::testing::AssertionFailure() << "view pixel (" << x << ", " << y << ") is 0x" << std::hex
                                               << picture().PixelAt(x, y) << ", not 0x" << expected;
      }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ViewShows(World world, int h, int v) const {
    // With nothing skipped, a single leftover pixel of a grid line, an outline or an earlier
    // picture fails the check.
    return ViewShows(world, h, v, [](int, int) { return false; });
  }

  // Paints chunk `chunk` at view cell (c, r) with the Draw tool, as a click does.
  void PaintAt(int c, int r, int chunk) {
    // The field takes the chunk number in decimal: 0xC3 is entered as "195".
    form->Text15->setText(QString::number(chunk));
    form->Option10->setChecked(true);
    // The middle of the cell, so cell (6, 9) is hit at (104, 152). The cell counts from the corner
    // of the view; the world cell that changes is (c + h, r + v) for a view scrolled to (h, v).
    const int x = 16 * c + 8, y = 16 * r + 8;
    form->Picture1_MouseDown(kLeftButton, 0, x, y);
    form->Picture1_MouseUp(kLeftButton, 0, x, y);
    form->Picture1_Click();
  }

  // Keep `image` ahead of the two members below, whose constructors write into it.
  SyntheticImage image;
  BuildableMap map;
  TwoWorldMaps worlds;
};

// Tests of this suite take their world from GetParam(). A suite derived from it needs an
// INSTANTIATE_TEST_SUITE_P of its own, as instantiation goes by suite name.
class Form1EitherWorld : public Form1WorldMap, public ::testing::WithParamInterface<World> {};

TEST_P(Form1EitherWorld, ShowsTheWorldAtZoomTwoWithItsDataLocation) {
  const World world = GetParam();
  const bool first = world == World::Verdance;
  Open();
  // Starting from a selected map gives the command something to change: the list entry, the zoom
  // of 1 and the map's own scroll bars.
  SelectMap(BuildableMap::kMap);
  Show(world);

  EXPECT_TRUE(ViewShows(world, 0, 0));
  const EditorState& s = state();
  EXPECT_TRUE(s.WorldMapMode);
  EXPECT_TRUE(s.WorldMapSave);
  EXPECT_EQ(s.WorldMap.ShownWorld, world);
  EXPECT_EQ(s.Zoom, 2.0f);
  EXPECT_EQ(form->Text4->text(), "2");
  EXPECT_TRUE(form->Option6->isChecked());
  // The field shows the position of the world's map block in the file, in hexadecimal without a
  // prefix, here kWorld1Map or kWorld2Map.
  EXPECT_EQ(form->Text24->text(), first ? "200200" : "230200");
  EXPECT_FALSE(form->Text24->isHidden());
  // The encoded length of the block as loaded. Saving compares the new length with it to decide on
  // the size warning.
  EXPECT_EQ(s.WorldMap.WorldMapOrigSize, worlds.blockLength[TwoWorldMaps::Index(world)]);
  // All four pointers are read whichever world is shown.
  EXPECT_EQ(s.WorldMap.World1MapPos, TwoWorldMaps::kWorld1Map);
  EXPECT_EQ(s.WorldMap.World2MapPos, TwoWorldMaps::kWorld2Map);
  EXPECT_EQ(s.WorldMap.World2GfxPos, TwoWorldMaps::kWorld2Gfx);

  // The map that carries the world's entrances is selected and loaded.
  EXPECT_EQ(form->Combo1->currentIndex(), first ? 0 : 1);
  EXPECT_EQ(s.MapNumber, first ? 0 : 1);
  EXPECT_TRUE(form->HScroll1->isHidden());
  EXPECT_TRUE(form->VScroll1->isHidden());
  EXPECT_FALSE(form->HScroll2->isHidden());
  EXPECT_FALSE(form->VScroll2->isHidden());
  // Nothing has been edited, so the command has no reason to ask.
  EXPECT_TRUE(boxes.shown.empty());

  // The chunk sheet holds every chunk at (16 (n mod 16), 16 (n div 16)).
  for (int n : {0, 19, 200, 255})
    for (int p : {0, 9, 15})
      EXPECT_EQ(s.WorldMap.ChunkSheet.PixelAt(16 * (n % 16) + p, 16 * (n / 16) + (15 - p)),
                TwoWorldMaps::ChunkPixel(world, n, p, 15 - p))
          << n << " " << p;
}

TEST_P(Form1EitherWorld, TheWorldScrollBarsMoveTheViewUpToTheLastChunk) {
  const World world = GetParam();
  Open();
  Show(world);
  // Setting the value is enough to redraw; no build command is needed between a scroll and the
  // check.
  form->HScroll2->setValue(10);
  EXPECT_TRUE(ViewShows(world, 10, 0));
  form->VScroll2->setValue(100);
  EXPECT_TRUE(ViewShows(world, 10, 100));
  // The world is 256 chunks wide and high and the view shows 32, so the last position is 256 - 32
  // = 224, where the view ends at chunk 255.
  EXPECT_EQ(form->HScroll2->maximum(), 224);
  EXPECT_EQ(form->VScroll2->maximum(), 224);
  form->HScroll2->setValue(224);
  form->VScroll2->setValue(224);
  EXPECT_TRUE(ViewShows(world, 224, 224));
  EXPECT_TRUE(state().WorldMapMode);
  EXPECT_TRUE(form->HScroll1->isHidden());

  // A new world command draws at the positions the bars hold.
  Show(world == World::Verdance ? World::Cinder : World::Verdance);
  EXPECT_TRUE(ViewShows(world == World::Verdance ? World::Cinder : World::Verdance, 224, 224));
}

// Runs the TEST_P bodies above once for Verdance and once for Cinder.
INSTANTIATE_TEST_SUITE_P(BothWorlds, Form1EitherWorld, ::testing::Values(World::Verdance, World::Cinder));

TEST_F(Form1WorldMap, DrawsTheEntrancesAndEventTriggersOfMapZeroOrOneOverTheWorld) {
  Open();
  // Both boxes are checked before the world is shown, so the command itself has to draw the
  // outlines.
  form->Check3->setChecked(true);
  form->Check4->setChecked(true);
  Show(World::Verdance);

  // Index 0 is the list of map 0, which goes with Verdance: the entrance at cell (3, 2) and the
  // event trigger at (5, 4).
  const auto e = TwoWorldMaps::kEntrance[0], t = TwoWorldMaps::kEvent[0];
  // The outlines of 16-pixel cells; the view elsewhere is the world.
  auto onOutline = [](TwoWorldMaps::Cell cell, int h, int v, int x, int y) {
    // With the view at (2, 1), the entrance at cell (3, 2) starts at pixel (16, 16).
    const int left = 16 * (cell.x - h), top = 16 * (cell.y - v);
    // The far edges are included: a cell starting at 16 is skipped at 16 and also at 32, the first
    // column or row of the next cell. The comparison therefore says nothing about that shared
    // edge.
    const bool acrossOrDown = x >= left && x <= left + 16 && y >= top && y <= top + 16;
    return acrossOrDown && (x == left || x == left + 16 || y == top || y == top + 16);
  };
  // The entrance's top edge is sampled at both ends, (48, 32) and (63, 32), so an outline that
  // stops short of the cell's width fails.
  EXPECT_EQ(picture().PixelAt(16 * e.x, 16 * e.y), kEntranceGreen);
  EXPECT_EQ(picture().PixelAt(16 * e.x + 15, 16 * e.y), kEntranceGreen);
  // One sample on the top edge, (87, 64), and one on the left edge, (80, 79), cover both
  // directions of the event trigger's outline.
  EXPECT_EQ(picture().PixelAt(16 * t.x + 7, 16 * t.y), kEventBlue);
  EXPECT_EQ(picture().PixelAt(16 * t.x, 16 * t.y + 15), kEventBlue);
  EXPECT_TRUE(ViewShows(World::Verdance, 0, 0, [&](int x, int y) {
    return onOutline(e, 0, 0, x, y) || onOutline(t, 0, 0, x, y);
  }));

  // Scrolling moves them with the world.
  form->HScroll2->setValue(2);
  form->VScroll2->setValue(1);
  EXPECT_EQ(picture().PixelAt(16 * (e.x - 2), 16 * (e.y - 1)), kEntranceGreen);
  EXPECT_EQ(picture().PixelAt(16 * (t.x - 2) + 3, 16 * (t.y - 1)), kEventBlue);
  EXPECT_TRUE(ViewShows(World::Verdance, 2, 1, [&](int x, int y) {
    return onOutline(e, 2, 1, x, y) || onOutline(t, 2, 1, x, y);
  }));

  // The second world shows map 1's objects, not map 0's.
  Show(World::Cinder);
  // Map 1's objects lie at cells (40, 50) and (42, 53), outside the first 32 x 32 cells. This
  // scroll brings them to view cells (10, 10) and (12, 13).
  form->HScroll2->setValue(30);
  form->VScroll2->setValue(40);
  const auto e1 = TwoWorldMaps::kEntrance[1], t1 = TwoWorldMaps::kEvent[1];
  EXPECT_EQ(picture().PixelAt(16 * (e1.x - 30), 16 * (e1.y - 40)), kEntranceGreen);
  EXPECT_EQ(picture().PixelAt(16 * (t1.x - 30) + 2, 16 * (t1.y - 40)), kEventBlue);
  form->HScroll2->setValue(0);
  form->VScroll2->setValue(0);
  // Back at the corner, map 1's objects are out of view, so the comparison skips nothing: an
  // outline of map 0 left at (3, 2) or (5, 4) would show as a wrong pixel.
  EXPECT_TRUE(ViewShows(World::Cinder, 0, 0));
}

TEST_F(Form1WorldMap, DisablesTheMapControlsUntilAMapIsSelected) {
  Open();
  // A selected map first enables the controls and fills the fields, so the checks below see the
  // world command disable them and have a width to return to.
  SelectMap(BuildableMap::kMap);
  const std::string widthBefore = form->Text2->text().toStdString();
  Show(World::Verdance);

  for (QWidget* control : form->MapControlGroup()) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  // These stay usable because they also serve the world map, such as the map list, the grid
  // options, the tools, the chooser button and the data location.
  for (QWidget* control : std::vector<QWidget*>{form->Combo1, form->Check3, form->Check4, form->Option4, form->Option5,
                                                form->Option10, form->Option11, form->Option12, form->Command1,
                                                form->Text24, form->Text20})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  // Map 0's fields are shown, still disabled.
  EXPECT_EQ(form->Text2->text(), "16");

  // Selecting a map leaves world-map mode; the world map stays in the view.
  SelectMap(BuildableMap::kMap);
  EXPECT_EQ(form->Text2->text().toStdString(), widthBefore);
  for (QWidget* control : form->MapControlGroup()) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(state().WorldMapMode);
  EXPECT_FALSE(state().WorldMapSave);
  EXPECT_FALSE(form->Option6->isChecked());
  EXPECT_TRUE(form->Text24->isHidden());
  EXPECT_FALSE(form->HScroll1->isHidden());
  EXPECT_TRUE(form->HScroll2->isHidden());
  EXPECT_TRUE(ViewShows(World::Verdance, 0, 0));
  // The next build draws the map again.
  form->Command5->click();  // zoom out stays at 2
  // The picture compared below is that of a default View, so the zoom of 2 left by the world map
  // has to go back to 1 before the build.
  form->Command4->click();  // zoom in to 1
  form->Command3->click();
  EXPECT_TRUE(DifferingPixels(picture(), BuildableMap::Picture(BuildableMap::View{})).empty());
}

TEST_F(Form1WorldMap, DoesNothingWithoutAnOpenImage) {
  form->Verdance->trigger();
  form->Cinder->trigger();
  EXPECT_FALSE(state().WorldMapMode);
  EXPECT_FALSE(state().WorldMapSave);
  EXPECT_EQ(state().Zoom, 1.0f);
  EXPECT_TRUE(form->Text24->isHidden());
  EXPECT_TRUE(form->Text2->isEnabled());
  // The canvas still holds its initial value, so neither command drew anything.
  EXPECT_EQ(picture().PixelAt(100, 100), 0u);
}

TEST_F(Form1WorldMap, GridOnAndOffOverTheWorldMap) {
  Open();
  SelectMap(BuildableMap::kMap);
  Show(World::Cinder);
  // Checking the option draws the grid at once over the world already shown.
  form->Option4->setChecked(true);
  // Lines lie at 0, 16, ..., 496. The fixed coordinate 5 is off every line of the other direction,
  // so each white pixel proves its own line.
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(picture().PixelAt(16 * k, 5), kWhite) << k;
    EXPECT_EQ(picture().PixelAt(5, 16 * k), kWhite) << k;
  }
  EXPECT_EQ(picture().PixelAt(17, 17), TwoWorldMaps::ViewPixel(World::Cinder, 0, 0, 17, 17));
  // With the grid on, a scroll draws it again.
  form->HScroll2->setValue(3);
  // Column 48 is a grid line and row 300 is not, so the white can come only from the vertical
  // line.
  EXPECT_EQ(picture().PixelAt(48, 300), kWhite);
  EXPECT_TRUE(ViewShows(World::Cinder, 3, 0, [](int x, int y) { return x % 16 == 0 || y % 16 == 0; }));

  form->Option5->setChecked(true);
  // Turning the grid off has to bring back the pixels under the lines, at the scroll position
  // still in force.
  EXPECT_TRUE(ViewShows(World::Cinder, 3, 0));
}

TEST_F(Form1WorldMap, PicksAndPaintsChunksAndChoosesThemFromTheChunkSheet) {
  Open();
  Show(World::Verdance);
  // Scrolled by 4 so that view and world cells differ: view cell (6, 9) is world cell (10, 9),
  // which holds chunk 10 + 2 * 9 = 28. Code that forgot the scroll offset would pick 24.
  form->HScroll2->setValue(4);
  const int c = 6, r = 9;
  const int x = 4 + c, y = r;
  const std::uint8_t under = TwoWorldMaps::Chunk(World::Verdance, x, y);

  // The right button picks the chunk under the cursor.
  form->Option12->setChecked(true);
  // Off the centre on purpose: (99, 156) is still within cell (6, 9) and has to pick the same
  // chunk.
  form->Picture1_MouseDown(kRightButton, 0, 16 * c + 3, 16 * r + 12);
  form->Picture1_MouseUp(kRightButton, 0, 16 * c + 3, 16 * r + 12);
  form->Picture1_Click();
  EXPECT_EQ(form->Text15->text(), QString::number(under));
  // The pick also switches from the tool chosen above to the Draw tool, so the next click paints
  // the picked chunk.
  EXPECT_TRUE(form->Option10->isChecked());
  // The preview shows the chunk four times enlarged, 64 pixels for 16, hence the division by 4.
  for (int p = 0; p < 64; p += 7)
    EXPECT_EQ(form->Picture3->Canvas().PixelAt(p, 63 - p), TwoWorldMaps::ChunkPixel(World::Verdance, under, p / 4, (63 - p) / 4))
        << p;
  EXPECT_TRUE(state().Saved) << "a pick changes nothing";

  // The Draw tool paints a chunk and the view shows it at once.
  PaintAt(c, r + 1, 0xC3);
  EXPECT_EQ(state().WorldMap.WorldTiles.at(x, y + 1), 0xC3);
  EXPECT_FALSE(state().Saved);
  // The repainted cell is left out here, because ViewPixel knows only the original world, and is
  // checked on its diagonal below.
  EXPECT_TRUE(ViewShows(World::Verdance, 4, 0, [&](int px, int py) { return px / 16 == c && py / 16 == r + 1; }));
  for (int p = 0; p < 16; ++p)
    EXPECT_EQ(picture().PixelAt(16 * c + p, 16 * (r + 1) + p), TwoWorldMaps::ChunkPixel(World::Verdance, 0xC3, p, p));

  // "Choose Tile" shows the chunk sheet twice enlarged under the grid.
  form->Command1->click();
  Form8* chooser = TileChooserWindowsOf(*form).LoadedForm8();
  ASSERT_NE(chooser, nullptr);
  const PixelCanvas& sheet = chooser->Picture1->Canvas();
  // Chunk 37 sits in column 5 and row 2 of the sheet, at (160, 64). Starting `p` at 1 keeps both
  // offsets off 0, where the grid lines run.
  for (int n : {0, 37, 255})
    for (int p = 1; p < 31; p += 5)
      EXPECT_EQ(sheet.PixelAt(32 * (n % 16) + p, 32 * (n / 16) + 31 - p),
                TwoWorldMaps::ChunkPixel(World::Verdance, n, p / 2, (31 - p) / 2))
          << n << " " << p;
  EXPECT_EQ(sheet.PixelAt(32 * 5, 7), kWhite);
  EXPECT_EQ(TileChooserWindowsOf(*form).LoadedForm2(), nullptr) << "no layer palette over a world map";
}

// While painted tiles or chunks are unsaved, a world-map command asks once
// before it changes anything, also when the map list keeps its entry.
TEST_F(Form1WorldMap, AsksAboutUnsavedEditsBeforeItsFirstStep) {
  struct Case {
    const char* name;
    int selectedBefore;
    MessageAnswer answer;
  };
  const Case cases[] = {
      {"list entry changes, Cancel", BuildableMap::kMap, MessageAnswer::Cancel},
      {"list entry changes, OK", BuildableMap::kMap, MessageAnswer::Ok},
      {"list entry stays, Cancel", 0, MessageAnswer::Cancel},
      {"list entry stays, OK", 0, MessageAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case keeps the zoom, the edits and the mode of the last case out of this
    // one. `boxes` outlives it and is cleared separately.
    form = std::make_unique<Form1>(boxes, dialogs);
    Open();
    SelectMap(c.selectedBefore);
    form->Command3->click();
    // The edit is put straight into the state, so the flag below has to be cleared by hand;
    // without that the command would find nothing unsaved and not ask.
    state().Layer1Map.at(1, 1) = 99;  // a painted tile
    state().Saved = false;
    // A copy, because the canvas itself may change when the command runs.
    const std::vector<Pixel> before = picture().Pixels();
    const std::string fieldsBefore = form->Text2->text().toStdString();
    // Drops earlier prompts, so that the count below covers this command alone.
    boxes.Clear();
    boxes.AnswerNext(c.answer);

    form->Verdance->trigger();

    ASSERT_TRUE(AskedOnce(boxes, kUnsavedMapSwitchPrompt));
    // After Cancel the mode, zoom, list entry, tiles, fields and picture are all compared, so a
    // step taken before the question shows up.
    if (c.answer == MessageAnswer::Cancel) {
      EXPECT_FALSE(state().Saved);
      EXPECT_FALSE(state().WorldMapMode);
      EXPECT_FALSE(state().WorldMapSave);
      EXPECT_EQ(state().Zoom, 1.0f);
      EXPECT_EQ(form->Combo1->currentIndex(), c.selectedBefore);
      EXPECT_EQ(state().Layer1Map.at(1, 1), 99);
      EXPECT_EQ(form->Text2->text().toStdString(), fieldsBefore);
      EXPECT_TRUE(form->Text24->isHidden());
      EXPECT_TRUE(form->Text2->isEnabled());
      EXPECT_TRUE(picture().Pixels() == before);
    } else {
      EXPECT_TRUE(state().Saved);
      EXPECT_TRUE(state().WorldMapMode);
      EXPECT_EQ(form->Combo1->currentIndex(), 0);
      EXPECT_EQ(state().MapNumber, 0);
      EXPECT_TRUE(ViewShows(World::Verdance, 0, 0));
    }
  }
}

// A world map painted and not saved: the next world-map command, for the
// same world or the other, asks before the view is rebuilt. Cancel keeps the
// shown world map with its painting; the image is never written.
TEST_F(Form1WorldMap, APaintedWorldMapIsRebuiltOnlyAfterOk) {
  struct Case {
    const char* name;
    World next;
    MessageAnswer answer;
  };
  const Case cases[] = {
      {"same world, Cancel", World::Verdance, MessageAnswer::Cancel},
      {"same world, OK", World::Verdance, MessageAnswer::Ok},
      {"other world, Cancel", World::Cinder, MessageAnswer::Cancel},
      {"other world, OK", World::Cinder, MessageAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form = std::make_unique<Form1>(boxes, dialogs);
    Open();
    Show(World::Verdance);
    // With the view at 3, PaintAt(6, 9) changes world cell (9, 9), the one examined below.
    form->HScroll2->setValue(3);
    PaintAt(6, 9, 0xC3);
    const std::vector<Pixel> before = picture().Pixels();
    const std::vector<std::uint8_t> onDisk = ReadWholeFile(image.path());
    boxes.Clear();
    boxes.AnswerNext(c.answer);

    Show(c.next);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, kUnsavedMapSwitchPrompt);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
    const EditorState& s = state();
    // These hold for both answers: Cancel stays with the world shown and OK shows a world again.
    EXPECT_TRUE(s.WorldMapMode);
    EXPECT_TRUE(s.WorldMapSave);
    EXPECT_FALSE(form->Text24->isHidden());
    EXPECT_FALSE(form->HScroll2->isHidden());
    if (c.answer == MessageAnswer::Cancel) {
      EXPECT_FALSE(s.Saved);
      EXPECT_EQ(s.WorldMap.ShownWorld, World::Verdance);
      EXPECT_EQ(s.WorldMap.WorldTiles.at(9, 9), 0xC3);
      EXPECT_EQ(form->Text24->text(), "200200");
      EXPECT_TRUE(picture().Pixels() == before);
    } else {
      EXPECT_TRUE(s.Saved);
      EXPECT_EQ(s.WorldMap.ShownWorld, c.next);
      // Cell (9, 9) goes back to the formula's value, 27 in Verdance or 43 in Cinder, in place of
      // the painted 0xC3.
      EXPECT_EQ(s.WorldMap.WorldTiles.at(9, 9), TwoWorldMaps::Chunk(c.next, 9, 9)) << "the painting is gone";
      EXPECT_TRUE(ViewShows(c.next, 3, 0));
    }
    // OK discards the painting without saving it, so the file is the same after either answer.
    EXPECT_TRUE(ReadWholeFile(image.path()) == onDisk);
  }
}

// Painting saved, or nothing painted: the command asks nothing.
TEST_F(Form1WorldMap, AWorldMapSavedOrNotPaintedIsRebuiltWithoutAQuestion) {
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "painted and saved" : "not painted");
    form = std::make_unique<Form1>(boxes, dialogs);
    Open();
    Show(World::Cinder);
    if (painted) {
      PaintAt(2, 2, 0x11);
      form->Save->trigger();
      ASSERT_TRUE(state().Saved);
    }
    // The save may have warned about a longer block; clearing the boxes leaves only what the next
    // command shows.
    boxes.Clear();
    Show(World::Verdance);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(state().WorldMap.ShownWorld, World::Verdance);
  }
}

// Save and Save As of the shown world map: the block at the data location in
// Text24 and the shown world's pointer entry, nothing else.
class Form1WorldSave : public Form1EitherWorld {
 protected:
  // The file as it should be after the world map `tiles` was saved at `at`.
  std::vector<std::uint8_t> SavedImage(const std::vector<std::uint8_t>& before, World world, const WorldTiles& tiles,
                                       ImagePosition at) const {
    std::vector<std::uint8_t> expected = before;
    const std::vector<std::uint8_t> block = EncodeWorldMap(tiles.cells);
    // Starts from the old bytes, so the block at the previous location stays in the expected file.
    // The copy has no bounds check: `at` plus the block's length must lie within the file.
    std::copy(block.begin(), block.end(), expected.begin() + at);
    // File positions count the copier header and cartridge addresses do not. The pointer is stored
    // low byte first with the bank from 0xC0 up: offset 0x280000 becomes 00 00 E8. The bank fits
    // its byte up to offset 0x3FFFFF.
    const auto cartridge = static_cast<std::uint32_t>(at - kCopierHeaderSize);
    const std::size_t entry = static_cast<std::size_t>(WorldMapPointerEntry(world));
    expected[entry] = cartridge & 0xFF;
    expected[entry + 1] = (cartridge >> 8) & 0xFF;
    expected[entry + 2] = static_cast<std::uint8_t>(0xC0 + (cartridge >> 16));
    return expected;
  }
};

TEST_P(Form1WorldSave, SaveWritesThePaintedWorldAndItsPointerEntryOnly) {
  const World world = GetParam();
  Open();
  Show(world);
  PaintAt(7, 9, 0xAB);
  // The last cell that an unscrolled view shows; a painted cell must have indexes from 0 to 31.
  PaintAt(31, 31, 0x01);
  // Moves the block away from where it was loaded, so the pointer entry has to change with it.
  form->Text24->setText("280200");
  const std::vector<std::uint8_t> before = ReadWholeFile(image.path());
  // Built from the formula rather than read from the editor, so a wrong cell in the editor's state
  // cannot hide in the expected file.
  WorldTiles expectedTiles = TwoWorldMaps::Tiles(world);
  expectedTiles.at(7, 9) = 0xAB;
  expectedTiles.at(31, 31) = 0x01;
  const auto length = static_cast<std::int32_t>(EncodeWorldMap(expectedTiles.cells).size());
  boxes.Clear();

  form->Save->trigger();

  const std::vector<std::uint8_t> after = ReadWholeFile(image.path());
  const std::vector<std::uint8_t> expected = SavedImage(before, world, expectedTiles, 0x280200);
  EXPECT_TRUE(after == expected) << DifferingPositions(after, expected).size() << " bytes differ";
  // The pointer of the other world is not touched.
  const World other = world == World::Verdance ? World::Cinder : World::Verdance;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(after[static_cast<std::size_t>(WorldMapPointerEntry(other) + i)],
              before[static_cast<std::size_t>(WorldMapPointerEntry(other) + i)]);
  const std::int32_t loaded = worlds.blockLength[TwoWorldMaps::Index(world)];
  // Whether the block has grown depends on how well the painted tiles compress, so the expected
  // prompt is worked out from the two lengths. No answer is queued, and the save is still expected
  // to go through.
  if (length > loaded) {
    ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{OversizeWorldMapPrompt(length - loaded)});
  } else {
    EXPECT_TRUE(boxes.shown.empty());
  }
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(state().SaveStatus, 1);
  EXPECT_EQ(state().WorldMap.WorldMapOrigSize, length);

  // Saving again asks nothing: the length to compare with is the new one.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(Form1WorldSave, SaveAsWritesTheWorldIntoTheCopyOnly) {
  const World world = GetParam();
  Open();
  Show(world);
  PaintAt(2, 3, 0x77);
  const std::vector<std::uint8_t> before = ReadWholeFile(image.path());
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string copyPath = (dir / "copy.smc").string();
  dialogs.ChooseNext(copyPath);

  form->SaveAs->trigger();

  WorldTiles expectedTiles = TwoWorldMaps::Tiles(world);
  expectedTiles.at(2, 3) = 0x77;
  // Text24 is untouched, so the block is expected at the location it was loaded from.
  const ImagePosition at = world == World::Verdance ? TwoWorldMaps::kWorld1Map : TwoWorldMaps::kWorld2Map;
  EXPECT_TRUE(ReadWholeFile(copyPath) == SavedImage(before, world, expectedTiles, at));
  EXPECT_TRUE(ReadWholeFile(image.path()) == before) << "the copied file stays as it was";
  // After Save As the editor works on the copy: the state, the label and the open image all have
  // to name it.
  EXPECT_EQ(state().FilePath, copyPath);
  EXPECT_EQ(form->Label20->text().toStdString(), copyPath);
  EXPECT_EQ(state().Image.Path(), copyPath);
  EXPECT_TRUE(state().Saved);
  std::filesystem::remove_all(dir);
}

// A world map grown past the length it was loaded with: Cancel at the size
// warning of Save As makes no file, and the image that was open stays open
// with the world map unsaved; OK makes the copy.
TEST_P(Form1WorldSave, CancelAtTheSizeWarningOfSaveAsMakesNoCopy) {
  const World world = GetParam();
  Open();
  Show(world);
  WorldTiles tiles;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) tiles.at(x, y) = static_cast<std::uint8_t>(x * 131 + y * 71 + x * y);
  // The tiles are set directly, without painting, so the unsaved flag has to be set along with
  // them.
  state().WorldMap.WorldTiles = tiles;
  state().Saved = false;
  const std::int32_t loaded = worlds.blockLength[TwoWorldMaps::Index(world)];
  const auto length = static_cast<std::int32_t>(EncodeWorldMap(tiles.cells).size());
  // Without a longer block no warning would appear and the queued Cancel would test nothing, so
  // the pattern is required to compress worse than the original world.
  ASSERT_GT(length, loaded);
  const std::vector<std::uint8_t> before = ReadWholeFile(image.path());
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string copyPath = (dir / "copy.smc").string();

  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);
  dialogs.ChooseNext(copyPath);
  form->SaveAs->trigger();
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{OversizeWorldMapPrompt(length - loaded)});
  // The path was chosen before the warning, yet no file, not even a partial one, may be left
  // behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_TRUE(ReadWholeFile(image.path()) == before);
  EXPECT_EQ(state().FilePath, image.path());
  EXPECT_EQ(form->Label20->text().toStdString(), image.path());
  EXPECT_EQ(state().Image.Path(), image.path());
  EXPECT_FALSE(state().Saved);
  // A cancelled save leaves 2 here, a completed one 1.
  EXPECT_EQ(state().SaveStatus, 2);
  // The loaded length is kept after Cancel, which is why the second attempt below warns with the
  // same difference.
  EXPECT_EQ(state().WorldMap.WorldMapOrigSize, loaded);

  boxes.Clear();
  dialogs.ChooseNext(copyPath);
  form->SaveAs->trigger();
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{OversizeWorldMapPrompt(length - loaded)});
  const ImagePosition at = world == World::Verdance ? TwoWorldMaps::kWorld1Map : TwoWorldMaps::kWorld2Map;
  EXPECT_TRUE(ReadWholeFile(copyPath) == SavedImage(before, world, tiles, at));
  EXPECT_TRUE(ReadWholeFile(image.path()) == before);
  EXPECT_EQ(state().Image.Path(), copyPath);
  EXPECT_TRUE(state().Saved);
  // Once the copy is made, its length becomes the one that later saves compare with.
  EXPECT_EQ(state().WorldMap.WorldMapOrigSize, length);
  std::filesystem::remove_all(dir);
}

TEST_P(Form1WorldSave, ALocationThatFailsTheChecksWritesNothingAndKeepsTheEditsUnsaved) {
  const World world = GetParam();
  Open();
  Show(world);
  PaintAt(0, 0, 0x10);
  const std::vector<std::uint8_t> before = ReadWholeFile(image.path());
  struct Case {
    const char* text24;
    const char* message;
  };
  // A null message means that the wording is not checked, only that some box appears.
  const Case cases[] = {
      {"80000", "Map Data Location must be 6 digits long"},
      {"2FFFFF", nullptr},  // the block would run past the end of the file
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text24);
    boxes.Clear();
    form->Text24->setText(c.text24);
    form->Save->trigger();
    // Checked after each bad location: neither the block nor the pointer entry may have been
    // written.
    EXPECT_TRUE(ReadWholeFile(image.path()) == before);
    EXPECT_FALSE(state().Saved);
    ASSERT_FALSE(boxes.shown.empty());
    if (c.message != nullptr) {
      EXPECT_EQ(boxes.shown[0].prompt, c.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, Form1WorldSave, ::testing::Values(World::Verdance, World::Cinder));

TEST_F(Form1WorldMap, SavingAWorldMapReadFromAnEarlierImageAsksFirst) {
  SyntheticImage second;
  // The second image has the same bytes as the first, both worlds included, so later differences
  // in it come from the save.
  second.bytes() = image.bytes();
  const std::string secondPath = second.WriteToTempFile();
  Open();
  Show(World::Verdance);
  PaintAt(1, 1, 0x42);
  dialogs.ChooseNext(secondPath);
  form->Open->trigger();
  ASSERT_EQ(state().FilePath, secondPath);
  const std::vector<std::uint8_t> first = ReadWholeFile(image.path());
  const std::vector<std::uint8_t> before = ReadWholeFile(secondPath);

  // Clears whatever opening the second image showed, with the painted world still unsaved.
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);
  form->Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  // The question has to name the file from which the world map was read, not the one now open.
  EXPECT_NE(boxes.shown[0].prompt.find(image.path()), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_TRUE(ReadWholeFile(secondPath) == before);
  EXPECT_FALSE(state().Saved);

  // Cancel left the painting unsaved, so the same command can be given again. This time no answer
  // is queued and the save goes through.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(state().Saved);
  // The world map goes into the image now open, while the file it was read from keeps its bytes.
  EXPECT_FALSE(ReadWholeFile(secondPath) == before);
  EXPECT_TRUE(ReadWholeFile(image.path()) == first);
  // Now the world map is in the open image: no more question.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ombrivale::testing
