#include <benchmark/benchmark.h>

#include <cerrno>
#include <string>

#include "core/file_operations.h"
#include "core/image_journal.h"
#include "core/map_saving.h"
#include "core/map_save_fixture.h"
#include "support/silent_message_boxes.h"

// What the rollback journal and the syncs cost a small save: the same Save of
// a map (one painted cell and the record) on a file on disk, once as the
// editor makes it, once with neither journal nor syncs, in the same run. The
// files are made in the temporary folder (TMPDIR); point it at a local disk.

namespace ombrivale {
namespace {

// The system's calls without syncs and without a journal: its file cannot
// be made, and the save (told so, and answered OK) writes without one.
class WithoutJournalOrSyncs final : public PassedOnFileOperations {
 public:
  explicit WithoutJournalOrSyncs(std::string journal) : journal_(std::move(journal)) {}
  int Open(const std::string& p, int f, mode_t m) override {
    if (p == journal_) {
      errno = EACCES;
      return -1;
    }
    return PassedOnFileOperations::Open(p, f, m);
  }
  int FSync(int) override { return 0; }

 private:
  std::string journal_;
};

void BM_SmallMapSave(benchmark::State& state, bool journaled) {
  testing::MapSaveFixture f;
  WithoutJournalOrSyncs plain(JournalPathOf(f.path));
  if (!journaled) {
    f.image.UseFileOperations(plain);
    f.image.Open(f.path);
  }
  testing::SilentMessageBoxes boxes;
  for (auto _ : state) {
    f.layer1.at(2, 3) ^= 1;  // every save changes a cell
    MapPropertiesRecord record = f.record;
    if (!SaveMap(f.image, boxes, f.Inputs(), record).Saved()) state.SkipWithError("not saved");
  }
  f.image.Close();
}
BENCHMARK_CAPTURE(BM_SmallMapSave, with_journal_and_syncs, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmallMapSave, without_journal_or_syncs, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
