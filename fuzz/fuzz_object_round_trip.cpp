// The five object kinds read into the "Object Info" window's fields and
// written back, as the window does it, on a small image whose object tables
// and records the input mutates:
// - a save of the fields as shown writes the record's own bytes (but for the
//   one field that cannot show every record: a chest of several kinds is
//   shown, and saved, as the lowest of them);
// - a save writes the kind's bytes of the record and nothing else, inside
//   the map's own list, and the record reads back as written.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/image_file.h"
#include "fuzz_pipeline_support.h"
#include "fuzz_images.h"
#include "objects/data/object_records.h"
#include "objects/data/object_tables.h"
#include "objects/data/object_writing.h"
#include "objects/data/object_entries.h"
#include "support/recording_message_boxes.h"

namespace {

using namespace ombrivale;
using fuzzing::Choices;
using fuzzing::Span;

// The table words of the maps around the buildable one and the records
// behind them, for every kind.
std::vector<Span> MutableSpans() {
  std::vector<Span> spans;
  for (const ObjectKind kind : kObjectKinds) {
    const ObjectTable& table = ObjectTableOf(kind);
    spans.push_back({table.pointerTable + 2 * (testing::BuildableMap::kMap - 1), 6});
    spans.push_back({table.recordBase + (kind == ObjectKind::Chest ? 0x10 : 0x400), 32});
  }
  return spans;
}

// One edit of the window's fields.
void Edit(Choices& choices, ObjectInfoEntries& e) {
  switch (choices.Byte() % 10) {
    case 0: e.Text1 = fuzzing::TypedText(choices); break;
    case 1: e.Text2 = fuzzing::TypedText(choices); break;
    case 2: e.Text4 = fuzzing::TypedText(choices); break;
    case 3: e.Text5 = fuzzing::TypedText(choices); break;
    case 4: e.Text6 = fuzzing::TypedText(choices); break;
    case 5: e.Text7 = fuzzing::TypedText(choices); break;
    case 6: e.Combo2 = choices.Byte() - 1; break;
    case 7: e.Combo3 = choices.Byte() % 5 - 1; break;
    case 8: e.Check3 = !e.Check3; break;
    default: e.Option = choices.Byte() % 6; break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(data, size / 2);
  Choices mutations(data + size / 2, size - size / 2);
  constexpr int kMaps[] = {testing::BuildableMap::kMap, testing::BuildableMap::kMap, 4, 6, 0, kMapCount - 1};
  const int map = kMaps[choices.Byte() % 6];
  const ObjectKind kind = kObjectKinds[choices.Byte() % kObjectKinds.size()];
  std::vector<std::uint8_t> bytes = fuzzing::BuildableMapImage();
  fuzzing::Mutate(mutations, MutableSpans(), bytes);
  ImageFile image;
  image.OpenInMemory(std::move(bytes));

  // The map's records of the kind, and the one selected (perhaps past the
  // last).
  MapObjects objects;
  LoadObjectRecords(image, kind, map, objects);
  const int count = objects.Records(kind).count;
  constexpr int kListSize = static_cast<int>(std::tuple_size_v<decltype(ObjectList::records)>);
  const int index = choices.Below(std::min(count + 2, kListSize));
  const ObjectRecord loaded = objects.Records(kind).records[static_cast<std::size_t>(index)];
  const auto recordSize = static_cast<std::size_t>(RecordSize(kind));

  // Shown, edited or not, saved.
  ObjectInfoEntries entries = testing::EntriesOf(DecodeObjectFields(kind, loaded));
  const int edits = choices.Byte() % 4;
  for (int k = 0; k < edits; ++k) Edit(choices, entries);
  testing::RecordingMessageBoxes boxes;
  const std::optional<ObjectRecord> encoded = EncodeObjectFields(kind, entries, loaded, boxes);
  // A record comes back exactly when no message was shown, and only the
  // kind's bytes are used.
  FUZZ_REQUIRE(encoded.has_value() == boxes.shown.empty());
  if (!encoded) return 0;
  FUZZ_REQUIRE(std::all_of(encoded->begin() + static_cast<std::ptrdiff_t>(recordSize), encoded->end(),
                           [](std::uint8_t b) { return b == 0; }));
  if (edits == 0) {
    ObjectRecord expected = loaded;
    if (kind == ObjectKind::Chest) {
      const std::uint8_t kinds = expected[3] & 0xF8;
      expected[3] = static_cast<std::uint8_t>((expected[3] & 0x07) | (kinds & -kinds));
    }
    FUZZ_REQUIRE(std::equal(encoded->begin(), encoded->begin() + static_cast<std::ptrdiff_t>(recordSize),
                            expected.begin()));
  }

  const ObjectWriteTarget target = FindObjectWriteTarget(image, objects, kind, map, index);
  if (!target.position) return 0;
  const ImagePosition position = *target.position;
  const ObjectTable& table = ObjectTableOf(kind);
  FUZZ_REQUIRE(index < count);
  FUZZ_REQUIRE(position >= table.recordBase + ObjectListStart(image, kind, map));
  FUZZ_REQUIRE(position + static_cast<ImagePosition>(recordSize) <=
               table.recordBase + ObjectListStart(image, kind, map + 1));

  const std::vector<std::uint8_t> before(image.Bytes().begin(), image.Bytes().end());
  FUZZ_REQUIRE(image.WriteBlock(position, std::span<const std::uint8_t>(encoded->data(), recordSize)));
  fuzzing::RequireChangesOnlyIn(before, image.Bytes(), {{position, static_cast<std::int64_t>(recordSize)}});

  // Read back, the list holds the written record (unless the record lies
  // over the table words, which the write has then changed).
  MapObjects again;
  LoadObjectRecords(image, kind, map, again);
  if (ObjectListStart(image, kind, map) == objects.RecordStart(kind) && again.Records(kind).count == count) {
    FUZZ_REQUIRE(std::equal(encoded->begin(), encoded->begin() + static_cast<std::ptrdiff_t>(recordSize),
                            again.Records(kind).records[static_cast<std::size_t>(index)].begin()));
  }
  return 0;
}
