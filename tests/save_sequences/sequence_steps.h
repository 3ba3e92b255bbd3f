#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "save_sequences/killable_file_operations.h"
#include "save_sequences/sequence_editor.h"

namespace ombrivale::testing {

// The names a sequence's files go by in its folder: two images, a symbolic
// link and a hard link made to the first at the start, and a name that is
// free until a Save As makes it.
enum class FileName { A, B, SymbolicLink, HardLink, Fresh };
const char* NameText(FileName name);

// What another program does to the editor's file (the file its image names
// now, links followed).
enum class OutsideChange {
  ByteKeepingTimes,  // touch -r, cp -p, rsync -t --inplace
  ByteMovingTimes,
  Append,
  CutShorter,
  ReplaceByRename,
  ReplaceBySymbolicLink,  // to the other image
  ReplaceByHardLink,
  JournalFromAnotherFile,  // whose new bytes match the file
  SomethingAtJournalName,  // a folder, or a link to nothing
  MoveJournalAway,         // the user moves what does not belong at the journal's name out of the way
};
const char* ChangeText(OutsideChange change);

// Where a Save As goes.
enum class SaveAsTarget { OtherImage, OtherImageHeld, FreshName, OwnLink, OwnJournalName };
const char* TargetText(SaveAsTarget target);

// One step of a sequence, fixed when the sequence is made, so that the
// sequence runs again the same with steps left out.
struct Step {
  enum class Kind { Command, Outside, Open };
  Kind kind = Kind::Command;
  // Command
  SaveKind save = SaveKind::Map;
  Edit edit;
  SaveAsTarget target = SaveAsTarget::OtherImage;
  // Outside
  OutsideChange change = OutsideChange::ByteMovingTimes;
  std::uint32_t where = 0, value = 0;
  // Open
  FileName name = FileName::A;
  // Command and Open: the answers to their questions, and a fault.
  std::vector<bool> answers;
  CallFault fault;
};

std::string Describe(const Step& step);

// A sequence of `steps` steps made from `seed`.
std::vector<Step> MakeSequence(std::uint64_t seed, int steps);

}  // namespace ombrivale::testing
