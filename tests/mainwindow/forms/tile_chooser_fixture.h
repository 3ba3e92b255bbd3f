#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>

#include <gtest/gtest.h>

#include "mainwindow/forms/form1_fixture.h"
#include "mainwindow/forms/form2.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/forms/tile_chooser.h"
#include "platform/qt/screen_cursor.h"

namespace ombrivale::testing {

// A cursor that stands where the test puts it.
struct ScriptedCursor : ScreenCursor {
  QPoint at;
  QPoint Position() const override { return at; }
};

// A distinct, never transparent pixel for each layer, tile and pixel index.
inline Pixel TilePattern(int layer, int tile, int p) {
  return static_cast<Pixel>((layer << 16) | (tile << 8) | p) | 0x800000u;
}

// A main window with an image open and a map loaded (as far as the chooser
// looks), tile tables in which every pixel tells its layer, tile and index,
// and a scripted cursor for the palette.
class TileChooserTest : public Form1Test {
 protected:
  TileChooserTest() {
    Windows().SetScreenCursor(&cursor);
    state().FileOpen = true;
    state().MapLoaded = true;
    TilePixelTables& t = *state().Tiles;
    for (int tile = 0; tile < 256; ++tile)
      for (int p = 0; p < 256; ++p) {
        // Layers 1 and 2 keep half of each tile in either table.
        const bool priority = p % 2 == 1;
        (priority ? t.layer1Tiles16Hi : t.layer1Tiles16Lo)[tile][p] = TilePattern(1, tile, p);
        (priority ? t.layer2Tiles16Hi : t.layer2Tiles16Lo)[tile][p] = TilePattern(2, tile, p);
        t.layer3Tiles16[tile][p] = TilePattern(3, tile, p);
      }
  }
  ~TileChooserTest() override { Windows().SetScreenCursor(nullptr); }

  TileChooserWindows& Windows() { return TileChooserWindowsOf(*form); }
  Form8* Chooser() { return Windows().LoadedForm8(); }
  Form2* Palette() { return Windows().LoadedForm2(); }
  void ChooseTile() { OpenTileChooser(*form, chunkSheet); }

  // A press and release of the left button at a point of the chooser's
  // picture (counted from its first pixel inside the border).
  void ClickChooserAt(int x, int y) {
    PixelCanvasWidget* picture = Chooser()->Picture1;
    const QPointF at(x + PixelCanvasWidget::kBorder, y + PixelCanvasWidget::kBorder);
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
  }

  // Whether the chooser cell (c, r) shows, twice enlarged under the grid's
  // white lines along its top and left edge, the pixels of `tile` (index
  // 16y + x) that `pixel` gives.
  template <class TilePixels>
  ::testing::AssertionResult CellShows(int c, int r, TilePixels pixel) {
    const PixelCanvas& picture = Chooser()->Picture1->Canvas();
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const Pixel expected = (x == 0 || y == 0) ? 0xFFFFFFu : pixel(16 * (y / 2) + x / 2);
        const Pixel shown = picture.PixelAt(32 * c + x, 32 * r + y);
        if (shown != expected)
          return ::testing::AssertionFailure()
                 << "cell (" << c << ", " << r << ") pixel (" << x << ", " << y << ") shows " << std::hex << shown
                 << " instead of " << expected;
      }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult CellShowsTile(int c, int r, int layer, int tile) {
    return CellShows(c, r, [&](int p) { return TilePattern(layer, tile, p); });
  }

  ScriptedCursor cursor;
  PixelCanvas chunkSheet{256, 256};
};

}  // namespace ombrivale::testing
