#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/command_outcome.h"
#include "core/file_operations.h"
#include "core/hex_text.h"
#include "core/image_file_checks.h"
#include "core/map_saving.h"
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

namespace fs = std::filesystem;

const char* Title(MapSaveKind kind) { return kind == MapSaveKind::Save ? "Save" : "Save As"; }

// Where Save As writes: the copy it made and opened, or the open image itself
// when the name chosen is the open image's own.
struct SaveAsTarget {
  std::string path;
  std::string original;
  bool copied = false;
};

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

// Save As's copy: asks for the name, puts the open image's buffered writes on
// disk, copies the file whole to the chosen name and opens the copy as the
// image. The image open so far stays open until the copy is; if anything
// fails it stays the open image, untouched, and a message says why. A name
// that is the open image's own makes no copy: the image is written in place.
std::optional<SaveAsTarget> OpenCopyForSaveAs(Form1& form) {
  EditorState& s = form.State();
  MessageBoxes& boxes = form.Boxes();
  if (!form.CommonDialog1.ShowSave()) return std::nullopt;
  SaveAsTarget target{form.CommonDialog1.FileName(), s.Image.Path(), false};
  const std::string stillOpen = " " + target.original + " is still the open image; nothing was saved.";
  const std::optional<std::string> title = std::string(Title(MapSaveKind::SaveAs));

  std::error_code ec;
  const bool inPlace = fs::equivalent(target.original, target.path, ec);
  // A copy needs a folder it can be made in; that is known before anything
  // is written.
  if (!inPlace) {
    if (const std::optional<std::string> why = FolderWriteRefusal(target.path)) {
      boxes.Inform("Save As cannot copy the image to " + target.path + ": " + *why + "." + stillOpen, title);
      return std::nullopt;
    }
  }
  if (FlushCommandWrites(s.Image, boxes) != CommandOutcome::Done) {
    boxes.Inform("Save As made no copy." + stillOpen, title);
    return std::nullopt;
  }
  if (inPlace) return target;
  // A file of the chosen name that could not be written in place is not
  // replaced either, even after the dialog's question was answered yes.
  if (const std::optional<std::string> why = ReplaceRefusal(target.path)) {
    boxes.Inform("Save As cannot replace " + target.path + ": " + *why + "." + stillOpen, title);
    return std::nullopt;
  }

  // The copy is synced under a name of its own beside the chosen one and
  // only then takes that name, so that a failed copy leaves a file of the
  // chosen name as it was.
  std::string error;
  if (!ReplaceWithSyncedCopy(s.Image.FileOps(), target.original, target.path, &error)) {
    boxes.Inform("Save As could not copy " + target.original + " to " + target.path + ": " + error + "." + stillOpen,
                 title);
    return std::nullopt;
  }

  if (!s.Image.Open(target.path, &error)) {
    boxes.Inform(error + " The copy " + target.path + " was made but not opened." + stillOpen, title);
    return std::nullopt;
  }
  target.copied = true;
  return target;
}

// The end of a save once the writers have run: the handshake, and for Save
// As the image now open. A copy whose writes could not be put on disk is let
// go again and the image it was copied from is open once more. True when
// everything was written: the map (or world map) is then saved.
bool FinishSave(Form1& form, MapSaveKind kind, const SaveMapResult& result, const std::optional<SaveAsTarget>& copy) {
  EditorState& s = form.State();
  s.SaveStatus = result.saveStatus;
  if (kind == MapSaveKind::SaveAs) {
    if (result.outcome == CommandOutcome::WriteFailed && copy->copied && s.Image.Open(copy->original)) {
      form.Boxes().Inform("Save As could not finish the copy " + copy->path + ". " + copy->original +
                              " is the open image again, as it was.",
                          std::string(Title(kind)));
      return false;
    }
    s.FilePath = copy->path;
    form.Label20->setText(QString::fromStdString(s.FilePath));
  }
  if (!result.Saved()) return false;
  form.MarkShownMapSaved(kind);
  return true;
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
  std::optional<SaveAsTarget> copy;
  if (kind == MapSaveKind::SaveAs && !(copy = OpenCopyForSaveAs(form))) return;

  s.SaveStatus = 1;
  const SaveMapResult result = WriteMapSave(s.Image, boxes, *plan, kind == MapSaveKind::Save ? &s.MapProps : nullptr);
  if (!FinishSave(form, kind, result, copy)) return;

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
  std::optional<SaveAsTarget> copy;
  if (kind == MapSaveKind::SaveAs && !(copy = OpenCopyForSaveAs(form))) return;

  const std::int32_t lengthBefore = s.WorldMap.WorldMapOrigSize;
  s.SaveStatus = 1;
  const SaveMapResult result = WriteShownWorldMapSave(s.Image, boxes, *block, world, s.WorldMap.WorldMapOrigSize);
  const bool saved = FinishSave(form, kind, result, copy);
  // Back on the original after a failed copy: its block is the one loaded.
  if (kind == MapSaveKind::SaveAs && s.FilePath != copy->path) s.WorldMap.WorldMapOrigSize = lengthBefore;
  if (saved) s.WorldMapFrom = {s.ImageNumber, s.FilePath};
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
