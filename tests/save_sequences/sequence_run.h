#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save_sequences/sequence_folder.h"
#include "save_sequences/sequence_steps.h"

namespace ombrivale::testing {

// A check that did not hold: which one (the same words for the same fault,
// whatever the sequence), at which step, and what the files held.
struct SequenceFailure {
  std::string check;
  std::string detail;
  int step = 0;  // 0-based
};

struct SequenceOutcome {
  int stepsRun = 0;
  std::optional<SequenceFailure> failure;
  // Each step as run, with what the editor reported and the calls of a
  // step that a fault was injected into.
  std::vector<std::string> trace;
  // How often each kind of thing happened ("Done", "killed", "fault
  // fired", "asked: changed on disk"...).
  std::map<std::string, int> counts;
};

// Runs the steps from a fresh folder: a.smc and b.smc (the two images),
// link.smc a symbolic link to a.smc and hard.smc a hard link of it, the
// editor with a.smc open. After every step the files are checked against
// what the editor reported; the run stops at the first check that fails.
SequenceOutcome RunSequence(const std::vector<Step>& steps, const SequenceFolder& folder);

}  // namespace ombrivale::testing
