/*
 * Pressing Command1 opens the chooser, a window of 16 x 16 tile cells for the layer being edited,
 * and a palette window with it unless a world map is shown. The tests compare chooser cells with
 * the tile tables, change the layer through the option buttons, and click a cell to pick its tile,
 * which closes both windows.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/tile_decoding.h"
#include "mainwindow/forms/tile_chooser_fixture.h"

namespace ombrivale::testing {
namespace {

using ChooseTileButton = TileChooserTest;

// Layer 3's table as a build leaves it: its 64 tiles, then the same mirrored
// left to right, top to bottom and both ways.
TEST_F(ChooseTileButton, OpensTheChooserWithTheEditLayersTilesAndAClickThereSelectsOne) {
  Layer3Graphics graphics;
  for (int i = 0; i < kLayer3GfxBlockSize; ++i)
    graphics.buffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37 + 11);
  MapPalette palette{};
  // Greys from 0x080808 to 0xF8F8F8, so no colour is black.
  for (std::size_t i = 0; i < 256; ++i) palette[i] = 0x080808u * static_cast<Pixel>(i % 31 + 1);
  TilePixelTables& tables = *state().Tiles;
  DecodeLayer3Tiles(graphics, palette, tables);
  BuildTile16Tables(tables);

  form->Option3->setChecked(true);
  form->Command1->click();
  ASSERT_NE(Chooser(), nullptr);
  ASSERT_NE(Palette(), nullptr);
  EXPECT_TRUE(Chooser()->isVisible());
  EXPECT_TRUE(Palette()->isVisible());
  for (int tile = 0; tile < 256; ++tile) {
    const auto& pixels = tables.layer3Tiles16[static_cast<std::size_t>(tile)];
    ASSERT_TRUE(CellShows(tile % 16, tile / 16, [&](int p) { return pixels[p]; })) << tile;
  }
  const auto& tile5 = tables.layer3Tiles16[5];
  // Row 4 starts at tile 64, so cell (5, 4) is tile 5 mirrored: within each row of 16 pixels,
  // column c shows column 15 - c.
  EXPECT_TRUE(CellShows(5, 4, [&](int p) { return tile5[16 * (p / 16) + 15 - p % 16]; })) << "mirrored left to right";
  EXPECT_TRUE(CellShows(5, 12, [&](int p) { return tile5[255 - p]; })) << "mirrored both ways";

  // The point (227, 318) lies in column 7, row 9, so the tile is 9 * 16 + 7 = 151.
  ClickChooserAt(32 * 7 + 3, 32 * 9 + 30);
  EXPECT_EQ(form->Text15->text(), "151");
  EXPECT_EQ(Chooser(), nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

TEST_F(ChooseTileButton, ThePalettesLayerOptionsRedrawTheChooserThroughTheMainWindowsOptions) {
  form->Command1->click();
  ASSERT_TRUE(CellShowsTile(2, 3, 1, 50));
  form->Option2->setChecked(true);
  form->Option8->setChecked(true);
  EXPECT_TRUE(CellShowsTile(2, 3, 2, 50));
  form->Option3->setChecked(true);
  form->Option9->setChecked(true);
  EXPECT_TRUE(CellShowsTile(2, 3, 3, 50));
  form->Option1->setChecked(true);
  form->Option7->setChecked(true);
  EXPECT_TRUE(CellShowsTile(2, 3, 1, 50));
}

TEST_F(ChooseTileButton, OnAWorldMapTheChooserOpensAlone) {
  state().WorldMapMode = true;
  form->Command1->click();
  ASSERT_NE(Chooser(), nullptr);
  EXPECT_EQ(Palette(), nullptr);
  EXPECT_EQ(Chooser()->Picture1->Canvas().PixelAt(0, 0), 0xFFFFFFu) << "the grid";
}

}  // namespace
}  // namespace ombrivale::testing
