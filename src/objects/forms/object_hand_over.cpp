/*
 * Carries a request for an object from the request field to the "Object Info" window.
 * RequestObject selects the tab and writes the index into the request field; Text38_Change, that
 * field's change handler, then copies the record into the hand-over fields as decimal texts and
 * has the window show it from there. Both use Load, which creates the window when there is none or
 * the user closed it.
 */
#include "objects/forms/object_hand_over.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "core/hex_text.h"
#include "objects/forms/form10.h"

namespace ombrivale {

namespace {
// The lists hold records 0 to 255 of each kind.
constexpr int kLastRecordIndex = 255;
}  // namespace

std::int32_t DecimalFieldValue(const QLineEdit* field) {
  std::int32_t value = 0;
  return ParseDecimal(field->text().toStdString(), value) ? value : 0;
}

ObjectRecord ReadHandOverRecord(const ObjectInfoLinks& links) {
  ObjectRecord record{};
  const std::array<QLineEdit*, 9> fields = links.RecordByteFields();
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const std::int32_t value = DecimalFieldValue(fields[j]);
    // A field reading 300 fails this test and leaves the 0 set by record{}, where the cast alone
    // would store 44.
    if (value >= 0 && value <= 255) record[j] = static_cast<std::uint8_t>(value);
  }
  return record;
}

void WriteHandOverRecord(const ObjectInfoLinks& links, const ObjectRecord& record, int size) {
  const std::array<QLineEdit*, 9> fields = links.RecordByteFields();
  for (std::size_t j = 0; j < static_cast<std::size_t>(size) && j < fields.size(); ++j)
    fields[j]->setText(QString::number(record[j]));
}

std::optional<int> RequestedIndex(const ObjectInfoLinks& links) {
  std::int32_t index = 0;
  // The upper bound also protects CopySelectedObjectRecord, which uses the index as a subscript
  // without testing it again.
  if (!ParseDecimal(links.Text38->text().toStdString(), index) || index < 0 || index > kLastRecordIndex)
    return std::nullopt;
  return index;
}

void CopySelectedObjectRecord(const ObjectInfoLinks& links, Form10& form10) {
  const std::optional<int> index = RequestedIndex(links);
  const std::optional<ObjectKind> kind = form10.SelectedKind();
  // Without a valid index or a selected kind the hand-over fields keep their texts, yet the window
  // is still shown.
  if (index && kind) {
    const ObjectRecord& record = links.Objects.Records(*kind).records[static_cast<std::size_t>(*index)];
    WriteHandOverRecord(links, record, RecordSize(*kind));
  }
  form10.show();
}

void UpdateObjectScrollRange(const MapObjects& objects, Form10& form10) {
  const std::optional<ObjectKind> kind = form10.SelectedKind();
  if (!kind) return;
  const int count = objects.MapCount(*kind);
  // setRange moves a value outside the new range back inside it, which would otherwise emit
  // valueChanged.
  const QSignalBlocker quiet(form10.HScroll1);
  form10.HScroll1->setRange(1, std::max(count, 1));
  form10.HScroll1->setEnabled(count > 0);
}

ObjectInfoWindow::ObjectInfoWindow(ObjectInfoLinks links) : links_(std::move(links)) {}

ObjectInfoWindow::~ObjectInfoWindow() { delete form10_.data(); }

Form10& ObjectInfoWindow::Load() {
  // Deleting the window clears the QPointer, so the next test finds it null and creates the
  // replacement.
  if (form10_ && form10_->Unloaded()) {
    // The user closed it: a fresh window is loaded in its place.
    delete form10_.data();
  }
  if (!form10_) {
    form10_ = new Form10(links_);
    if (onLoad_) onLoad_(*form10_);
  }
  return *form10_;
}

Form10* ObjectInfoWindow::Loaded() const { return form10_ && !form10_->Unloaded() ? form10_.data() : nullptr; }

void ObjectInfoWindow::Text38_Change() {
  // A blank text requests nothing; it only makes the next index a change.
  if (!RequestedIndex(links_)) return;
  // The window comes first because its selected tab decides the record's kind, and the copy
  // precedes ShowObjectInfo, which reads the hand-over fields.
  Form10& form10 = Load();
  CopySelectedObjectRecord(links_, form10);
  form10.ShowObjectInfo();
  form10.LayoutObjectInfoTab();
}

bool ObjectInfoWindow::RequestObject(const ObjectHit& hit) {
  // An index out of range counts as handled, so RequestObjects goes on to the next hit.
  if (hit.index < 0 || hit.index > kLastRecordIndex) return true;
  if (Form10* shown = Loaded(); shown != nullptr && !shown->MayShowAnotherObject()) return false;
  Form10& form10 = Load();
  // The tab must be selected before the index is written, since the change handler looks the index
  // up in that tab's kind.
  form10.SelectTab(static_cast<int>(hit.kind));
  links_.Text38->setText(QStringLiteral(" "));
  links_.Text38->setText(QString::number(hit.index));
  return true;
}

void ObjectInfoWindow::RequestObjects(const std::vector<ObjectHit>& hits) {
  for (const ObjectHit& hit : hits)
    if (!RequestObject(hit)) return;
}

}  // namespace ombrivale
