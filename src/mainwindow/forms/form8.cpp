/*
 * Shows the tile chooser's picture and turns a click on it into a tile number. The release before
 * a click leaves its point in releasedAt_, and Picture1_Click hands that point to
 * PickTilesetWindowTile, which finds the cell, copies it enlarged to the main window's preview and
 * sets PickedTile. The number then goes into Text15 and the chooser is unloaded. Closing the
 * loaded chooser directly asks for the same unloading.
 */
#include "mainwindow/forms/form8.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/tile_chooser.h"
#include "platform/qt/editor_font.h"

namespace ombrivale {

namespace {

constexpr int kPreviewSide = 64;

// trunc(p / 32), held to the cells: the border pixels past the last cell
// belong to it (those before the first already truncate to 0).
int CellIndex(int p) {
  // For example, 100 / 32 is 3.125 and gives cell 3, while 513 / 32 truncates to 16 and is held to
  // 15.
  const int cell = static_cast<int>(std::trunc(static_cast<double>(p) / kChooserCellPixels));
  return std::clamp(cell, 0, kChooserCells - 1);
}

}  // namespace

ChooserCell ChooserCellAt(int x, int y) { return {CellIndex(x), CellIndex(y)}; }

Form8::Form8(TileChooserWindows& windows, QWidget* parent) : QWidget(parent, Qt::Window), windows_(windows) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QStringLiteral("Choose Tile"));
  UseEditorFont(*this);
  Picture1 = new PixelCanvasWidget(kChooserSide, kChooserSide, this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->move(kPictureLeft, kPictureTop);
  const QSize picture = Picture1->size();
  setFixedSize(kPictureLeft + picture.width() + kPictureLeft, kPictureTop + picture.height() + kPictureTop);

  // A click follows the release of the button; its point is the release's.
  connect(Picture1, &PixelCanvasWidget::mouseUp, this, [this](int, int, int x, int y) { releasedAt_ = {x, y}; });
  connect(Picture1, &PixelCanvasWidget::clicked, this, &Form8::Picture1_Click);
}

void Form8::Reset() {
  ChooserCursorX = 0;
  ChooserCursorY = 0;
  PickedTile = 0;
  releasedAt_ = {};
  Picture1->Canvas().Fill(0);
  Picture1->Refresh();
}

void Form8::Picture1_Click() {
  Form1& form1 = windows_.MainWindow();
  PickTilesetWindowTile(form1, *this, releasedAt_);
  // Painting reads its tile from Text15. The number is taken from this window before the unload
  // below.
  form1.Text15->setText(QString::number(PickedTile));
  windows_.UnloadForm8();
}

void Form8::Form_Unload() { windows_.UnloadForm2(); }

void Form8::closeEvent(QCloseEvent* event) {
  if (windows_.LoadedForm8() == this) windows_.UnloadForm8();
  event->accept();
}

void PickTilesetWindowTile(Form1& form1, Form8& form8, QPoint clickedAt) {
  form1.Picture3->Clear();
  form8.ChooserCursorX = clickedAt.x();
  form8.ChooserCursorY = clickedAt.y();
  const ChooserCell cell = ChooserCellAt(form8.ChooserCursorX, form8.ChooserCursorY);
  form8.ChooserCursorX = cell.column;
  form8.ChooserCursorY = cell.row;

  form1.Picture3->Canvas().StretchCopy(form8.Picture1->Canvas(), kChooserCellPixels * cell.column,
                                       kChooserCellPixels * cell.row, kChooserCellPixels, kChooserCellPixels, 0, 0,
                                       kPreviewSide, kPreviewSide);
  form1.Picture3->Refresh();
  // The button takes its picture from Picture3, so the enlarged cell has to be there first.
  form1.SetCommand1PictureFromPicture3();

  // Column 3 of row 2 gives 16 * 2 + 3 = 35; with both indices held to 0-15 the largest number is
  // 255, which fits the byte.
  form8.PickedTile = static_cast<std::uint8_t>((kChooserCells * cell.row + cell.column) % 256);
}

}  // namespace ombrivale
