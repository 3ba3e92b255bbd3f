/*
 * Sends mouse events to the map view and checks what they do to the layer cells, the picture, the
 * tile preview and the position label. Most tests first open the synthetic image, select its map
 * and build the tileset; two leave out steps to show what works without them. The edit-layer and
 * tool buttons decide where a click goes and whether it picks or paints, and Text15 holds the tile
 * to paint. Picking writes Text15 and painting reads it, so the order of clicks within a test
 * matters.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "mainwindow/forms/built_map_fixture.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/view/map_view_drawing.h"

namespace ombrivale::testing {
namespace {

// Compared in full with the recorded prompt, so it has to match the window's text to the letter.
constexpr const char* kMapSwitchPrompt = "Selecting another map without saving will erase your changes, continue?";

// Adds to the fixture what painting tests compare against: the layer being edited, a complete
// redraw and a freshly drawn preview.
class MapPainting : public BuiltMapTest {
 protected:
  // Returns the live layer, not a copy, chosen by the radio buttons at the moment of the call.
  // Calling it after changing the edit layer gives another layer.
  MapLayer& EditLayerCells() {
    switch (SelectedEditLayer(*form)) {
      case EditLayer::Layer2:
        return state().Layer2Map;
      case EditLayer::Layer3:
        return state().Layer3Map;
      case EditLayer::Layer1:
        break;
    }
    return state().Layer1Map;
  }

  // The view drawn whole again ("Grid On", then "Grid Off"), at the same
  // scroll position.
  void RedrawWholeView() {
    // The grid is off at the start, so checking Option5 alone would change nothing and draw
    // nothing. Switching the grid on first makes the second line a real change, and the grid ends
    // up off again.
    form->Option4->setChecked(true);
    form->Option5->setChecked(true);
  }

  // The preview as DrawSelectedTilePreview draws tile `tile` of the edit layer.
  PixelCanvas PreviewOf(std::uint8_t tile) {
    // Needs a built tileset, as state().Tiles is dereferenced.
    PixelCanvas preview(64, 64);
    DrawSelectedTilePreview(preview, *state().Tiles, SelectedEditLayer(*form), tile);
    return preview;
  }
};

TEST_F(MapPainting, TheRightButtonPicksWithEveryToolAndGetTileWithTheLeft) {
  OpenAndSelect();
  struct Case {
    QToolButton* tool;
    Qt::MouseButton button;
    QRadioButton* editLayer;
    int scroll;  // HScroll1
    int col, row;
  };
  const std::vector<Case> cases = {
      {form->Option10, Qt::RightButton, form->Option1, 0, 3, 2},
      {form->Option11, Qt::LeftButton, form->Option2, 0, 5, 7},
      {form->Option12, Qt::RightButton, form->Option2, 4, 3, 2},  // map column 7
      {form->Option11, Qt::RightButton, form->Option3, 0, BuildableMap::kLayer3Col, BuildableMap::kLayer3Row},
  };
  // All cases share one window. A successful pick switches to the Draw tool, so every case has to
  // choose its own tool again.
  for (const Case& c : cases) {
    c.tool->setChecked(true);
    c.editLayer->setChecked(true);
    form->HScroll1->setValue(c.scroll);
    // Left true by the case before, which would hide a pick that fails to set it.
    state().JustPicked = false;
    const PixelCanvas view = picture();
    const MapLayer layers[] = {state().Layer1Map, state().Layer2Map, state().Layer3Map};
    // The map column is scroll plus view column: 4 + 3 = 7 in the third case.
    const std::uint8_t tile = EditLayerCells().at(c.scroll + c.col, c.row);
    ASSERT_NE(tile, 0) << "a tile that shows in the preview";

    ClickAt(CellPoint(c.col, c.row), c.button);

    const std::string which = c.tool->objectName().toStdString() + " " + std::to_string(c.button);
    EXPECT_EQ(form->Text15->text().toStdString(), std::to_string(tile)) << which;
    EXPECT_EQ(state().CurrentTile, tile) << which;
    EXPECT_TRUE(state().JustPicked) << which;
    EXPECT_TRUE(form->Option10->isChecked()) << which << ": the Draw tool follows a pick";
    EXPECT_TRUE(DifferingPixels(form->Picture3->Canvas(), PreviewOf(tile)).empty()) << which;
    const QImage onButton = form->Command1->icon().pixmap(64, 64).toImage();
    // The mask removes the alpha byte that QImage adds, leaving the plain 0xRRGGBB value of the
    // canvas.
    EXPECT_EQ(onButton.pixel(2, 2) & 0xFFFFFFu, PreviewOf(tile).PixelAt(2, 2)) << which;
    // The click that ends a pick paints nothing.
    EXPECT_TRUE(DifferingPixels(picture(), view).empty()) << which;
    EXPECT_EQ(state().Layer1Map.cells, layers[0].cells) << which;
    EXPECT_EQ(state().Layer2Map.cells, layers[1].cells) << which;
    EXPECT_EQ(state().Layer3Map.cells, layers[2].cells) << which;
    EXPECT_TRUE(state().Saved) << which;
  }
}

TEST_F(MapPainting, AClickAndADragPaintTheEditLayerAndTheViewCells) {
  OpenAndSelect();
  form->Option2->setChecked(true);
  form->Text15->setText("37");
  const PixelCanvas before = picture();

  // A click paints its cell once, at the click.
  ClickAt(CellPoint(5, 5));
  EXPECT_EQ(state().Layer2Map.at(5, 5), 37);
  EXPECT_FALSE(state().Saved);

  // A drag paints every cell it moves over, the press alone nothing.
  Press(CellPoint(1, 1));
  EXPECT_TRUE(state().Painting);
  EXPECT_EQ(state().Layer2Map.at(1, 1), BuildableMap::Layer2Cell(1, 1));
  // Three pixels further is still cell (1, 1), so this move paints the cell where the button went
  // down.
  MoveTo(CellPoint(1, 1) + QPoint(3, 0));
  MoveTo(CellPoint(2, 1));
  MoveTo(CellPoint(3, 1));
  Release(CellPoint(3, 1));
  EXPECT_FALSE(state().Painting);
  MoveTo(CellPoint(4, 1), Qt::NoButton);  // no button held: nothing more

  for (int x = 0; x <= 5; ++x) {
    const int expected = x >= 1 && x <= 3 ? 37 : BuildableMap::Layer2Cell(x, 1);
    EXPECT_EQ(state().Layer2Map.at(x, 1), expected) << x;
    EXPECT_EQ(state().Layer1Map.at(x, 1), BuildableMap::Layer1Cell(x, 1)) << "only the edit layer changes";
  }
  // The painted cells show what a whole redraw shows, the others as before.
  const PixelCanvas painted = picture();
  // Guards the comparison below: if nothing had been painted, the view would match its redraw
  // trivially.
  EXPECT_FALSE(DifferingPixels(painted, before).empty());
  RedrawWholeView();
  EXPECT_TRUE(DifferingPixels(painted, picture()).empty());
  for (int y = 0; y < 512; y += 8)
    for (int x = 0; x < 512; x += 8) {
      // Dividing a pixel by 32 gives its cell: x = 40 lies in column 1. Steps of 8 sample 16
      // points of each cell.
      const bool paintedCell = (y / 32 == 1 && x / 32 >= 1 && x / 32 <= 3) || (y / 32 == 5 && x / 32 == 5);
      if (!paintedCell) {
        ASSERT_EQ(painted.PixelAt(x, y), before.PixelAt(x, y)) << x << ", " << y;
      }
    }
}

// Every paint clears Saved; the next map selection asks only when a cell
// holds another tile than it was loaded with.
TEST_F(MapPainting, PaintingAsksAtTheNextMapSelectionOnlyWhenACellChanged) {
  const std::uint8_t held = BuildableMap::Layer1Cell(0, 0);
  // If held were 255 the cast would wrap to 0, which is still a different tile.
  const std::uint8_t other = static_cast<std::uint8_t>(held + 1);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> tiles;  // painted at cell (0, 0), in turn
    bool asked;
  };
  const Case cases[] = {
      {"the tile the cell holds", {held}, false},
      {"another tile", {other}, true},
      {"another tile, then the one it held", {other, held}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window per case, so that no painted cell or unsaved mark carries over. The recorded
    // boxes belong to the fixture and outlive it, hence the Clear() below.
    form = std::make_unique<Form1>(boxes, dialogs);
    OpenAndSelect();
    for (const std::uint8_t tile : c.tiles) {
      form->Text15->setText(QString::number(tile));
      ClickAt(CellPoint(0, 0));
    }
    EXPECT_EQ(state().Layer1Map.at(0, 0), c.tiles.back());
    EXPECT_FALSE(state().Saved);
    boxes.Clear();
    boxes.AnswerNext(MessageAnswer::Cancel);

    SelectMap(6);

    EXPECT_EQ(boxes.Prompts(), c.asked ? std::vector<std::string>{kMapSwitchPrompt} : std::vector<std::string>{});
    // Cancel puts the list back to the map being edited; without a question the new selection
    // stands.
    EXPECT_EQ(form->Combo1->currentIndex(), c.asked ? BuildableMap::kMap : 6);
    EXPECT_EQ(state().Saved, !c.asked) << "a map loaded afresh is saved";
  }
}

TEST_F(MapPainting, ALeftClickRightAfterAPickPaintsThePickedTile) {
  OpenAndSelect();
  form->Option11->setChecked(true);
  ClickAt(CellPoint(3, 2));
  const std::uint8_t picked = BuildableMap::Layer1Cell(3, 2);
  ASSERT_EQ(state().CurrentTile, picked);
  EXPECT_TRUE(state().Saved);

  // Nothing is reset between the two clicks. The mark that kept the picking click from painting
  // must not swallow this one.
  ClickAt(CellPoint(6, 4));
  EXPECT_FALSE(state().JustPicked);
  EXPECT_EQ(state().Layer1Map.at(6, 4), picked);
  EXPECT_FALSE(state().Saved);
}

TEST_F(MapPainting, WithoutALoadedMapNothingIsPickedWhileDrawStillPaints) {
  OpenThroughMenu(image);
  SelectMap(0);
  ASSERT_FALSE(state().MapLoaded);
  // A value other than 0 makes an unwanted pick visible, since it would put 44 into Text15. The
  // fill colours below do the same for unwanted drawing.
  state().Layer1Map.at(2, 2) = 44;
  form->Picture1->Canvas().Fill(0x123456);
  form->Picture3->Canvas().Fill(0x00AA00);

  form->Option11->setChecked(true);
  ClickAt(CellPoint(2, 2));  // Get Tile
  EXPECT_TRUE(form->Option11->isChecked());
  form->Option10->setChecked(true);
  ClickAt(CellPoint(2, 2), Qt::RightButton);
  EXPECT_EQ(form->Text15->text(), "0");
  EXPECT_FALSE(state().JustPicked);
  EXPECT_EQ(form->Picture3->Canvas().PixelAt(10, 10), 0x00AA00u);
  // The right button's click paints nothing either.
  EXPECT_EQ(state().Layer1Map.at(2, 2), 44);
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(picture().PixelAt(70, 70), 0x123456u);

  form->Text15->setText("9");
  ClickAt(CellPoint(2, 2));
  EXPECT_EQ(state().Layer1Map.at(2, 2), 9);
  EXPECT_FALSE(state().Saved);
  // The cell is drawn (with the empty tables of no build: black).
  EXPECT_EQ(picture().PixelAt(70, 70), 0u);
  // Cell (2, 2) covers pixels 64 to 95, so 63 and 96 are its nearest neighbours on either side and
  // must keep the fill colour.
  EXPECT_EQ(picture().PixelAt(63, 70), 0x123456u);
  EXPECT_EQ(picture().PixelAt(96, 70), 0x123456u);
}

TEST_F(MapPainting, Label26ShowsTheCellUnderTheMouseInHex) {
  OpenAndSelect();
  struct Case {
    float zoom;
    int h, v;
    int x, y;
    const char* shown;
  };
  // A cell is 32 / zoom pixels wide. The division drops the fraction towards zero, then the scroll
  // value is added and the sum is shown in hex: 600 / 32 = 18, plus 3 is 21, shown as 15. A
  // negative result appears as 32-bit two's complement, so -1 is FFFFFFFF.
  const std::vector<Case> cases = {
      {1.0f, 0, 0, 0, 0, "0 0"},
      {1.0f, 0, 0, 31, 31, "0 0"},
      {1.0f, 0, 0, 32, 511, "1 F"},
      // Less than one cell before the view still counts as cell 0.
      {1.0f, 0, 0, -1, -31, "0 0"},
      {1.0f, 0, 0, -32, 0, "FFFFFFFF 0"},
      {1.0f, 0, 0, -63, -64, "FFFFFFFF FFFFFFFE"},
      {1.0f, 3, 5, -32, 0, "2 5"},
      {1.0f, 3, 5, 600, 40, "15 6"},
      {0.25f, 0, 0, 127, 128, "0 1"},
      {2.0f, 0, 0, 16, 40, "1 2"},
      {2.0f, 0, 0, 511, 511, "1F 1F"},
  };
  for (const Case& c : cases) {
    form->HScroll1->setValue(c.h);
    form->VScroll1->setValue(c.v);
    state().Zoom = c.zoom;
    MoveTo({c.x, c.y}, Qt::NoButton);
    EXPECT_EQ(form->Label26->text().toStdString(), c.shown) << c.zoom << " " << c.x << ", " << c.y;
  }
}

TEST_F(MapPainting, Label26FollowsTheMouseBeforeAnImageIsOpen) {
  MoveTo({-32, 40}, Qt::NoButton);
  EXPECT_EQ(form->Label26->text(), "FFFFFFFF 1");
  ClickAt({40, 40});
  EXPECT_TRUE(state().Saved);
  // The layer arrays exist before any image is open, so the cell can be read; the click has left
  // it at 0.
  EXPECT_EQ(state().Layer1Map.at(1, 1), 0);
}

// A drag that leaves the view goes on painting the cells under the mouse
// while they lie inside the layer arrays (columns 0-128, rows 0-64).
TEST_F(MapPainting, CellsBeyondTheLayerArraysAreNeitherPaintedNorPicked) {
  OpenAndSelect();
  form->Text15->setText("77");
  const MapLayer layer1 = state().Layer1Map;
  Press(CellPoint(0, 0));
  // Each point lies just outside one edge: column 129, row 65, column -1 and row -1. The negative
  // ones go beyond 32 pixels, as anything nearer would count as cell 0.
  for (QPoint at : {QPoint(129 * 32 + 5, 5), QPoint(5, 65 * 32 + 5), QPoint(-40, 5), QPoint(5, -33)}) {
    MoveTo(at);
    // Comparing all cells also catches a write that wraps into a neighbouring row.
    EXPECT_EQ(state().Layer1Map.cells, layer1.cells) << at.x() << ", " << at.y();
  }
  EXPECT_EQ(form->Label26->text(), "0 FFFFFFFF") << "the position is still shown";
  EXPECT_TRUE(state().Saved);

  MoveTo({128 * 32 + 5, 64 * 32 + 5});
  // The last cell of the arrays is still painted, so both limits are inclusive.
  EXPECT_EQ(state().Layer1Map.at(128, 64), 77);
  EXPECT_EQ(form->Label26->text(), "80 40");
  EXPECT_FALSE(state().Saved);
  // Ends the drag, so the pick below starts with no button held.
  Release({128 * 32 + 5, 64 * 32 + 5});

  // A pick outside picks nothing.
  form->Option11->setChecked(true);
  ClickAt({-40, 5});
  EXPECT_EQ(form->Text15->text(), "77");
  EXPECT_FALSE(state().JustPicked);
  EXPECT_TRUE(form->Option11->isChecked());
}

}  // namespace
}  // namespace ombrivale::testing
