#include <QLineEdit>

#include "mainwindow/forms/form1.h"

// The map shown as work not yet saved: what a Save would write, compared
// with what the image holds of it since it was loaded or last saved.

namespace ombrivale {

MapContents Form1::PresentMap() const {
  const EditorState& s = *state_;
  return {ReadPropertyFields(), s.MapProps, s.Layer1Map, s.Layer2Map, s.Layer3Map};
}

WorldMapContents Form1::PresentWorldMap() const {
  return {state_->WorldMap.WorldTiles, Text24->text().toStdString()};
}

// Save writes the world map while one is shown, else the map, and refuses
// before any map has been selected: what it would refuse is no work.
bool Form1::HoldsUnsavedWork() const {
  const EditorState& s = *state_;
  if (!s.FileOpen) return false;
  if (s.WorldMapSave) return WorldMapContentsDiffer(PresentWorldMap(), s.WorldMapAsSaved);
  return s.LoadedMap.loaded && MapContentsDiffer(PresentMap(), s.MapAsSaved);
}

void Form1::GiveUpUnsavedWork() { MarkShownMapSaved(); }

void Form1::ShowKeptWork() {
  raise();
  activateWindow();
}

std::string Form1::ClosingPrompt() const { return kUnsavedExitPrompt; }

void Form1::MarkShownMapSaved(MapSaveKind how) {
  EditorState& s = *state_;
  s.Saved = true;
  if (s.WorldMapSave)
    s.WorldMapAsSaved = PresentWorldMap();
  else
    NoteMapAsWritten(PresentMap(), how, s.MapAsSaved);
}

}  // namespace ombrivale
