#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <string>

#include "core/animated_tiles.h"
#include "core/hex_text.h"
#include "core/tileset_build.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/view/map_grid.h"

// "Build Tileset" and "Build/Refresh Map": both take what they need from the
// property fields as they stand, so a typed value takes effect at the next
// build without saving.

namespace ombrivale {

namespace {

constexpr const char* kBuildTilesetTitle = "Build Tileset";
constexpr const char* kBuildRefreshMapTitle = "Build/Refresh Map";

// A property field that a build reads as a number, with the range its use
// allows and where the number goes.
struct BuildField {
  QLineEdit* Form1::*field;
  // The row label and column under which the field stands.
  const char* label;
  const char* column;
  std::int32_t minimum, maximum;
  // Read by Build Tileset only; the others by both commands.
  bool tilesetOnly;
  void (*store)(TilesetBuildInputs&, std::int32_t);
};

void NoStore(TilesetBuildInputs&, std::int32_t) {}

// In the order the commands read them. A graphics set index is used as
// 3 x index in a byte and the pointer table holds 85 entries, so 0-85; the
// tile formation sets are 7-bit record fields, the layer-3 graphics index 6
// bits, the animated tileset 5 bits, the palette a byte; the sizes are read
// as bytes.
const BuildField kBuildFields[] = {
    {&Form1::Text18, "Animated Tileset", nullptr, 0, 31, false,
     [](TilesetBuildInputs& in, std::int32_t v) { in.animatedTileset = v; }},
    {&Form1::Text23, "Tile Formations", "Layer 3", 0, 63, false,
     [](TilesetBuildInputs& in, std::int32_t v) { in.layer3GfxIndex = v; }},
    {&Form1::Text8, "Tilesets", "first", 0, 85, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.tilesets[0] = v; }},
    {&Form1::Text9, "Tilesets", "second", 0, 85, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.tilesets[1] = v; }},
    {&Form1::Text10, "Tilesets", "third", 0, 85, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.tilesets[2] = v; }},
    {&Form1::Text11, "Tilesets", "fourth", 0, 85, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.tilesets[3] = v; }},
    {&Form1::Text13, "Palette", nullptr, 0, 255, true, [](TilesetBuildInputs& in, std::int32_t v) { in.palette = v; }},
    {&Form1::Text7, "Tile Formations", "Layer2", 0, 127, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.formationSet2 = v; }},
    {&Form1::Text6, "Tile Formations", "Layer1", 0, 127, true,
     [](TilesetBuildInputs& in, std::int32_t v) { in.formationSet1 = v; }},
    {&Form1::Text2, "Map Width", "Layer1", 0, 255, false, NoStore},
    {&Form1::Text1, "Map Width", "Layer2", 0, 255, false, NoStore},
    {&Form1::Text21, "Map Width", "Layer 3", 0, 255, false, NoStore},
    {&Form1::Text5, "Map Height", "Layer1", 0, 255, false, NoStore},
    {&Form1::Text3, "Map Height", "Layer2", 0, 255, false, NoStore},
    {&Form1::Text22, "Map Height", "Layer 3", 0, 255, false, NoStore},
};

// `"Tilesets", second: "abc" is not a whole number from 0 to 85.`
std::string BadFieldPrompt(const BuildField& f, const std::string& text) {
  std::string name = std::string("\"") + f.label + "\"";
  if (f.column != nullptr) name += std::string(", ") + f.column;
  return name + ": \"" + text + "\" is not a whole number from " + std::to_string(f.minimum) + " to " +
         std::to_string(f.maximum) + ".";
}

}  // namespace

bool Form1::ReadBuildFields(bool tilesetFields, TilesetBuildInputs& inputs) {
  for (const BuildField& f : kBuildFields) {
    if (f.tilesetOnly && !tilesetFields) continue;
    const std::string text = (this->*f.field)->text().toStdString();
    std::int32_t value = 0;
    if (!ParseDecimal(text, value) || value < f.minimum || value > f.maximum) {
      boxes_.Inform(BadFieldPrompt(f, text), tilesetFields ? kBuildTilesetTitle : kBuildRefreshMapTitle);
      return false;
    }
    f.store(inputs, value);
  }
  inputs.layer3Enabled = state_->Selection.Layer3Enabled;
  return true;
}

// Build Tileset: decodes the tile pixel tables of the three layers from the
// fields, then draws as Build/Refresh Map does.
void Form1::Command3_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen || !s.MapLoaded) return;
  TilesetBuildInputs inputs;
  if (!ReadBuildFields(true, inputs)) return;
  // The animated tile positions, the graphics sets, the palette, the two
  // formation sets and their split, layers 2 and 1, layer 3 when enabled
  // (else its tables keep what they hold), and the 16x16 tables.
  BuildTileset(s.Image, inputs, s.Selection.AnimTilePos, *s.Build);
  RunRefreshSteps(false, inputs);
}

// Build/Refresh Map: draws the map with the tile tables of the last Build
// Tileset, whichever map that was for.
void Form1::Command2_Click() {
  EditorState& s = *state_;
  if (!s.FileOpen || !s.MapLoaded) return;
  TilesetBuildInputs inputs;
  if (!ReadBuildFields(false, inputs)) return;
  RunRefreshSteps(true, inputs);
}

void Form1::RunRefreshSteps(bool loadAnimatedTiles, const TilesetBuildInputs& inputs) {
  EditorState& s = *state_;
  // Back to the map's top-left cell; a bar that moves runs its handler,
  // which draws with the tables as they stand.
  HScroll1->setValue(0);
  VScroll1->setValue(0);
  HScroll2->setValue(0);
  VScroll2->setValue(0);
  s.WorldMapMode = false;
  if (loadAnimatedTiles) {
    LoadAnimatedTilePositions(s.Image, inputs.animatedTileset, inputs.layer3GfxIndex, s.Selection.AnimTilePos,
                              s.Build->layer3GfxPos);
  }

  // The scroll ranges end at the widest and highest layer; never below 0.
  HScroll1->setRange(0, HScroll1MaximumByRule());
  VScroll1->setRange(0, VScroll1MaximumByRule());
  VScroll1->setValue(0);
  ShowScrollBarsFor(false);

  if (AnyLayerShown()) {
    DrawWholeMapView();
  } else {
    // No layer to draw: the view keeps its old picture.
    s.MapViewOutOfStep = true;
  }
  if (Option4->isChecked()) DrawMapGrid(Picture1->Canvas(), s.Zoom);
  // Every kind's records are loaded (the "Object Info" window reads them),
  // the ticked kinds outlined.
  RefreshMapMarkers(true);
  s.LayerViewChanged = false;
  Picture1->Refresh();
}

}  // namespace ombrivale
