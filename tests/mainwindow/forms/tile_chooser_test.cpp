#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <vector>

#include "core/tile_decoding.h"
#include "mainwindow/forms/tile_chooser_fixture.h"
#include "platform/qt/window_position.h"

namespace ombrivale::testing {
namespace {

TEST_F(TileChooserTest, ShowsTheEditLayersTilesTwiceUnderTheGridWithThePaletteOverItsCorner) {
  form->Option2->setChecked(true);
  ChooseTile();
  ASSERT_NE(Chooser(), nullptr);
  ASSERT_NE(Palette(), nullptr);
  EXPECT_TRUE(Chooser()->isVisible());
  EXPECT_TRUE(Palette()->isVisible());

  // Tile T at column T mod 16, row T div 16, the priority and normal halves
  // of each formation together.
  for (int tile = 0; tile < 256; ++tile) ASSERT_TRUE(CellShowsTile(tile % 16, tile / 16, 2, tile));
  // The palette shows the edit layer, and its load ran that option's handler.
  EXPECT_TRUE(Palette()->Option2->isChecked());
  EXPECT_FALSE(Palette()->Option1->isChecked());
  EXPECT_TRUE(form->Option8->isChecked());
  EXPECT_TRUE(form->Option2->isChecked());

  // 20 twips above the chooser's top and left of its left edge, to the
  // nearest pixel.
  EXPECT_EQ(Palette()->pos(), Chooser()->pos() + QPoint(-1, 1));
  EXPECT_EQ(WindowLeft(*Palette()), WindowLeft(*Chooser()) - 15);
}

TEST_F(TileChooserTest, WindowsKeepTheirDesignSizes) {
  ChooseTile();
  EXPECT_EQ(Chooser()->Picture1->geometry(), QRect(3, 3, 516, 516));
  EXPECT_EQ(Chooser()->Picture1->Canvas().Width(), 512);
  EXPECT_EQ(Palette()->windowTitle(), "Layer");
  EXPECT_EQ(Palette()->size(), QSize(57, 48)) << "855 x 720 twips";
  EXPECT_EQ(Palette()->Option1->geometry(), QRect(0, 0, 65, 17));
  EXPECT_EQ(Palette()->Option2->geometry(), QRect(0, 16, 57, 17));
  EXPECT_EQ(Palette()->Option3->geometry(), QRect(0, 32, 57, 17));
  EXPECT_EQ(Palette()->Option3->text(), "Layer 3");
  EXPECT_EQ(Palette()->Timer1->interval(), 2);
  EXPECT_FALSE(Palette()->Timer1->isActive());
}

// Layer 3's table as a build leaves it: the 64 tiles of the graphics block,
// then the same mirrored left to right, top to bottom and both ways.
TEST_F(TileChooserTest, EditLayer3ShowsTheMirroredRowsAndTheFourBlackTiles) {
  Layer3Graphics graphics;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kLayer3GfxBlockSize; ++i) {
    seed = seed * 1103515245u + 12345u;
    graphics.buffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed >> 16);
  }
  MapPalette palette{};
  for (std::size_t i = 0; i < 256; ++i) palette[i] = 0x010203u * static_cast<Pixel>(i + 1);
  TilePixelTables& tables = *state().Tiles;
  DecodeLayer3Tiles(graphics, palette, tables);
  BuildTile16Tables(tables);

  form->Option3->setChecked(true);
  ChooseTile();
  ASSERT_NE(Chooser(), nullptr);
  auto shown = [&](int tile) {
    return [&tables, tile](int p) { return tables.layer3Tiles16[static_cast<std::size_t>(tile)][p]; };
  };
  for (int tile = 1; tile < 64; ++tile) {
    const int c = tile % 16, r = tile / 16;
    ASSERT_TRUE(CellShows(c, r, shown(tile)));
    const auto& original = tables.layer3Tiles16[static_cast<std::size_t>(tile)];
    ASSERT_TRUE(CellShows(c, r + 4, [&](int p) { return original[16 * (p / 16) + 15 - p % 16]; }));
    ASSERT_TRUE(CellShows(c, r + 8, [&](int p) { return original[16 * (15 - p / 16) + p % 16]; }));
    ASSERT_TRUE(CellShows(c, r + 12, [&](int p) { return original[255 - p]; }));
  }
  for (int black : {0, 64, 128, 192}) EXPECT_TRUE(CellShows(0, black / 16, [](int) { return Pixel{0}; })) << black;
}

TEST_F(TileChooserTest, AClickPutsTheCellsNumberIntoText15AndTheCellTwiceIntoThePreview) {
  form->Option11->setChecked(true);  // Get Tile
  state().CurrentTile = 9;
  state().JustPicked = true;
  ChooseTile();
  const PixelCanvas chooser = Chooser()->Picture1->Canvas();
  ClickChooserAt(32 * 3 + 17, 32 * 2 + 5);

  EXPECT_EQ(form->Text15->text(), "35");
  const PixelCanvas& preview = form->Picture3->Canvas();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(preview.PixelAt(x, y), chooser.PixelAt(96 + x / 2, 64 + y / 2)) << x << ", " << y;
  // The grid's lines along the cell's top and left edge, two pixels wide.
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(preview.PixelAt(i, 1), 0xFFFFFFu);
    EXPECT_EQ(preview.PixelAt(1, i), 0xFFFFFFu);
  }
  EXPECT_EQ(preview.PixelAt(4, 4), TilePattern(1, 35, 17));
  // The button shows the preview.
  const QImage onButton = form->Command1->icon().pixmap(64, 64).toImage();
  EXPECT_EQ(onButton.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(onButton.pixel(4, 4) & 0xFFFFFFu, TilePattern(1, 35, 17));

  // Both windows close; the tool, edit layer and picking state stay.
  EXPECT_EQ(Chooser(), nullptr);
  EXPECT_EQ(Palette(), nullptr);
  EXPECT_TRUE(form->Option11->isChecked());
  EXPECT_TRUE(form->Option1->isChecked());
  EXPECT_EQ(state().CurrentTile, 9);
  EXPECT_TRUE(state().JustPicked);
}

TEST_F(TileChooserTest, ClicksOnTheGridLinesAndTheBorderBelongToTheCellBesideThem) {
  struct Case {
    int x, y;
    const char* tile;
  };
  const std::vector<Case> cases = {
      {96, 64, "35"},     // on the white lines at the cell's left and top edge
      {95, 63, "18"},     // one pixel before them: the cell up and to the left
      {0, 0, "0"},        // first pixel of the picture
      {-2, -1, "0"},      // the border before it
      {511, 511, "255"},  // last pixel
      {513, 512, "255"},  // the border after it: still the last cell, not a cell of the next row
      {513, 40, "31"},    // right border, row 1
      {40, 513, "241"},   // bottom border, column 1
  };
  for (const Case& c : cases) {
    ChooseTile();
    ClickChooserAt(c.x, c.y);
    EXPECT_EQ(form->Text15->text(), c.tile) << c.x << ", " << c.y;
    EXPECT_EQ(Chooser(), nullptr);
  }
}

TEST_F(TileChooserTest, NothingOpensWithoutAnImageOrOnAnImageWithoutAMap) {
  struct Case {
    bool fileOpen, mapLoaded, worldMap;
  };
  for (const Case& c : {Case{false, true, false}, Case{false, true, true}, Case{true, false, false}}) {
    state().FileOpen = c.fileOpen;
    state().MapLoaded = c.mapLoaded;
    state().WorldMapMode = c.worldMap;
    ChooseTile();
    EXPECT_EQ(Chooser(), nullptr) << c.fileOpen << c.mapLoaded << c.worldMap;
    EXPECT_EQ(Palette(), nullptr) << c.fileOpen << c.mapLoaded << c.worldMap;
  }
  EXPECT_EQ(form->Text15->text(), "0");
}

TEST_F(TileChooserTest, OnAWorldMapTheChooserShowsTheChunksAloneAndAClickStoresTheChunk) {
  state().MapLoaded = false;  // the world's chooser does not need a map
  state().WorldMapMode = true;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) chunkSheet.SetPixel(x, y, static_cast<Pixel>(0x010000 | (y << 8) | x));
  ChooseTile();
  ASSERT_NE(Chooser(), nullptr);
  EXPECT_TRUE(Chooser()->isVisible());
  EXPECT_EQ(Palette(), nullptr);
  for (int chunk = 0; chunk < 256; ++chunk) {
    const int cx = 16 * (chunk % 16), cy = 16 * (chunk / 16);
    ASSERT_TRUE(CellShows(chunk % 16, chunk / 16, [&](int p) { return chunkSheet.PixelAt(cx + p % 16, cy + p / 16); }))
        << chunk;
  }

  ClickChooserAt(32 * 5 + 20, 32 * 9 + 31);
  EXPECT_EQ(form->Text15->text(), "149");
  EXPECT_EQ(form->Picture3->Canvas().PixelAt(63, 63), chunkSheet.PixelAt(16 * 5 + 15, 16 * 9 + 15));
  EXPECT_EQ(form->Picture3->Canvas().PixelAt(2, 2), chunkSheet.PixelAt(16 * 5, 16 * 9));
  EXPECT_EQ(Chooser(), nullptr);
}

TEST_F(TileChooserTest, TheLayerOptionsOfTheMainWindowRedrawTheChooserWithTheEditLayer) {
  ChooseTile();
  form->Option3->setChecked(true);
  EXPECT_TRUE(CellShowsTile(4, 1, 1, 20)) << "the edit layer alone does not redraw";
  RedrawTileChooser(*form);
  EXPECT_TRUE(CellShowsTile(4, 1, 3, 20));
  EXPECT_TRUE(CellShowsTile(15, 15, 3, 255));
}

TEST_F(TileChooserTest, EveryOpeningStartsAfresh) {
  ChooseTile();
  Form8* const chooserWindow = Chooser();
  ClickChooserAt(40, 40);  // tile 17
  ASSERT_EQ(Chooser(), nullptr);

  // Edit layer 2 was chosen in the main window meanwhile; the tables changed.
  form->Option2->setChecked(true);
  state().Tiles->layer2Tiles16Lo[17].fill(0x123456);
  state().Tiles->layer2Tiles16Hi[17].fill(0);
  ChooseTile();
  ASSERT_EQ(Chooser(), chooserWindow);
  EXPECT_EQ(Chooser()->PickedTile, 0);
  EXPECT_EQ(Chooser()->ChooserCursorX, 0);
  EXPECT_TRUE(CellShows(1, 1, [](int) { return Pixel{0x123456}; }));
  EXPECT_TRUE(Palette()->Option2->isChecked());
  EXPECT_FALSE(Palette()->Option1->isChecked());
}

TEST_F(TileChooserTest, ClosingTheMainWindowClosesBoth) {
  ChooseTile();
  QWidget* const chooser = Chooser();
  QWidget* const palette = Palette();
  form->close();
  EXPECT_EQ(Chooser(), nullptr);
  EXPECT_EQ(Palette(), nullptr);
  EXPECT_FALSE(chooser->isVisible());
  EXPECT_FALSE(palette->isVisible());
}

}  // namespace
}  // namespace ombrivale::testing
