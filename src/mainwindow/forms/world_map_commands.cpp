#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/forms/form1.h"
#include "mainwindow/view/map_grid.h"
#include "mainwindow/view/world_map.h"

// The two "Mode 7" commands, "World of Verdance" and "World of Cinder", which
// show a world map in the map view, and the world scroll bars and grid that
// go with it.

namespace ombrivale {

namespace {
constexpr float kWorldMapZoom = 2.0f;
}  // namespace

void Form1::Verdance_Click() { ShowWorldMapCommand(World::Verdance); }
void Form1::Cinder_Click() { ShowWorldMapCommand(World::Cinder); }

void Form1::ShowWorldMapCommand(World world) {
  EditorState& s = *state_;
  if (!s.FileOpen) return;
  // Edits of the map or world map shown would be dropped: ask first,
  // whether or not the list entry changes below. OK counts as saved, so the
  // map selection that follows asks nothing more; Cancel leaves everything
  // as it was.
  if (!MayDropUnsavedWork(boxes_, {{this, kUnsavedMapSwitchPrompt}})) return;

  s.WorldMapMode = true;
  s.WorldMapSave = true;
  Option6->setChecked(true);
  HideMapControls();
  Text24->show();
  s.Zoom = kWorldMapZoom;
  ShowZoomFactor();

  // Pointers, map block, graphics block, tile palettes, palette and the
  // chunk sheet; the map block's data location goes into Text24.
  const std::string location = LoadWorldMap(s.Image, world, s.WorldMap);
  s.WorldMapFrom = {s.ImageNumber, s.FilePath};
  Text24->setText(QString::fromStdString(location));
  MarkShownMapSaved();
  DrawShownWorldMap();

  // The game map that carries this world's entrances and event triggers:
  // selecting it loads it as any selection does and leaves world-map mode,
  // which is then put back in force.
  Combo1->setCurrentIndex(WorldMapListEntry(world));
  PutWorldMapModeInForce();

  RefreshMapMarkers(false);
  Picture1->Refresh();
}

void Form1::DrawShownWorldMap() {
  EditorState& s = *state_;
  DrawWorldMapView(s.WorldMap, HScroll2->value(), VScroll2->value(), Option4->isChecked(), Picture1->Canvas());
  // The view no longer shows the map at its scroll values.
  s.MapViewOutOfStep = true;
  Picture1->Refresh();
  raise();
}

void Form1::PutWorldMapModeInForce() {
  EditorState& s = *state_;
  ShowScrollBarsFor(true);
  s.WorldMapMode = true;
  s.WorldMapSave = true;
  Option6->setChecked(true);
  Text24->show();
  HideMapControls();
}

void Form1::HScroll2_Change() { WorldScrollChanged(); }
void Form1::VScroll2_Change() { WorldScrollChanged(); }

void Form1::WorldScrollChanged() {
  DrawShownWorldMap();
  state_->WorldMapMode = true;
  RefreshMapMarkers(false);
  ShowScrollBarsFor(true);
  Picture1->Refresh();
}

// Grid On over a world map: the lines go over the picture as it stands.
void Form1::ShowWorldGrid() {
  DrawWorldGrid(Picture1->Canvas());
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

// Grid Off over a world map: the world map drawn again, without lines.
void Form1::HideWorldGrid() {
  DrawShownWorldMap();
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

// The mouse on a world map. A pick takes the chunk under the cursor: its
// square of the chunk sheet, four times enlarged, becomes the preview.
void Form1::PickWorldMapChunk(int x, int y) {
  EditorState& s = *state_;
  const std::uint8_t chunk = s.WorldMap.WorldTiles.at(x, y);
  CopyChunkToPreview(s.WorldMap.ChunkSheet, chunk, Picture3->Canvas());
  TakePickedTile(chunk);
}

// Painting writes the chunk and draws the world map again, with the markers
// of the ticked boxes over it.
void Form1::PaintWorldMapCell(int x, int y) {
  EditorState& s = *state_;
  s.WorldMap.WorldTiles.at(x, y) = s.CurrentTile;
  DrawShownWorldMap();
  RefreshMapMarkers(false);
}

void Form1::RedrawWorldMapMarkers() {
  RefreshMapMarkers(false);
  Picture1->Refresh();
}

}  // namespace ombrivale
