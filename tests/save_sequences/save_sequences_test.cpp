// Seeded sequences of edits, saves, failures, kills, other programs' changes
// and Opens, each step checked against the files: the file is always in a
// legal state, what the editor reported matches it, and the editor's copy is
// the file.
//
// OMBRIVALE_SEQUENCE_SEED   the first seed (each sequence takes the next;
//                           20240 unless set)
// OMBRIVALE_SEQUENCES       how many sequences, over all shards (2000, or
//                           250 under AddressSanitizer, unless set)
// OMBRIVALE_SEQUENCE_STEPS  the steps of each sequence (10 unless set)
// A longer run: OMBRIVALE_SEQUENCES=100000 OMBRIVALE_SEQUENCE_STEPS=30, and
// another first seed for other sequences.
// A failing sequence is printed with the seed that makes it and the fewest
// of its steps that still fail the same check.

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "save_sequences/sequence_folder.h"
#include "save_sequences/sequence_run.h"
#include "save_sequences/sequence_steps.h"

namespace ombrivale::testing {
namespace {

constexpr int kShards = 8;

// A build under AddressSanitizer runs each sequence about eight times as
// slowly: it runs fewer of them unless told otherwise, with the same checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kSequences = 250;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::uint64_t kSequences = 250;
#else
constexpr std::uint64_t kSequences = 2000;
#endif
#else
constexpr std::uint64_t kSequences = 2000;
#endif

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// The fewest steps of `steps` that still fail `check`: steps after the
// failing one dropped, then each other step left out in turn while it
// still fails so.
std::vector<Step> Shortest(std::vector<Step> steps, const SequenceFailure& failure, const SequenceFolder& folder,
                           SequenceOutcome& last) {
  steps.resize(static_cast<std::size_t>(failure.step + 1));
  bool shorter = true;
  int runs = 0;
  while (shorter && runs < 400) {
    shorter = false;
    for (std::size_t i = steps.size(); i-- > 0 && runs < 400;) {
      std::vector<Step> without = steps;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
      ++runs;
      SequenceOutcome outcome = RunSequence(without, folder);
      if (outcome.failure && outcome.failure->check == failure.check) {
        without.resize(static_cast<std::size_t>(outcome.failure->step + 1));
        steps = std::move(without);
        last = std::move(outcome);
        shorter = true;
      }
    }
  }
  return steps;
}

std::string Shown(const std::vector<std::string>& trace) {
  std::string text;
  for (std::size_t i = 0, n = 0; i < trace.size(); ++i)
    text += (trace[i].rfind("      ", 0) == 0 ? trace[i] : "    " + std::to_string(++n) + ". " + trace[i]) + "\n";
  return text;
}

class SaveSequences : public ::testing::TestWithParam<int> {};

TEST_P(SaveSequences, KeepEveryFileLegalAndEveryReportTrue) {
  const std::uint64_t first = Setting("OMBRIVALE_SEQUENCE_SEED", 20240);
  const std::uint64_t total = Setting("OMBRIVALE_SEQUENCES", kSequences);
  const int steps = static_cast<int>(Setting("OMBRIVALE_SEQUENCE_STEPS", 10));
  const int shard = GetParam();
  const SequenceFolder folder;
  // The images are copied many times a step: their buffers are kept for the
  // next instead of being given back to the system and faulted in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  struct Seen {
    std::uint64_t seed = 0;
    int count = 0;
    SequenceFailure failure;
  };
  std::map<std::string, Seen> failures;
  std::uint64_t sequences = 0, stepsRun = 0;
  std::map<std::string, int> counts;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t i = static_cast<std::uint64_t>(shard); i < total; i += kShards) {
    const std::uint64_t seed = first + i;
    const SequenceOutcome outcome = RunSequence(MakeSequence(seed, steps), folder);
    ++sequences;
    stepsRun += static_cast<std::uint64_t>(outcome.stepsRun);
    for (const auto& [what, n] : outcome.counts) counts[what] += n;
    if (!outcome.failure) continue;
    Seen& seen = failures[outcome.failure->check];
    if (seen.count++ == 0) {
      seen.seed = seed;
      seen.failure = *outcome.failure;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "save sequences, shard " << shard << " of " << kShards << ": seeds from " << first << ", "
            << sequences << " sequences, " << stepsRun << " steps in " << seconds << " s\n";
  for (const auto& [what, n] : counts) std::cout << "  " << n << " x " << what << "\n";

  for (const auto& [check, seen] : failures) {
    const std::vector<Step> all = MakeSequence(seen.seed, steps);
    SequenceOutcome last = RunSequence(all, folder);
    const std::vector<Step> shortest = Shortest(all, *last.failure, folder, last);
    std::ostringstream out;
    out << check << "\n  in " << seen.count << " of " << sequences << " sequences; first with seed " << seen.seed
        << " (OMBRIVALE_SEQUENCE_SEED=" << seen.seed << " OMBRIVALE_SEQUENCES=1 save_sequences_tests runs it alone)\n"
        << "  the " << shortest.size() << " of its steps that still fail so:\n"
        << Shown(last.trace) << "  " << last.failure->check << (last.failure->detail.empty() ? "" : ": ")
        << last.failure->detail << "\n";
    ADD_FAILURE() << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SaveSequences, ::testing::Range(0, kShards));

}  // namespace
}  // namespace ombrivale::testing
