/*
 * Works out the image position at which a loaded object record may be written back, refusing at
 * the first check that fails; the image and the loaded lists are only read.
 */
#include "objects/data/object_writing.h"

namespace ombrivale {

ObjectWriteTarget FindObjectWriteTarget(const ImageFile& image, const MapObjects& objects, ObjectKind kind, int map,
                                        int index) {
  auto refuse = [](ObjectWriteRefusal why) { return ObjectWriteTarget{std::nullopt, why}; };
  if (!image.IsOpen()) return refuse(ObjectWriteRefusal::NoImage);
  if (map < 0 || objects.LoadedForMap(kind) != map) return refuse(ObjectWriteRefusal::NotLoadedForMap);
  const int count = objects.Records(kind).count;
  if (count == 0) return refuse(ObjectWriteRefusal::NoRecords);
  if (index < 0 || index >= count) return refuse(ObjectWriteRefusal::NoSuchRecord);
  // Usable only because the count is above 0 here: loading an empty list can leave an earlier
  // map's start behind.
  const std::int32_t start = objects.RecordStart(kind);
  if (ObjectListStart(image, kind, map) != start) return refuse(ObjectWriteRefusal::TableChanged);
  const ImagePosition position = ObjectRecordPosition(kind, start, index);
  // For the last map, 413, this reads the closing entry 414.
  const ImagePosition nextList = ObjectTableOf(kind).recordBase + ObjectListStart(image, kind, map + 1);
  if (position + RecordSize(kind) > nextList) return refuse(ObjectWriteRefusal::ReachesNextList);
  // With a position set, the refusal carries no meaning.
  return ObjectWriteTarget{position, ObjectWriteRefusal::NoImage};
}

}  // namespace ombrivale
