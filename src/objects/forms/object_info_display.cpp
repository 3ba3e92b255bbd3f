// Showing the selected record on the "Object Info" window and laying out its
// tabs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <array>

#include "objects/data/chest_item_names.h"
#include "objects/data/object_records.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "platform/qt/twips.h"

namespace ombrivale {

namespace {

// Empties a list and fills it with `entries`, selecting none of them.
template <class Entries>
void Refill(QComboBox* list, const Entries& entries) {
  list->clear();
  for (const auto& entry : entries) list->addItem(QString::fromStdString(std::string(entry)));
  // Adding the first item to an empty combo box makes it current, so the selection has to be
  // cleared after filling; otherwise entry 0 would look like the record's value.
  list->setCurrentIndex(-1);
}

// A value missing from the decoded record leaves the control as it is and does not blank it.
// SelectIfGiven and CheckIfGiven follow the same rule.
void SetIfGiven(QLineEdit* field, const std::optional<std::string>& text) {
  if (text) field->setText(QString::fromStdString(*text));
}

void SelectIfGiven(QComboBox* list, const std::optional<int>& index) {
  if (index) list->setCurrentIndex(*index);
}

void CheckIfGiven(QCheckBox* box, const std::optional<bool>& checked) {
  if (checked) box->setChecked(*checked);
}

// Room left between a caption and the field beside it, in pixels.
constexpr int kCaptionGap = 3;

// The layouts: one column for each of tabs 1, 2 and 3, and one that tabs 4
// and 5 share.
constexpr int kLayoutColumns = 4;
// Tabs 1, 2 and 3 give columns 0, 1 and 2, and tabs 4 and 5 both give 3. Tab 0 would give -1, so
// LayoutObjectInfoTab returns before asking for its column.
int LayoutColumn(int tab) { return tab >= 4 ? 3 : tab - 1; }

// A control's caption per column; nullptr hides the control there.
struct CaptionRow {
  QWidget* control;
  std::array<const char*, kLayoutColumns> captions;
};
// Whether a control without a caption of its own is shown per column.
struct ShownRow {
  QWidget* control;
  std::array<bool, kLayoutColumns> shown;
};

// Labels and buttons have no common base class with setText, so the type is found at run time. A
// widget that is neither is left unchanged.
void SetCaption(QWidget* control, const char* caption) {
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(QString::fromLatin1(caption));
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(QString::fromLatin1(caption));
}

}  // namespace

void Form10::RefillNpcLists() {
  Refill(Combo1, kVehicleEntries);
  // The NPC and chest tabs share Combo2. LayoutObjectInfoTab widens it for the chest tab, so the
  // narrower width is restored here along with the facing entries.
  Combo2->resize(DesignPixels(1095), Combo2->height());
  Refill(Combo2, kFacingEntries);
  Refill(Combo3, kSpeedEntries);
  std::array<std::string, kMovementEntryCount> movements;
  // Each movement entry is its own index as text, so entry 3 reads "3".
  for (int i = 0; i < kMovementEntryCount; ++i) movements[static_cast<std::size_t>(i)] = std::to_string(i);
  Refill(Combo4, movements);
}

void Form10::FillChestItemList() { Refill(Combo2, ChestItemListEntries(links_.Image)); }

void Form10::ShowRecordFields(ObjectKind kind) {
  // The whole record is decoded before the first control changes. Change handlers that rewrite the
  // hand-over fields while the controls are being set therefore cannot alter the values still to
  // be shown.
  const ObjectInfoDisplay display = DecodeObjectFields(kind, ReadHandOverRecord(links_));
  SetIfGiven(Text1, display.Text1);
  if (display.scriptPositionText) links_.Text36->setText(QString::fromStdString(*display.scriptPositionText));
  // On the NPC tab the palette field's handler rewrites bits 2-4 of the
  // handed-over byte 2; the flag, from its bits 6-7 and byte 3, stays as
  // decoded.
  SetIfGiven(Text2, display.Text2);
  SetIfGiven(Text4, display.Text4);
  SetIfGiven(Text5, display.Text5);
  SetIfGiven(Text6, display.Text6);
  SetIfGiven(Text7, display.Text7);
  SelectIfGiven(Combo1, display.Combo1);
  SelectIfGiven(Combo3, display.Combo3);
  SelectIfGiven(Combo4, display.Combo4);
  CheckIfGiven(Check3, display.Check3);
  CheckIfGiven(Check1, display.Check1);
  CheckIfGiven(Check2, display.Check2);
  if (display.Option) SelectOption(*display.Option);
  if (display.notesText) links_.Text20->setPlainText(QString::fromStdString(*display.notesText));
  SelectIfGiven(Combo2, display.Combo2);
}

// Expects the requested record to be in the hand-over fields already, as CopySelectedObjectRecord
// leaves it.
void Form10::ShowObjectInfo() {
  if (const std::optional<ObjectKind> kind = SelectedKind()) {
    // The lists are filled before the record is shown, because an index can only be selected once
    // its entry exists and Refill drops any selection made earlier.
    if (*kind == ObjectKind::Npc) RefillNpcLists();
    if (*kind == ObjectKind::Chest) FillChestItemList();
    ShowRecordFields(*kind);
  }
  // The range first, so that the bar takes the object's number; bringing the
  // bar to the object shown requests nothing more.
  UpdateObjectScrollRange(links_.Objects, *this);
  if (const std::optional<int> index = RequestedIndex(links_)) {
    const QSignalBlocker quiet(HScroll1);
    // The bar counts from 1 and the request field from 0, so index 4 is object 5. Past the count
    // the two displays differ: with 3 objects on the map, index 4 leaves the bar at its maximum of
    // 3 while Label10 reads 5.
    HScroll1->setValue(*index + 1);
    Label10->setText(QString::number(*index + 1));
  }
  // Nothing typed yet.
  shownFields_ = Fields();
  // The tab is kept with the snapshot of the fields, which is taken after the controls are set so
  // that it holds the record's values as shown.
  shownTab_ = SelectedTab();
}

void Form10::LayoutObjectInfoTab() {
  const int tab = SelectedTab();
  if (tab == 0) return;
  const int column = LayoutColumn(tab);

  const CaptionRow captions[] = {
      {Label1, {"Event", "X Pos", "Map X", "Map X"}},
      {Label2, {"Palette", "Y Pos", "Map Y", "Map Y"}},
      {Label4, {"Byte:Bit", "Byte:Bit", "Event Pointer", "Map Index"}},
      {Label3, {"Facing", "Contents", nullptr, nullptr}},
      {Label11, {"Speed", nullptr, nullptr, nullptr}},
      {Label7, {"Sprite", nullptr, nullptr, "Destination X"}},
      {Label5, {"X Pos", nullptr, nullptr, "Destination Y"}},
      {Label6, {"Y Pos", nullptr, nullptr, "Entrance Width"}},
      {Label8, {"Vehicle", nullptr, nullptr, nullptr}},
      {Label12, {"Movement", nullptr, nullptr, nullptr}},
      {Check2, {"Walk Under", "Byte Flag", nullptr, nullptr}},
  };
  for (const CaptionRow& row : captions) {
    // A null caption hides the control but leaves its old text in place; the text is replaced when
    // a column that has a caption for it is laid out.
    const char* caption = row.captions[static_cast<std::size_t>(column)];
    if (caption != nullptr) SetCaption(row.control, caption);
    row.control->setVisible(caption != nullptr);
  }

  const ShownRow shown[] = {
      {Text1, {true, true, true, true}},      {Text2, {true, true, true, true}},
      {Text4, {true, true, true, true}},      {Combo2, {true, true, false, false}},
      {Combo3, {true, false, false, false}},  {Text5, {true, false, false, true}},
      {Text6, {true, false, false, true}},    {Text7, {true, false, false, true}},
      {Combo1, {true, false, false, false}},  {Combo4, {true, false, false, false}},
      {Check1, {true, false, false, false}},  {Check3, {true, false, false, false}},
      {Option1, {false, true, false, false}}, {Option2, {false, true, false, false}},
      {Option3, {false, true, false, false}}, {Option4, {false, true, false, false}},
      {Option5, {false, true, false, false}}, {Picture1, {true, false, false, false}},
  };
  for (const ShownRow& row : shown) row.control->setVisible(row.shown[static_cast<std::size_t>(column)]);

  // Only tabs 1 and 2 show Combo2, and the width for tab 1 is set in RefillNpcLists.
  if (tab == 2) Combo2->resize(DesignPixels(1575), Combo2->height());
  // Columns 0 and 3 are the ones that show Text5, Text6 and Text7, so the three fields need a
  // position only there. Only their left edge changes.
  if (column == 0 || column == 3) {
    const int left = DesignPixels(column == 0 ? 3000 : 3240);
    for (QLineEdit* field : {Text5, Text6, Text7}) field->move(left, field->y());
    // Tabs 4 and 5 share a column, so this difference between them is tested by tab. Text6 is
    // disabled on tab 4 and enabled again on tabs 1 and 5.
    Text6->setEnabled(tab != 4);
  }
  // Runs last because it depends on which fields are now shown and on where they were moved.
  KeepCaptionsClearOfFields();
}

// Narrows the room for a label's text with a right margin and leaves the label's geometry alone,
// so calling this again for the same layout gives the same result.
void Form10::KeepCaptionsClearOfFields() {
  QWidget* const fields[] = {Text1, Text2, Text4, Text5, Text6, Text7, Combo1, Combo2, Combo3, Combo4};
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label11, Label12}) {
    const QRect place = label->geometry();
    int covered = 0;
    // isHidden() reports the field's own state, while isVisible() would also be false whenever a
    // parent is not on screen. The field reaching furthest left decides: for a label over pixels
    // 10 to 59 and a field starting at 50, 59 - 50 + 1 = 10 pixels are covered.
    for (const QWidget* field : fields)
      if (!field->isHidden() && field->geometry().intersects(place))
        covered = std::max(covered, place.right() - field->x() + 1);
    // Those 10 covered pixels give a margin of 13. A label that nothing covers gets 0, which
    // removes a margin left from another tab's layout.
    label->setContentsMargins(0, 0, covered > 0 ? covered + kCaptionGap : 0, 0);
  }
}

}  // namespace ombrivale
