#include <benchmark/benchmark.h>

#include <string>

#include "core/file_operations.h"
#include "core/image_file.h"
#include "support/image/synthetic_image.h"

// What the lock against a second copy of the editor costs an Open: a 4 MiB
// image on disk opened as the editor opens it, and opened with the lock left
// out, in the same run. The file is made in the temporary folder (TMPDIR).

namespace ombrivale {
namespace {

// The system's calls with a lock that is granted without asking the system.
class WithoutLock final : public PassedOnFileOperations {
 public:
  int LockForWriting(int) override { return 0; }
};

void BM_OpenImage(benchmark::State& state, bool locked) {
  testing::SyntheticImage synthetic(0x400200);
  for (std::size_t i = 0; i < synthetic.bytes().size(); i += 97) synthetic.bytes()[i] = static_cast<std::uint8_t>(i);
  const std::string path = synthetic.WriteToTempFile();
  WithoutLock unlocked;
  for (auto _ : state) {
    ImageFile image(locked ? SystemFileOperations() : unlocked);
    if (!image.Open(path)) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(image.Bytes().data());
  }
}
BENCHMARK_CAPTURE(BM_OpenImage, with_lock, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenImage, without_lock, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
