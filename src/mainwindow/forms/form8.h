#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>

#include "platform/qt/pixel_canvas_widget.h"

namespace ombrivale {

class Form1;
class TileChooserWindows;

// The chooser's picture: 16 x 16 cells of 32 x 32 pixels, cell (c, r) showing
// tile or chunk 16r + c.
constexpr int kChooserCells = 16;
constexpr int kChooserCellPixels = 32;
constexpr int kChooserSide = kChooserCells * kChooserCellPixels;  // 512

// The cell under a point of the chooser's picture, counted from its first
// pixel inside the border: c = trunc(x / 32), r = trunc(y / 32). A cell's
// white grid line along its left (top) edge belongs to it. Points on the
// border, outside the 512 x 512 image, belong to the nearest cell.
struct ChooserCell {
  int column = 0;
  int row = 0;
};
ChooserCell ChooserCellAt(int x, int y);

// The tile chooser: a window holding only Picture1, 512 x 512 pixels inside
// a 2-pixel border at (3, 3). A click picks the tile or chunk under the
// mouse, shows it in the main window's preview and closes the chooser (and
// with it the layer palette).
class Form8 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPictureLeft = 3;
  static constexpr int kPictureTop = 3;

  Form8(TileChooserWindows& windows, QWidget* parent);

  PixelCanvasWidget* Picture1;
  // First the clicked point of the picture, then the column and row of its cell.
  std::int32_t ChooserCursorX = 0;
  std::int32_t ChooserCursorY = 0;
  // The tile number of the clicked cell.
  std::uint8_t PickedTile = 0;

  // A new opening: the fields back to 0, the picture black.
  void Reset();

 public slots:
  void Picture1_Click();
  void Form_Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TileChooserWindows& windows_;
  // Where the last button was released over the picture: the click's point.
  QPoint releasedAt_;
};

// The click of the chooser at `clickedAt` (picture pixels from the first
// pixel inside the border): clears the main window's preview Picture3, copies
// the clicked 32 x 32 cell, grid lines included, twice enlarged onto its
// (0, 0)-(64, 64), refreshes it and puts it on Command1. Leaves the cell in
// ChooserCursorX and ChooserCursorY and (16r + c) mod 256 in PickedTile.
void PickTilesetWindowTile(Form1& form1, Form8& form8, QPoint clickedAt);

}  // namespace ombrivale
