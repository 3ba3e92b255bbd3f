#include <QComboBox>
#include <algorithm>
#include <optional>
#include <string>

#include "core/dialogue_patch.h"
#include "core/map_properties.h"
#include "core/rom_expansion.h"
#include "mainwindow/forms/form1.h"

// The Options, Memory Managment, Apply Patches and About menus. None of them
// writes a layer or a properties record: that is Save's work.

namespace ombrivale {

namespace {

constexpr const char* kAboutText =
    "Ombrivale Map Editor: v1.1\n"
    "\n"
    "Thanks to everyone who helped to build and test this editor,\n"
    "and to all who shared what they found out about the game's data.";

}  // namespace

// Clear Map: every cell of the three layers becomes tile 0, also beyond the
// map's size; the view is drawn again with the markers of the ticked kinds.
// While a world map is shown the view is not the map's, so nothing happens.
void Form1::Clear_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen || !s.MapLoaded || s.WorldMapMode) return;
  for (MapLayer* layer : {&s.Layer1Map, &s.Layer2Map, &s.Layer3Map})
    for (int y = 0; y < MapLayer::kRows - 1; ++y)
      for (int x = 0; x < MapLayer::kColumns; ++x) layer->at(x, y) = 0;
  DrawWholeMapView();
  RefreshMapMarkers(true);
  Picture1->Refresh();
}

// Copy Tile Formations: the current record into the window's clipboard.
void Form1::Copy_Click() {
  EditorState& s = *state_;
  std::copy(s.MapProps.begin(), s.MapProps.end(), s.PropsClipboard.begin());
}

// Paste Tile Formation: the copied record becomes the current one and is
// shown in the property fields; the Monster Set field shows the selected
// map's own. Nothing is read without an open image and a selected map.
void Form1::Paste_Click() {
  EditorState& s = *state_;
  const int selectedMap = Combo1->currentIndex();
  if (!s.FileOpen || selectedMap < 0) return;
  std::copy_n(s.PropsClipboard.begin(), s.MapProps.size(), s.MapProps.begin());
  MapPropertyTexts texts = ReadPropertyFields();
  ShowPastedMapProperties(s.Image, selectedMap, s.MapProps, texts);
  WritePropertyFields(texts);
}

void Form1::Memory_Mng_Click() { boxes_.Inform("Sorry, nothing here yet.", std::string("Nothing here")); }

void Form1::Expand_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen) return;
  ExpandRom(s.Image, boxes_);
}

void Form1::Dialogue_Patch_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen) return;
  if (ApplyDialoguePatch(s.Image, boxes_) == CommandOutcome::Done) s.PatchFlags.dialoguePatched = true;
}

void Form1::About1_Click() { boxes_.Inform(kAboutText, std::nullopt); }

}  // namespace ombrivale
