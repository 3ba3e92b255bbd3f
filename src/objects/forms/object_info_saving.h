#pragma once

#include <optional>

#include "core/image_position.h"
#include "objects/data/object_records.h"
#include "objects/forms/object_info_links.h"

namespace ombrivale {

class Form10;

// What the window's controls hold for a save. A list whose text was typed
// takes the index of the entry with exactly that text, -1 when none has it.
ObjectInfoEntries ReadObjectInfoEntries(const Form10& form10);

// Where record `index` of `kind` may be written: only while the kind's list
// was loaded for the map selected in the list from the image open now, the
// index lies below the count, the map's table word still gives the start the
// list was loaded from, and the whole record lies before the next map's
// list. Otherwise a message says why and nothing comes back.
std::optional<ImagePosition> ObjectSaveTarget(const ObjectInfoLinks& links, ObjectKind kind, int index);

// The window's menu "Save": checks and rebuilds the selected tab's record
// from the window's fields and writes it over the record's old bytes in the
// image. When any message was shown nothing is written. After a write the
// main window's list holds the written record and the window shows it again
// from there.
void SaveObjectInfo(Form10& form10, ObjectInfoLinks& links);

}  // namespace ombrivale
