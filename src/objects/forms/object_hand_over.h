#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "objects/data/object_picking.h"
#include "objects/data/object_tables.h"
#include "objects/forms/object_info_links.h"

namespace ombrivale {

class Form10;

// A hidden field's whole decimal number (blanks around it allowed); 0 when
// it holds none.
std::int32_t DecimalFieldValue(const QLineEdit* field);

// The record held in the hand-over fields, byte 0 first; a field that holds
// no number in 0-255 gives 0.
ObjectRecord ReadHandOverRecord(const ObjectInfoLinks& links);
// Puts bytes 0 to size - 1 of `record` into the hand-over fields as decimal
// texts; the fields beyond `size` keep what they hold.
void WriteHandOverRecord(const ObjectInfoLinks& links, const ObjectRecord& record, int size);

// The index in the request field: a whole decimal number 0-255, surrounding
// spaces ignored; nothing for a blank or any other text.
std::optional<int> RequestedIndex(const ObjectInfoLinks& links);

// Copies the requested record of the kind of the window's selected tab from
// the main window's lists into the hand-over fields (as many fields as the
// kind has bytes), and shows the window. The index is not compared with the
// count: past it the list holds an earlier map's records or zeros.
void CopySelectedObjectRecord(const ObjectInfoLinks& links, Form10& form10);

// Sets the window's object scroll bar to run from 1 to the count that the
// map selection found for the selected tab's kind. A kind with no object on
// the map disables the bar, so that it can request nothing. Changing the
// range requests nothing by itself.
void UpdateObjectScrollRange(const MapObjects& objects, Form10& form10);

// The "Object Info" window as the main window holds it: loaded (created and
// its load handler run) when first needed, and again after the user closed
// it. It serves the main window's request field.
class ObjectInfoWindow {
 public:
  explicit ObjectInfoWindow(ObjectInfoLinks links);
  ~ObjectInfoWindow();
  ObjectInfoWindow(const ObjectInfoWindow&) = delete;
  ObjectInfoWindow& operator=(const ObjectInfoWindow&) = delete;

  // Loads the window if it is not loaded; the loaded window.
  Form10& Load();
  // The loaded window, or nullptr.
  Form10* Loaded() const;

  // Runs for every new window right after its load handler (for instance to
  // give it its event editor, or to close it with the main window).
  void SetOnLoad(std::function<void(Form10&)> onLoad) { onLoad_ = std::move(onLoad); }

  // The main window's request-field change handler: a blank text requests
  // nothing; an index 0-255 loads the window, copies the record and shows it
  // on the selected tab.
  void Text38_Change();

  // What the objects tool does for an object found under the cursor: loads
  // the window, selects the object's tab, then writes a blank and the index
  // into the request field, so that the same object requested again is shown
  // again. Several hits are requested in turn; the last one stays shown.
  // Fields typed in the window and not saved are asked about first; false
  // when the user keeps them, and then nothing is requested (nor are the
  // hits after it).
  bool RequestObject(const ObjectHit& hit);
  void RequestObjects(const std::vector<ObjectHit>& hits);

 private:
  ObjectInfoLinks links_;
  QPointer<Form10> form10_;
  std::function<void(Form10&)> onLoad_;
};

}  // namespace ombrivale
