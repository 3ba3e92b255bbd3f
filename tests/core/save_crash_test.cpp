// Saves killed or failed at every point of their file calls leave the image,
// once opened again, exactly as it was before the save or exactly as the save
// makes it.

#include <cerrno>

#include <gtest/gtest.h>

#include "core/map_saving.h"
#include "core/rom_expansion.h"
#include "map_save_fixture.h"
#include "support/save_crash_points.h"

namespace ombrivale::testing {
namespace {

using Call = FaultyFileOperations::Call;

// A map save that changes a layer block, the record and the monster set:
// three ranges far apart.
class MapSaveCrash : public ::testing::Test {
 protected:
  MapSaveCrash()
      : points(f.path, f.before, [this](ImageFile& image, MessageBoxes& boxes) {
          f.layer1.at(2, 3) = 0x41;
          f.texts.Text44 = "77";
          f.texts.Text41 = "12";
          MapPropertiesRecord record = f.record;
          return SaveMap(image, boxes, f.Inputs(), record).Saved();
        }) {
    f.image.Close();  // the saves below open the file as an editor of their own
    points.Measure();
  }
  MapSaveFixture f;
  SaveCrashPoints points;
};

TEST_F(MapSaveCrash, AKillAtAnyCallLeavesTheOldOrTheNewFile) { points.KillAtEveryCall(); }

TEST_F(MapSaveCrash, AFailingCallLeavesTheOldOrTheNewFileAndSaysWhy) {
  points.FailEachCall(Call::PWrite, ENOSPC, "No space left on device");
  points.FailEachCall(Call::FSync, EIO, "Input/output error");
  points.FailEachCall(Call::Unlink, EACCES, "Permission denied");
}

// Expand makes the file longer: a journal put back cuts it to its old length.
class ExpandCrash : public ::testing::Test {
 protected:
  ExpandCrash() : synthetic(0x300200) {
    synthetic.Put(0x1234, {0xAB});
    disk.WriteAndOpen(synthetic);
  }
  SyntheticImage synthetic;
  ImageOnDisk disk;
};

TEST_F(ExpandCrash, AKillOrAFailureAtAnyCallLeavesTheOldOrTheNewFile) {
  disk.image.Close();  // the saves below open the file as an editor of their own
  SaveCrashPoints points(disk.path, disk.before, [](ImageFile& image, MessageBoxes& boxes) {
    return ExpandRom(image, boxes) == CommandOutcome::Done;
  });
  points.Measure();
  ASSERT_EQ(points.After().size(), static_cast<std::size_t>(kExpandedImageSize));
  points.KillAndFailAtEveryCall();
}

}  // namespace
}  // namespace ombrivale::testing
