#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/image_file.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

constexpr ImagePosition kScriptAt = 0xA0200;

// A script of about 10,000 bytes of mixed commands: queues with actions and
// operands, dialogues, bytes, words, offsets, map data, conditionals, colour
// pairs, jumps with offset lists, a load map; then the Return.
std::vector<std::uint8_t> MixedScript() {
  const std::vector<std::uint8_t> commands = {
      0x05, 0x04, 0x80, 0xE0, 0x10, 0xFF,                                      // queue: a move, a pause, the end
      0x35, 0x07,                                                              // one byte
      0x48, 0x23, 0x01,                                                        // dialogue
      0x84, 0x34, 0x12,                                                        // word
      0xB2, 0x00, 0x10, 0x00,                                                  // offset
      0x74, 0x01, 0x02, 0x02, 0x02, 0x01, 0x02, 0x03, 0x04,                    // map data 2 x 2
      0xC3, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x10, 0x00,  // conditional
      0x55, 0x3A,                                                              // colour pair
      0xBE, 0x02, 0x00, 0x10, 0x00, 0x00, 0x20, 0x00,                          // indexed jump of two
      0xB6, 0x00, 0x10, 0x00, 0x00, 0x20, 0x00,                                // choice jump of two
      0x6A, 0x05, 0x01, 0x10, 0x20, 0x00,                                      // load map
      0x45,                                                                    // no parameter
  };
  std::vector<std::uint8_t> script;
  while (script.size() + commands.size() < 10000) script.insert(script.end(), commands.begin(), commands.end());
  script.resize(9999, 0x45);
  script.push_back(0xFE);
  return script;
}

std::unique_ptr<ImageFile> ImageWith(const std::vector<std::uint8_t>& script, bool longDialogue) {
  testing::SyntheticImage synthetic;
  synthetic.Put(0x3000E0, {0xFF, 0xFF});  // no patch: the standard dialogue pointers
  synthetic.PutWord(0xCE802 + 2 * 0x123, 0x0010);
  synthetic.Put(0xD0200 + 0x10, {0x27, 0x24, 0x2B, 0x2B, 0x2E, 0x00});  // "HELLO"
  if (longDialogue) {
    // Dialogue 5: a MiB of text bytes without an end byte.
    synthetic.PutWord(0xCE802 + 2 * 5, 0x0100);
    synthetic.Put(0xD0200 + 0x100, std::vector<std::uint8_t>(1 << 20, 0x80));
  }
  synthetic.Put(kScriptAt, script);
  auto image = std::make_unique<ImageFile>();
  image->OpenInMemory(synthetic.bytes());
  return image;
}

// The event script window's load of the script: reading, listing every
// command and padding the cells.
void ListScript(benchmark::State& state, const ImageFile& image, std::size_t bytes) {
  auto fields = std::make_unique<EventScriptFields>();
  for (auto _ : state) {
    EventGrid grid;
    const EventScriptLoad load = LoadEventScript(std::to_string(kScriptAt + 1), image, grid, *fields);
    benchmark::DoNotOptimize(load.lastRow);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ListMixedScriptOf10000Bytes(benchmark::State& state) {
  const std::vector<std::uint8_t> script = MixedScript();
  const auto image = ImageWith(script, false);
  ListScript(state, *image, script.size());
}
BENCHMARK(BM_ListMixedScriptOf10000Bytes)->Unit(benchmark::kMillisecond);

// A script whose dialogue points at a MiB of text bytes (no end byte): one
// text is read for at most 4096 bytes.
void BM_ListDialogueRunningOnForAMiB(benchmark::State& state) {
  const std::vector<std::uint8_t> script = {0x4B, 0x05, 0x00, 0x48, 0x05, 0x00, 0xFE};
  const auto image = ImageWith(script, true);
  ListScript(state, *image, std::size_t{1} << 20);
}
BENCHMARK(BM_ListDialogueRunningOnForAMiB)->Unit(benchmark::kMillisecond);

// Beside them: copying the same bytes, 10,000 and a MiB.
void BM_CopyTheSameBytes(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> from(size, 0x80);
  std::vector<std::uint8_t> to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CopyTheSameBytes)->Arg(10000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivale
