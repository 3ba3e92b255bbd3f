/*
 * Writes the edited object back into the open image. SaveObjectInfo takes the kind from the
 * selected tab and the index from the request field, has ObjectSaveTarget find the position, and
 * encodes the window's entries together with the handed-over record. The bytes then go to the
 * image and are flushed. The list in memory is updated only after that, so a save that stops
 * earlier leaves it with the old record. Requesting the object again at the end refreshes the
 * window.
 */
#include "objects/forms/object_info_saving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <string>

#include "core/command_outcome.h"
#include "objects/data/object_writing.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"

namespace ombrivale {

namespace {

constexpr const char* kErrorTitle = "Error";

// The kinds as the messages name them, in tab order.
struct KindNames {
  const char* one;
  const char* many;
};
// The order must follow the ObjectKind values, since NamesOf indexes by value.
constexpr std::array<KindNames, 5> kKindNames = {{{"NPC", "NPCs"},
                                                  {"chest", "chests"},
                                                  {"event trigger", "event triggers"},
                                                  {"entrance", "entrances"},
                                                  {"long entrance", "long entrances"}}};
// Kinds count from 1, so value 1 takes entry 0. A value outside 1 to 5 makes at() throw.
const KindNames& NamesOf(ObjectKind kind) {
  return kKindNames.at(static_cast<std::size_t>(static_cast<int>(kind) - 1));
}

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

// The current index is tried first because a text search returns the first match: with equal texts
// at 3 and 7 and entry 7 selected, this gives 7 where findText would give 3.
int ListIndex(const QComboBox* list) {
  const QString text = list->currentText();
  const int index = list->currentIndex();
  if (index >= 0 && list->itemText(index) == text) return index;
  return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// `why` must be a complete sentence, as another one is appended to it.
void Refuse(const ObjectInfoLinks& links, const std::string& why) {
  links.Boxes.Inform(why + " Nothing was saved.", std::string(kErrorTitle));
}

}  // namespace

// Takes the entries unchecked and from hidden controls too, whatever tab is selected.
ObjectInfoEntries ReadObjectInfoEntries(const Form10& form10) {
  ObjectInfoEntries e;
  e.Text1 = Text(form10.Text1);
  e.Text2 = Text(form10.Text2);
  e.Text4 = Text(form10.Text4);
  e.Text5 = Text(form10.Text5);
  e.Text6 = Text(form10.Text6);
  e.Text7 = Text(form10.Text7);
  e.Combo1 = ListIndex(form10.Combo1);
  e.Combo2 = ListIndex(form10.Combo2);
  e.Combo3 = ListIndex(form10.Combo3);
  e.Combo4 = ListIndex(form10.Combo4);
  e.Check1 = form10.Check1->isChecked();
  e.Check2 = form10.Check2->isChecked();
  e.Check3 = form10.Check3->isChecked();
  e.Option = form10.SelectedOption();
  return e;
}

std::optional<ImagePosition> ObjectSaveTarget(const ObjectInfoLinks& links, ObjectKind kind, int index) {
  // Calling an empty std::function throws, so a missing SelectedMap counts as no map selected.
  const int map = links.SelectedMap ? links.SelectedMap() : -1;
  const ObjectWriteTarget target = FindObjectWriteTarget(links.Image, links.Objects, kind, map, index);
  if (target.position) return target.position;
  const std::string kinds = NamesOf(kind).many;
  switch (target.refusal) {
    case ObjectWriteRefusal::NoImage:
      Refuse(links, "No image is open.");
      break;
    case ObjectWriteRefusal::NotLoadedForMap:
      Refuse(links, "The " + kinds +
                        " shown were not loaded for the map selected in the list, or were loaded from another image. "
                        "Build or refresh the map and select the object again.");
      break;
    case ObjectWriteRefusal::NoRecords:
      Refuse(links, "This map has no " + kinds + ".");
      break;
    case ObjectWriteRefusal::NoSuchRecord: {
      // Messages count from 1: index 7 in a list of 5 is reported as number 8, with 1 to 5 as the
      // valid numbers.
      const int count = links.Objects.Records(kind).count;
      Refuse(links, std::string("There is no ") + NamesOf(kind).one + " number " + std::to_string(index + 1) +
                        " on this map; its " + kinds + " are numbered 1 to " + std::to_string(count) + ".");
      break;
    }
    case ObjectWriteRefusal::TableChanged:
      Refuse(links, "The object table of this map has changed since its " + kinds +
                        " were loaded. Build or refresh the map and select the object again.");
      break;
    case ObjectWriteRefusal::ReachesNextList:
      Refuse(links, "This record would reach into the " + kinds + " of the next map.");
      break;
  }
  return std::nullopt;
}

void SaveObjectInfo(Form10& form10, ObjectInfoLinks& links) {
  const std::optional<ObjectKind> kind = form10.SelectedKind();
  if (!kind) return;
  const std::optional<int> index = RequestedIndex(links);
  if (!index) {
    Refuse(links, "No object is selected.");
    return;
  }
  // The target is checked before the entries are read, so a refused target is the only message
  // shown.
  const std::optional<ImagePosition> position = ObjectSaveTarget(links, *kind, *index);
  if (!position) return;

  const std::optional<ObjectRecord> record =
      EncodeObjectFields(*kind, ReadObjectInfoEntries(form10), ReadHandOverRecord(links), links.Boxes);
  if (!record) return;

  // The size depends on the kind; only that many leading bytes of the record are written, and the
  // same number is copied into the list below.
  const int size = RecordSize(*kind);
  if (!links.Image.WriteBlock(*position,
                              std::span<const std::uint8_t>(record->data(), static_cast<std::size_t>(size)))) {
    Refuse(links, "The object could not be written to the image file.");
    return;
  }
  if (FlushCommandWrites(links.Image, links.Boxes) != CommandOutcome::Done) return;

  // The list holds the record as written, and the window shows it from there.
  ObjectRecord& kept = links.Objects.Records(*kind).records[static_cast<std::size_t>(*index)];
  std::copy(record->begin(), record->begin() + size, kept.begin());
  // QLineEdit emits textChanged only when the text differs, and the field already holds this
  // index. The blank in between, which requests nothing, makes the second call a change.
  links.Text38->setText(QStringLiteral(" "));
  links.Text38->setText(QString::number(*index));
}

}  // namespace ombrivale
