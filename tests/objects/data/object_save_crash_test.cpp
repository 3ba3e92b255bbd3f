// An object written back, killed or failed at every point of its save's file
// calls: the image, opened again, holds the old record or the new one.

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "object_entries.h"
#include "objects/data/object_records.h"
#include "objects/data/object_tables.h"
#include "support/image/image_on_disk.h"
#include "support/save_crash_points.h"

namespace ombrivale::testing {
namespace {

constexpr int kMap = 3;

TEST(ObjectSaveCrash, AKillOrAFailureAtAnyCallLeavesTheOldOrTheNewRecord) {
  // Map 3 has two NPCs; the second is edited the way the "Object Info"
  // window's Save writes it.
  SyntheticImage synthetic(0x300200);
  const ObjectTable& table = ObjectTableOf(ObjectKind::Npc);
  synthetic.PutWord(table.pointerTable + 2 * kMap, 0x0400);
  synthetic.PutWord(table.pointerTable + 2 * (kMap + 1), 0x0400 + 2 * 9);
  const ObjectRecord loaded = {0x00, 0x01, 0xF6, 0x55, 0x1F, 0xC5, 0x0A, 0x99, 0x07};
  const ImagePosition at = ObjectRecordPosition(ObjectKind::Npc, 0x0400, 1);
  synthetic.Put(at, std::span<const std::uint8_t>(loaded.data(), 9));
  ImageOnDisk disk;
  disk.WriteAndOpen(synthetic);

  disk.image.Close();  // the saves below open the file as an editor of their own
  SaveCrashPoints points(disk.path, disk.before, [&](ImageFile& image, MessageBoxes& boxes) {
    ObjectInfoEntries entries = EntriesOf(DecodeObjectFields(ObjectKind::Npc, loaded));
    entries.Text5 = "2A";  // X
    entries.Combo2 = 1;    // facing right
    const std::optional<ObjectRecord> record = EncodeObjectFields(ObjectKind::Npc, entries, loaded, boxes);
    if (!record || !image.WriteBlock(at, std::span<const std::uint8_t>(record->data(), 9))) return false;
    return FlushCommandWrites(image, boxes) == CommandOutcome::Done;
  });
  points.Measure();
  EXPECT_EQ(DifferingPositions(disk.before, points.After()),
            (std::vector<std::size_t>{static_cast<std::size_t>(at + 4), static_cast<std::size_t>(at + 8)}));
  points.KillAndFailAtEveryCall();
}

}  // namespace
}  // namespace ombrivale::testing
