#include <benchmark/benchmark.h>

#include <cerrno>
#include <string>

#include "core/file_operations.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/map_saving.h"
#include "core/map_save_fixture.h"
#include "support/image/synthetic_image.h"
#include "support/silent_message_boxes.h"

// What the rollback journal and the syncs cost a save. The same Save of a
// map (one painted cell and the record) on a file on disk, once as the
// editor makes it, once with neither journal nor syncs; and a journaled save
// of one byte of an expanded image (4 MiB and its header), once with the
// journal's fingerprint of the whole file and once without it, each with
// the syncs and without them, and unsynced without the file's save mark,
// all in the same run. The files are made in the temporary folder (TMPDIR);
// point it at a local disk.

namespace ombrivale {
namespace {

// The system's calls without syncs.
class WithoutSyncs : public PassedOnFileOperations {
 public:
  int FSync(int) override { return 0; }
};

// Nor a save mark: the file system keeps no extended attributes.
class WithoutSyncsOrMarks final : public WithoutSyncs {
 public:
  ssize_t FGetXattr(int, const std::string&, void*, std::size_t) override {
    errno = ENOTSUP;
    return -1;
  }
  int FSetXattr(int, const std::string&, const void*, std::size_t) override {
    errno = ENOTSUP;
    return -1;
  }
};

// Nor a journal: its file cannot be made, and the save (told so, and
// answered OK) writes without one.
class WithoutJournalOrSyncs final : public WithoutSyncs {
 public:
  explicit WithoutJournalOrSyncs(std::string journal) : journal_(std::move(journal)) {}
  int Open(const std::string& p, int f, mode_t m) override {
    if (p == journal_) {
      errno = EACCES;
      return -1;
    }
    return WithoutSyncs::Open(p, f, m);
  }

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

// A journaled save of one byte of an expanded image; `journal` says whether
// the journal holds the fingerprint of the file outside that byte, `marked`
// whether the file takes save marks (unsynced only).
void BM_SaveOfAnExpandedImage(benchmark::State& state, FlushJournal journal, bool synced, bool marked = true) {
  testing::SyntheticImage synthetic(0x400200);
  synthetic.FillCounting(7);
  WithoutSyncs unsynced;
  WithoutSyncsOrMarks unmarked;
  ImageFile image(synced ? SystemFileOperations() : marked ? static_cast<FileOperations&>(unsynced) : unmarked);
  if (!image.Open(synthetic.WriteToTempFile())) state.SkipWithError("not opened");
  std::uint8_t value = 0;
  for (auto _ : state) {
    image.WriteByte(0x2F0000, ++value);  // every save changes the byte
    std::string error;
    if (image.Flush(journal, &error) != FlushResult::Done) state.SkipWithError(error.c_str());
  }
}
BENCHMARK_CAPTURE(BM_SaveOfAnExpandedImage, synced_with_fingerprint, FlushJournal::Write, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveOfAnExpandedImage, synced_without_fingerprint, FlushJournal::WriteWithoutFingerprint, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveOfAnExpandedImage, unsynced_with_fingerprint, FlushJournal::Write, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveOfAnExpandedImage, unsynced_without_fingerprint, FlushJournal::WriteWithoutFingerprint, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveOfAnExpandedImage, unsynced_with_fingerprint_without_save_mark, FlushJournal::Write, false,
                  false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
