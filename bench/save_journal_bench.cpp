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
class WithoutJournalOrSyncs final : public FileOperations {
 public:
  explicit WithoutJournalOrSyncs(std::string journal) : journal_(std::move(journal)) {}
  int Open(const std::string& p, int f, mode_t m) override {
    if (p == journal_) {
      errno = EACCES;
      return -1;
    }
    return system_.Open(p, f, m);
  }
  int Close(int fd) override { return system_.Close(fd); }
  ssize_t PRead(int fd, void* b, std::size_t n, off_t o) override { return system_.PRead(fd, b, n, o); }
  ssize_t PWrite(int fd, const void* b, std::size_t n, off_t o) override { return system_.PWrite(fd, b, n, o); }
  int FSync(int) override { return 0; }
  int FTruncate(int fd, off_t l) override { return system_.FTruncate(fd, l); }
  int FStat(int fd, struct stat* s) override { return system_.FStat(fd, s); }
  int Stat(const std::string& p, struct stat* s) override { return system_.Stat(p, s); }
  int Rename(const std::string& a, const std::string& b) override { return system_.Rename(a, b); }
  int Unlink(const std::string& p) override { return system_.Unlink(p); }

 private:
  FileOperations& system_ = SystemFileOperations();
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
