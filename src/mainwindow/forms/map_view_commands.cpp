#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/view/map_grid.h"
#include "mainwindow/view/map_view_drawing.h"
#include "objects/data/object_markers.h"
#include "objects/data/object_tables.h"

// The map view's zoom, grid and scrolling, and the drawing steps that the
// build commands share with them.

namespace ombrivale {

namespace {

constexpr float kSmallestZoom = 0.25f;
constexpr float kLargestZoom = 2.0f;

std::string FieldText(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

MapViewInputs Form1::CurrentMapViewInputs() const {
  const EditorState& s = *state_;
  MapViewInputs in(*s.Tiles, s.Layer1Map, s.Layer2Map, s.Layer3Map);
  in.Zoom = s.Zoom;
  in.HScroll1 = HScroll1->value();
  in.VScroll1 = VScroll1->value();
  in.Layer3Priority = s.Selection.Layer3Priority;
  in.Layer3Enabled = s.Selection.Layer3Enabled;
  in.Text2 = FieldText(Text2);
  in.Text5 = FieldText(Text5);
  in.Text1 = FieldText(Text1);
  in.Text3 = FieldText(Text3);
  in.Text21 = FieldText(Text21);
  in.Text22 = FieldText(Text22);
  in.Text23 = FieldText(Text23);
  in.Text25 = FieldText(Text25);
  in.Text15 = FieldText(Text15);
  in.Check5 = Value(Check5);
  in.Check6 = Value(Check6);
  in.Check7 = Value(Check7);
  in.editLayer = SelectedEditLayer(*this);
  return in;
}

int Form1::HScroll1MaximumByRule() const {
  return HScroll1Maximum(FieldText(Text2), FieldText(Text1), FieldText(Text21), state_->Zoom);
}

int Form1::VScroll1MaximumByRule() const {
  return VScroll1Maximum(FieldText(Text5), FieldText(Text3), FieldText(Text22), state_->Zoom);
}

// "0.25", "0.5", "1" or "2".
void Form1::ShowZoomFactor() { Text4->setText(QString::number(static_cast<double>(state_->Zoom))); }

void Form1::ShowScrollBarsFor(bool worldMap) {
  HScroll1->setVisible(!worldMap);
  VScroll1->setVisible(!worldMap);
  HScroll2->setVisible(worldMap);
  VScroll2->setVisible(worldMap);
}

bool Form1::AnyLayerShown() const { return Value(Check5) == 1 || Value(Check6) == 1 || Value(Check7) == 1; }

void Form1::DrawWholeMapView() {
  EditorState& s = *state_;
  DrawMapView(Picture1->Canvas(), CurrentMapViewInputs(), s.MapView);
  s.MapViewOutOfStep = false;
}

void Form1::RefreshMapMarkers(bool reloadAllKinds) {
  EditorState& s = *state_;
  // The loaders read the image: nothing to show before one is open.
  if (!s.FileOpen) return;
  const MarkerObjects objects{s.Objects.NpcRecords,           s.Objects.ChestRecords,
                              s.Objects.EventTriggerRecords,  s.Objects.ShortEntranceRecords,
                              s.Objects.LongEntranceRecords,  s.NpcPositions};
  const MarkerBoxes boxes{Value(Check1), Value(Check2), Value(Check3), Value(Check4)};
  MarkerView view;
  view.Zoom = s.Zoom;
  view.HScroll1 = HScroll1->value();
  view.VScroll1 = VScroll1->value();
  view.HScroll2 = HScroll2->value();
  view.VScroll2 = VScroll2->value();
  view.WorldMapMode = s.WorldMapMode;
  // The records are those of the map selected in the list (none: -1, and
  // then nothing is read or drawn).
  RefreshMarkers(
      Picture1->Canvas(), objects, boxes, view, Combo1->currentIndex(),
      [&s](ObjectKind kind, int map) { LoadObjectRecords(s.Image, kind, map, s.Objects); },
      reloadAllKinds ? MarkerReload::AllKinds : MarkerReload::TickedKinds);
}

void Form1::RedrawMapViewWithGridAndMarkers() {
  DrawWholeMapView();
  if (Option4->isChecked()) DrawMapGrid(Picture1->Canvas(), state_->Zoom);
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

// Zoom In: the cells grow; the factor is never below 0.25.
void Form1::Command4_Click() {
  EditorState& s = *state_;
  if (s.Zoom > kSmallestZoom) {
    s.Zoom /= 2.0f;
    ShowZoomFactor();
  }
  if (s.FileOpen && s.MapLoaded) RedrawMapViewWithGridAndMarkers();
}

// Zoom Out: the cells shrink; the factor is never above 2.
void Form1::Command5_Click() {
  EditorState& s = *state_;
  if (s.Zoom < kLargestZoom) {
    s.Zoom *= 2.0f;
    ShowZoomFactor();
  }
  if (s.FileOpen && s.MapLoaded) RedrawMapViewWithGridAndMarkers();
}

// Grid On: the lines go over the picture as it stands.
void Form1::Option4_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen || !s.MapLoaded) return;
  if (s.WorldMapMode) {
    ShowWorldGrid();
    return;
  }
  DrawMapGrid(Picture1->Canvas(), s.Zoom);
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

// Grid Off: only a whole redraw removes the lines.
void Form1::Option5_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen || !s.MapLoaded) return;
  if (s.WorldMapMode) {
    HideWorldGrid();
    return;
  }
  RedrawMapViewWithGridAndMarkers();
}

void Form1::HScroll1_Change() {
  // The Notes field shows whether a world map is shown.
  Text20->setPlainText(state_->WorldMapMode ? QStringLiteral("True") : QStringLiteral("False"));
  MapScrollChanged(HScroll1, HScroll1MaximumByRule());
}

void Form1::VScroll1_Change() { MapScrollChanged(VScroll1, VScroll1MaximumByRule()); }

void Form1::MapScrollChanged(QScrollBar* bar, int maximum) {
  EditorState& s = *state_;
  // The maximum is never below 0, so neither is the position. A maximum
  // below the position moves the bar to the maximum, which raises this
  // handler again for the position the bar settles on; that call has drawn
  // the view there.
  const int raisedAt = bar->value();
  bar->setRange(0, maximum);
  if (bar->value() != raisedAt && !bar->signalsBlocked()) return;

  if (s.LayerViewChanged && !AnyLayerShown()) {
    // No layer to draw: the picture stays as it was, and no longer fits the
    // scroll values it was drawn at.
    s.MapViewOutOfStep = true;
  } else if (s.LayerViewChanged || s.MapViewOutOfStep) {
    // A moved picture would still show the old choice of layers.
    DrawWholeMapView();
  } else {
    ScrollMapView(Picture1->Canvas(), CurrentMapViewInputs(), s.MapView);
  }
  s.LayerViewChanged = false;

  if (Option4->isChecked()) DrawMapGrid(Picture1->Canvas(), s.Zoom);
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

}  // namespace ombrivale
