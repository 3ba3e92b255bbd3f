#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>

#include "core/hex_text.h"
#include "core/map_saving.h"
#include "core/save_as_copy.h"
#include "core/world_map_saving.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/view/world_map.h"

// "Save" and "Save As": the map's layers and properties, or the world map
// shown, written back into the open image, or into a copy of it that then
// becomes the open image. Everything is checked before the first byte is
// written; the writers ask before a block grows past the length it was
// loaded with.

namespace ombrivale {

namespace {

const char* Title(MapSaveKind kind) { return kind == MapSaveKind::Save ? "Save" : "Save As"; }

// The question asked when what is about to be written was read from an image
// opened before the one now open.
bool ConfirmWritingIntoAnotherImage(Form1& form, const LoadedFrom& from, const char* what, MapSaveKind kind) {
  const EditorState& s = form.State();
  if (from.imageNumber == s.ImageNumber) return true;
  const std::string into = kind == MapSaveKind::Save ? "Save writes it into " + s.FilePath
                                                     : "Save As writes it into a copy of " + s.FilePath;
  return form.Boxes().Confirm(std::string("The ") + what + " shown was loaded from " + from.imagePath +
                                  " before the image now open was opened. " + into + ". Continue?",
                              std::string(Title(kind)));
}

// The question asked when the layers would go to other places than those the
// map was loaded with: the layout numbers of the record (Save writes the
// pointer entries of those layouts) or the typed data locations. After Paste
// both are the copied map's, whose layer data would be overwritten.
bool ConfirmChangedLayerPlaces(Form1& form, const MapSavePlan& plan, MapSaveKind kind) {
  const EditorState& s = form.State();
  const LoadedMapRecord& loaded = s.LoadedMap;
  const ImagePosition locations[3] = {plan.values.location1, plan.values.location2, plan.values.location3};
  std::string changes;
  for (int layer = 1; layer <= 3; ++layer) {
    const auto k = static_cast<std::size_t>(layer - 1);
    std::string change;
    const int layout = LayoutIndex(s.MapProps, layer);
    if (kind == MapSaveKind::Save && layout != loaded.layoutIndices[k])
      change = "layout " + std::to_string(layout) + " (loaded with " + std::to_string(loaded.layoutIndices[k]) + ")";
    if (locations[k] != loaded.dataLocations[k]) {
      if (!change.empty()) change += ", ";
      change += "Map Data Location " + MarkedHexText(locations[k]) + " (loaded with " +
                MarkedHexText(loaded.dataLocations[k]) +
                ")";
    }
    if (!change.empty()) changes += "\nLayer " + std::to_string(layer) + ": " + change;
  }
  if (changes.empty()) return true;
  return form.Boxes().Confirm(
      "The layers would be written to other places than those this map was loaded with:" + changes +
          "\n\nThe layers are written there and the map's layouts point at them. If those places hold another "
          "map's layer data (as after Paste), that map's layers are overwritten. Continue?",
      std::string(Title(kind)));
}

// The end of a save once the writers have run: the handshake, and for Save
// As the name the image now open goes by. True when everything was written:
// the map (or world map) is then saved.
bool FinishSave(Form1& form, MapSaveKind kind, const SaveMapResult& result, const std::optional<std::string>& openAs) {
  EditorState& s = form.State();
  if (result.saveStatus != 0) s.SaveStatus = result.saveStatus;
  if (openAs) {
    s.FilePath = *openAs;
    form.Label20->setText(QString::fromStdString(s.FilePath));
  }
  if (!result.Saved()) return false;
  form.MarkShownMapSaved(kind);
  return true;
}

// Save writes with `save` into the open image. Save As asks for the name,
// with the filter and name that Open left in the dialog, and makes the copy
// with `saveAs` (see core/save_as_copy.h); the name is the open image's
// afterwards when the copy was made, or the name was its own. True when
// everything was written.
bool SaveOrSaveAs(Form1& form, MapSaveKind kind, const std::function<SaveMapResult()>& save,
                  const std::function<SaveAsResult(const std::string& chosen)>& saveAs) {
  if (kind == MapSaveKind::Save) return FinishSave(form, kind, save(), std::nullopt);
  if (!form.CommonDialog1.ShowSave()) return false;
  const std::string chosen = form.CommonDialog1.FileName();
  const SaveAsResult result = saveAs(chosen);
  return FinishSave(form, kind, result, result.chosenIsOpen ? std::optional<std::string>(chosen) : std::nullopt);
}

SaveMapInputs CurrentSaveMapInputs(const Form1& form) {
  const EditorState& s = form.State();
  SaveMapInputs in;
  in.mapNumber = s.MapNumber;
  in.texts = form.ReadPropertyFields();
  in.layer1 = &s.Layer1Map;
  in.layer2 = &s.Layer2Map;
  in.layer3 = &s.Layer3Map;
  in.layerDataWord1 = s.LayerDataWord1;
  in.layerDataWord2 = s.LayerDataWord2;
  in.layerDataWord3 = s.LayerDataWord3;
  in.selection = s.Selection;
  in.loadedText21 = s.LoadedMap.Text21;
  in.loadedText22 = s.LoadedMap.Text22;
  in.loadedText25 = s.LoadedMap.Text25;
  return in;
}

void SaveShownMap(Form1& form, MapSaveKind kind) {
  EditorState& s = form.State();
  MessageBoxes& boxes = form.Boxes();
  // Before the first map selection the fields hold their start-up values and
  // name no map.
  if (!s.LoadedMap.loaded) {
    boxes.Inform("No map has been loaded yet. Select a map in the list before saving; nothing was saved.",
                 std::string(Title(kind)));
    return;
  }
  const std::optional<MapSavePlan> plan = PrepareMapSave(s.Image, boxes, CurrentSaveMapInputs(form), kind);
  if (!plan) return;
  if (!ConfirmWritingIntoAnotherImage(form, s.LoadedMap.from, "map", kind)) return;
  if (!ConfirmChangedLayerPlaces(form, *plan, kind)) return;

  if (!SaveOrSaveAs(
          form, kind, [&] { return WriteMapSave(s.Image, boxes, *plan, &s.MapProps); },
          [&](const std::string& chosen) { return SaveMapPlanAs(s.Image, boxes, chosen, *plan); }))
    return;

  // The open image now holds the map at these places.
  LoadedMapRecord& loaded = s.LoadedMap;
  loaded.from = {s.ImageNumber, s.FilePath};
  loaded.dataLocations[0] = plan->values.location1;
  loaded.dataLocations[1] = plan->values.location2;
  if (kind == MapSaveKind::Save) {
    loaded.dataLocations[2] = plan->values.location3;
    for (int layer = 1; layer <= 3; ++layer)
      loaded.layoutIndices[static_cast<std::size_t>(layer - 1)] = LayoutIndex(s.MapProps, layer);
  }
}

void SaveShownWorldMapCommand(Form1& form, MapSaveKind kind) {
  EditorState& s = form.State();
  MessageBoxes& boxes = form.Boxes();
  const int world = s.WorldMap.ShownWorld == World::Verdance ? 1 : 2;
  const std::optional<WorldMapBlock> block =
      PrepareShownWorldMapSave(s.Image, boxes, s.WorldMap.WorldTiles, form.Text24->text().toStdString(), world);
  if (!block) return;
  if (!ConfirmWritingIntoAnotherImage(form, s.WorldMapFrom, "world map", kind)) return;

  std::int32_t& length = s.WorldMap.WorldMapOrigSize;
  if (SaveOrSaveAs(
          form, kind, [&] { return WriteShownWorldMapSave(s.Image, boxes, *block, world, length); },
          [&](const std::string& chosen) { return SaveWorldMapAs(s.Image, boxes, chosen, *block, world, length); }))
    s.WorldMapFrom = {s.ImageNumber, s.FilePath};
}

void RunSave(Form1& form, MapSaveKind kind) {
  const EditorState& s = form.State();
  if (!s.FileOpen) return;
  if (s.WorldMapSave)
    SaveShownWorldMapCommand(form, kind);
  else
    SaveShownMap(form, kind);
}

}  // namespace

void Form1::Save_Click() { RunSave(*this, MapSaveKind::Save); }
void Form1::SaveAs_Click() { RunSave(*this, MapSaveKind::SaveAs); }

void Form1::RememberLoadedMap() {
  EditorState& s = *state_;
  LoadedMapRecord& loaded = s.LoadedMap;
  loaded.loaded = true;
  loaded.from = {s.ImageNumber, s.FilePath};
  for (int layer = 1; layer <= 3; ++layer)
    loaded.layoutIndices[static_cast<std::size_t>(layer - 1)] = LayoutIndex(s.MapProps, layer);
  loaded.dataLocations = {kLayerDataBlock + s.Selection.Layer1LayoutPos, kLayerDataBlock + s.Selection.Layer2LayoutPos,
                          kLayerDataBlock + s.Selection.Layer3LayoutPos};
  loaded.Text21 = Text21->text().toStdString();
  loaded.Text22 = Text22->text().toStdString();
  loaded.Text25 = Text25->text().toStdString();
}

}  // namespace ombrivale
