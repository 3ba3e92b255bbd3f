#pragma once

#include <cstdint>
#include <optional>

#include "core/image_file.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

// Why a record of the selected map may not be written back.
enum class ObjectWriteRefusal {
  NoImage,           // no image is open
  NotLoadedForMap,   // the kind's list was loaded for another map or image
  NoRecords,         // the map has no record of the kind
  NoSuchRecord,      // the index lies at or past the count
  TableChanged,      // the map's table word no longer gives the loaded start
  ReachesNextList,   // the record would reach into the next map's list
};

// Where a record may be written, or why not.
struct ObjectWriteTarget {
  std::optional<ImagePosition> position;
  ObjectWriteRefusal refusal = ObjectWriteRefusal::NoImage;  // when there is no position
};

// Where record `index` of `kind` may be written back: only while the kind's
// list was loaded for `map` (the map selected in the list) from the image
// open now, the index lies below the count, the map's table word still gives
// the start the list was loaded from, and the whole record lies before the
// next map's list.
ObjectWriteTarget FindObjectWriteTarget(const ImageFile& image, const MapObjects& objects, ObjectKind kind, int map,
                                        int index);

}  // namespace ombrivale
