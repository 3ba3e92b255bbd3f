#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/hex_text.h"
#include "core/image_file_checks.h"
#include "core/image_opening.h"
#include "core/map_properties.h"
#include "core/patch_flags.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/view/map_layer_loading.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

namespace {
// A size field as a whole number; anything else counts as 0 (no cells).
int SizeFieldValue(const QLineEdit* field) {
  std::int32_t value = 0;
  return ParseDecimal(field->text().toStdString(), value) && value > 0 ? value : 0;
}
}  // namespace

void Form1::Open_Click() {
  EditorState& s = *state_;
  CommonDialog1.SetFilter(kImageFileFilter);
  if (!CommonDialog1.ShowOpen()) return;
  const std::string path = CommonDialog1.FileName();

  // The image open so far stays open, untouched, unless the new one opens.
  // A file too short to hold the map tables is refused before it is opened;
  // then the file is locked against other copies of the editor, and a save
  // of it that did not finish is put back, before it is read.
  std::string error;
  const std::optional<std::string> refusal = ImageFileRefusal(path);
  std::optional<LockedImage> file;
  if (!refusal) file = s.Image.OpenLocked(path, &error);
  const auto refuse = [&](const std::string& why) {
    std::string prompt = why;
    if (s.FileOpen) prompt += "\n\nThe image " + s.FilePath + " is still the open image.";
    boxes_.Inform(prompt, std::nullopt);
  };
  if (!file) return refuse(refusal ? *refusal : error);
  if (CheckLeftJournal(s.Image.FileOps(), *file, boxes_) == JournalCheck::DontOpen) return;
  if (!s.Image.Open(std::move(*file), &error)) return refuse(error);

  s.FilePath = path;
  Label20->setText(QString::fromStdString(path));
  s.FileOpen = true;
  ++s.ImageNumber;
  Combo1->setEnabled(true);
  s.Objects.ForgetLoadedMaps();
  ReadPatchFlags(s.Image, s.PatchFlags);
}

void Form1::Combo1_Click() {
  EditorState& s = *state_;
  const int index = Combo1->currentIndex();

  if (!MayDropUnsavedWork(boxes_, {{this, kUnsavedMapSwitchPrompt}})) {
    // Keep the loaded map: the list shows its entry again, quietly.
    const QSignalBlocker quiet(Combo1);
    Combo1->setCurrentIndex(combo1ShownIndex_);
    return;
  }
  combo1ShownIndex_ = index;

  // Any selection leaves world-map mode.
  s.WorldMapSave = false;
  ShowScrollBarsFor(false);
  s.WorldMapMode = false;
  Option6->setChecked(false);

  if (!s.FileOpen || index < 0 || index >= kMapCount) return;

  Picture3->Clear();
  ShowMapControls();
  Text24->hide();
  s.MapNumber = index;

  MapPropertyTexts texts = ReadPropertyFields();
  ReadMapProperties(s.Image, s.MapNumber, s.Selection, texts);
  WritePropertyFields(texts);

  LoadSelectedMapLayer(1);
  LoadSelectedMapLayer(2);
  LoadSelectedMapLayer(3);

  ShowObjectCounts(index);

  if (index > 0) s.MapLoaded = true;

  texts = ReadPropertyFields();
  ReloadAndShowMapProperties(s.Image, Combo1->currentIndex(), s.MapProps, texts);
  WritePropertyFields(texts);
  RememberLoadedMap();
  MarkShownMapSaved();
}

void Form1::LoadSelectedMapLayer(int layer) {
  EditorState& s = *state_;
  struct LayerFields {
    QLineEdit* width;
    QLineEdit* height;
    std::int32_t layoutPos;
    MapLayer& cells;
    std::int32_t& lengthWord;
  };
  const LayerFields fields[] = {
      {Text2, Text5, s.Selection.Layer1LayoutPos, s.Layer1Map, s.LayerDataWord1},
      {Text1, Text3, s.Selection.Layer2LayoutPos, s.Layer2Map, s.LayerDataWord2},
      {Text21, Text22, s.Selection.Layer3LayoutPos, s.Layer3Map, s.LayerDataWord3},
  };
  const LayerFields& f = fields[layer - 1];
  f.lengthWord = LoadLayerData(s.Image, kLayerDataBlock + f.layoutPos, SizeFieldValue(f.width),
                               SizeFieldValue(f.height), s.DecompBuffer, f.cells);
}

void Form1::ShowObjectCounts(int map) {
  EditorState& s = *state_;
  const std::uint8_t npcs = CountObjects(s.Image, ObjectKind::Npc, map);
  const std::uint8_t chests = CountObjects(s.Image, ObjectKind::Chest, map);
  const std::uint8_t eventTriggers = CountObjects(s.Image, ObjectKind::EventTrigger, map);
  const std::uint8_t longEntrances = CountObjects(s.Image, ObjectKind::LongEntrance, map);
  const std::uint8_t shortEntrances = CountObjects(s.Image, ObjectKind::ShortEntrance, map);

  s.Objects.NpcRecords.count = npcs;
  s.Objects.ChestRecords.count = chests;
  s.Objects.EventTriggerRecords.count = eventTriggers;
  s.Objects.LongEntranceRecords.count = longEntrances;
  s.Objects.ShortEntranceRecords.count = shortEntrances;

  Label27->setText(QString::number(npcs));
  Label28->setText(QString::number(chests));
  Label29->setText(QString::number(eventTriggers));
  // Both kinds of entrances share one box; their sum is kept in a byte.
  Label30->setText(QString::number(static_cast<std::uint8_t>(longEntrances + shortEntrances)));

  SetObjectCounts(s.Objects, npcs, chests, eventTriggers, longEntrances, shortEntrances);
}

}  // namespace ombrivale
