/*
 * Turns a seed into a list of random steps and puts steps into words. MakeSequence draws every
 * choice from one generator, through Pick for weighted choices and through MakeFault and
 * MakeAnswers for the parts common to all steps. Describe goes the other way, joining the name
 * tables with the texts for answers and fault. Since all draws share one stream, adding, removing
 * or reordering a draw changes what a given seed produces from there on.
 */
#include "save_sequences/sequence_steps.h"

#include <cstring>
#include <sstream>

namespace ombrivale::testing {

const char* NameText(FileName name) {
  // Indexed by the enumerator's value, so the texts must stay in the order of FileName: HardLink
  // is 3 and gives "hard.smc". A new enumerator needs its text at the same place, as the index is
  // not checked.
  static const char* texts[] = {"a.smc", "b.smc", "link.smc", "hard.smc", "c.smc"};
  return texts[static_cast<int>(name)];
}

const char* ChangeText(OutsideChange change) {
  static const char* texts[] = {"a byte changed, times set back",
                                "a byte changed",
                                "bytes appended",
                                "cut shorter",
                                "replaced by rename",
                                "replaced by a symbolic link to the other image",
                                "replaced by a hard link of the other image",
                                "a journal copied in from another file",
                                "something else put at the journal's name",
                                "what does not belong at the journal's name moved away"};
  return texts[static_cast<int>(change)];
}

const char* TargetText(SaveAsTarget target) {
  static const char* texts[] = {"onto the other image", "onto the other image, held by another editor",
                                "onto a new name", "onto a link to the open image", "onto the open image's journal name"};
  return texts[static_cast<int>(target)];
}

namespace {

// Gives a suffix that starts with a comma, or nothing without a fault, so that Describe can append
// it as it is.
std::string FaultText(const CallFault& f) {
  std::ostringstream out;
  switch (f.kind) {
    case CallFault::Kind::None:
      return "";
    case CallFault::Kind::Error:
      out << ", " << strerrorname_np(f.error) << " at call " << f.atCall;
      break;
    case CallFault::Kind::Interrupt:
      out << ", EINTR at call " << f.atCall << " (part " << f.part << ")";
      break;
    case CallFault::Kind::Kill:
      // The part is named only for a kill inside the call; a kill before it has no use for one.
      out << ", killed " << (f.killAfter ? "in" : "before") << " call " << f.atCall;
      if (f.killAfter) out << " (part " << f.part << ")";
      break;
  }
  return out.str();
}

// One letter for each answer in order, O for true and C for false: true, false, true, true reads
// ", answers OCOO".
std::string AnswersText(const std::vector<bool>& answers) {
  std::string text;
  for (bool ok : answers) text += ok ? 'O' : 'C';
  return text.empty() ? "" : ", answers " + text;
}

}  // namespace

std::string Describe(const Step& s) {
  std::ostringstream out;
  switch (s.kind) {
    case Step::Kind::Command:
      out << SaveKindName(s.save) << " (edit " << s.edit.kind << " " << s.edit.a << " " << s.edit.b << ")";
      if (IsSaveAs(s.save)) out << " " << TargetText(s.target);
      break;
    case Step::Kind::Outside:
      out << "another program: " << ChangeText(s.change) << " (" << s.where << ", " << s.value << ")";
      // Returns early because answers and fault, though drawn for every step, have no bearing on
      // an outside change.
      return out.str();
    case Step::Kind::Open:
      out << "Open " << NameText(s.name);
      break;
  }
  out << AnswersText(s.answers) << FaultText(s.fault);
  return out.str();
}

namespace {

template <typename T>
T Pick(std::mt19937_64& random, std::initializer_list<std::pair<T, int>> weighted) {
  int total = 0;
  for (const auto& [value, weight] : weighted) total += weight;
  // Each value owns a stretch of 0 to total - 1 as long as its weight. With 58, 28 and 14, an n of
  // 60 fails the first test, becomes 2 and picks the second value. The weights must add up to more
  // than zero.
  int n = static_cast<int>(random() % static_cast<std::uint64_t>(total));
  for (const auto& [value, weight] : weighted) {
    if (n < weight) return value;
    n -= weight;
  }
  // Not reached with positive weights, since n starts below their sum.
  return weighted.begin()->first;
}

// Draws every field whatever the kind, so a fault always takes the same number of draws.
CallFault MakeFault(std::mt19937_64& random) {
  CallFault f;
  f.kind = Pick<CallFault::Kind>(random, {{CallFault::Kind::None, 40},
                                          {CallFault::Kind::Error, 28},
                                          {CallFault::Kind::Interrupt, 12},
                                          {CallFault::Kind::Kill, 20}});
  // Calls count from 1, so this gives 1 to 36.
  f.atCall = 1 + static_cast<int>(random() % 36);
  f.error = Pick<int>(random, {{EIO, 4}, {ENOSPC, 4}, {EACCES, 1}, {EDQUOT, 1}});
  f.killAfter = random() % 2 == 0;
  f.part = static_cast<std::uint32_t>(random());
  return f;
}

std::vector<bool> MakeAnswers(std::mt19937_64& random) {
  std::vector<bool> answers(4);
  // Seven answers in eight are true, so that most questions let the command go on.
  for (std::size_t i = 0; i < answers.size(); ++i) answers[i] = random() % 8 != 0;
  return answers;
}

}  // namespace

std::vector<Step> MakeSequence(std::uint64_t seed, int steps) {
  std::mt19937_64 random(seed);
  std::vector<Step> sequence;
  for (int i = 0; i < steps; ++i) {
    Step s;
    s.kind = Pick<Step::Kind>(random, {{Step::Kind::Command, 58}, {Step::Kind::Outside, 28}, {Step::Kind::Open, 14}});
    s.answers = MakeAnswers(random);
    s.fault = MakeFault(random);
    // Braces evaluate their elements left to right, which fixes the order of these three draws.
    s.edit = {static_cast<int>(random() % 16), static_cast<std::uint32_t>(random()),
              static_cast<std::uint32_t>(random())};
    s.where = static_cast<std::uint32_t>(random());
    s.value = static_cast<std::uint32_t>(random());
    switch (s.kind) {
      case Step::Kind::Command:
        // These weights add up to 86, not 100: Map comes up 22 times in 86.
        s.save = Pick<SaveKind>(random, {{SaveKind::Map, 22},
                                         {SaveKind::WorldMap, 10},
                                         {SaveKind::ObjectInfo, 14},
                                         {SaveKind::EventScript, 14},
                                         {SaveKind::Expand, 6},
                                         {SaveKind::DialoguePatch, 6},
                                         {SaveKind::MapSaveAs, 10},
                                         {SaveKind::WorldMapSaveAs, 4}});
        // Drawn for every command, but Describe shows it only for a Save As.
        s.target = Pick<SaveAsTarget>(random, {{SaveAsTarget::OtherImage, 4},
                                               {SaveAsTarget::OtherImageHeld, 2},
                                               {SaveAsTarget::FreshName, 3},
                                               {SaveAsTarget::OwnLink, 1},
                                               {SaveAsTarget::OwnJournalName, 1}});
        break;
      case Step::Kind::Outside:
        s.change = Pick<OutsideChange>(random, {{OutsideChange::ByteKeepingTimes, 5},
                                                {OutsideChange::ByteMovingTimes, 5},
                                                {OutsideChange::Append, 2},
                                                {OutsideChange::CutShorter, 2},
                                                {OutsideChange::ReplaceByRename, 2},
                                                {OutsideChange::ReplaceBySymbolicLink, 1},
                                                {OutsideChange::ReplaceByHardLink, 1},
                                                {OutsideChange::JournalFromAnotherFile, 2},
                                                {OutsideChange::SomethingAtJournalName, 1},
                                                {OutsideChange::MoveJournalAway, 2}});
        break;
      case Step::Kind::Open:
        // Fresh is not among the choices, so no Open step names c.smc.
        s.name = Pick<FileName>(random,
                                {{FileName::A, 4}, {FileName::B, 2}, {FileName::SymbolicLink, 1}, {FileName::HardLink, 1}});
        break;
    }
    sequence.push_back(s);
  }
  return sequence;
}

}  // namespace ombrivale::testing
