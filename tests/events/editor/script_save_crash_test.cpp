// An event script saved back, killed or failed at every point of its file
// calls: the image, opened again, holds the old script or the new one.

#include <gtest/gtest.h>

#include "events/editor/script_assembly.h"
#include "events/listing/script_listing.h"
#include "support/image/image_on_disk.h"
#include "support/save_crash_points.h"

namespace ombrivale::testing {
namespace {

constexpr ImagePosition kAt = 0xA0200;

TEST(ScriptSaveCrash, AKillOrAFailureAtAnyCallLeavesTheOldOrTheNewScript) {
  SyntheticImage synthetic(0x100000);
  synthetic.Put(kAt, {0x35, 0x07, 0x51, 0x10, 0x20, 0xFE});
  ImageOnDisk disk;
  disk.WriteAndOpen(synthetic);
  EventGrid grid;
  EventScriptFields fields;
  const EventScriptLoad load = LoadEventScript(std::to_string(kAt + 1), disk.image, grid, fields);
  ASSERT_EQ(grid.TextMatrix(2, 1), " 7");
  ASSERT_EQ(grid.TextMatrix(5, 1), " 20");
  grid.SetTextMatrix(2, 1, " 9");
  grid.SetTextMatrix(5, 1, " 2F");

  disk.image.Close();  // the saves below open the file as an editor of their own
  SaveCrashPoints points(disk.path, disk.before, [&](ImageFile& image, MessageBoxes& boxes) {
    EventScriptFields script = fields;
    ScriptArray assembled{};
    std::int32_t length = 0;
    return SaveEventScript(grid, script, load.scriptPosition, image, boxes, assembled, length) ==
           ScriptSaveResult::Written;
  });
  points.Measure();
  EXPECT_EQ(DifferingPositions(disk.before, points.After()),
            (std::vector<std::size_t>{static_cast<std::size_t>(kAt + 1), static_cast<std::size_t>(kAt + 4)}));
  points.KillAndFailAtEveryCall();
}

}  // namespace
}  // namespace ombrivale::testing
