#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "core/hex_text.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/view/map_view_drawing.h"
#include "mainwindow/view/view_geometry.h"

// Painting and picking tiles with the mouse on the map view.
//
// The cell under the mouse comes from the position each mouse event carries,
// in canvas pixels from the view's first pixel inside its border; a click
// carries none and uses the position and button of the release before it.
// The view cell is that position divided by the cell size, truncated toward
// zero, so a cursor less than one cell left of (or above) the view still
// gives 0 and one to two cells left gives -1.

namespace ombrivale {

namespace {

bool InWorld(QPoint cell) { return WorldTiles::Contains(cell.x(), cell.y()); }
bool InLayerArrays(QPoint cell) { return MapLayer::Contains(cell.x(), cell.y()); }

MapLayer& EditLayerCells(EditorState& s, EditLayer layer) {
  switch (layer) {
    case EditLayer::Layer2:
      return s.Layer2Map;
    case EditLayer::Layer3:
      return s.Layer3Map;
    case EditLayer::Layer1:
      break;
  }
  return s.Layer1Map;
}

}  // namespace

QPoint Form1::CellUnderMouse(int X, int Y) {
  EditorState& s = *state_;
  const int cellPixels = ViewGeometryForZoom(s.Zoom).cellPixels;
  // Integer division truncates toward zero.
  s.CursorCol = X / cellPixels;
  s.CursorRow = Y / cellPixels;
  const QScrollBar* across = s.WorldMapMode ? HScroll2 : HScroll1;
  const QScrollBar* down = s.WorldMapMode ? VScroll2 : VScroll1;
  return QPoint(across->value() + s.CursorCol, down->value() + s.CursorRow);
}

bool Form1::CellCanBePainted(QPoint cell) const { return state_->WorldMapMode ? InWorld(cell) : InLayerArrays(cell); }

void Form1::TakePickedTile(std::uint8_t tile) {
  EditorState& s = *state_;
  s.JustPicked = true;
  s.CurrentTile = tile;
  Text15->setText(QString::number(tile));
  Picture3->Refresh();
  SetCommand1PictureFromPicture3();
  Option10->setChecked(true);
}

void Form1::PickMapTile(QPoint cell) {
  EditorState& s = *state_;
  const EditLayer layer = SelectedEditLayer(*this);
  const std::uint8_t tile = EditLayerCells(s, layer).at(cell.x(), cell.y());
  Picture3->Clear();
  DrawSelectedTilePreview(Picture3->Canvas(), *s.Tiles, layer, tile);
  TakePickedTile(tile);
}

void Form1::PaintCell(QPoint cell) {
  EditorState& s = *state_;
  // Nothing lies there to paint: the cell is neither read nor written, and
  // the map stays as saved.
  if (!CellCanBePainted(cell)) return;
  s.Saved = false;
  s.CurrentTile = SelectedTileValue(Text15->text().toStdString());
  if (s.WorldMapMode) {
    PaintWorldMapCell(cell.x(), cell.y());
  } else {
    const int x = cell.x(), y = cell.y();
    s.CellTile1 = s.Layer1Map.at(x, y);
    s.CellTile2 = s.Layer2Map.at(x, y);
    s.CellTile3 = s.Layer3Map.at(x, y);
    DrawMapCell(Picture1->Canvas(), CurrentMapViewInputs(), s.CursorCol, s.CursorRow, s.CellTile1, s.CellTile2,
                s.CellTile3);
    EditLayerCells(s, SelectedEditLayer(*this)).at(x, y) = s.CurrentTile;
  }
  Picture1->Refresh();
}

void Form1::Picture1_MouseDown(int Button, int, int X, int Y) {
  EditorState& s = *state_;
  picture1MouseAt_ = QPoint(X, Y);
  picture1Button_ = Button;
  const QPoint cell = CellUnderMouse(X, Y);

  if (Option10->isChecked() && Button == kLeftButton) {
    // The press starts painting; the moves and the click paint.
    s.Painting = true;
    s.JustPicked = false;
    return;
  }
  if (!Option11->isChecked() && Button != kRightButton) return;
  // A pick reads the cell: only cells that exist are picked.
  if (!CellCanBePainted(cell)) return;
  if (s.WorldMapMode) {
    PickWorldMapChunk(cell.x(), cell.y());
  } else if (s.FileOpen && s.MapLoaded) {
    PickMapTile(cell);
  }
}

void Form1::Picture1_MouseMove(int, int, int X, int Y) {
  EditorState& s = *state_;
  picture1MouseAt_ = QPoint(X, Y);
  const QPoint cell = CellUnderMouse(X, Y);
  Label26->setText(QString::fromStdString(HexText(cell.x()) + " " + HexText(cell.y())));
  if (!s.Painting || !s.FileOpen) return;
  PaintCell(cell);
}

void Form1::Picture1_MouseUp(int Button, int, int X, int Y) {
  picture1MouseAt_ = QPoint(X, Y);
  picture1Button_ = Button;
  state_->Painting = false;
}

void Form1::Picture1_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen) return;
  // The right button picks at its press; its click does nothing more, also
  // when there was nothing to pick (no map loaded, no cell there).
  if (picture1Button_ == kRightButton) return;
  const QPoint cell = CellUnderMouse(picture1MouseAt_.x(), picture1MouseAt_.y());

  if (Option10->isChecked()) {
    // The click that ends a pick paints nothing.
    if (!s.JustPicked) PaintCell(cell);
  } else if (Option12->isChecked()) {
    SelectObjectAt(cell);
    if (s.WorldMapMode) RedrawWorldMapMarkers();
  } else if (Option11->isChecked()) {
    if (s.WorldMapMode) RedrawWorldMapMarkers();
  }
}

}  // namespace ombrivale
