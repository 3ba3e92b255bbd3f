#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/message_boxes.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"

namespace ombrivale {

// What stops a script from being written: the row (and the column, -1 for
// the row as a whole) and why, as one sentence.
struct AssemblyProblem {
  std::int32_t row = 0;
  int col = -1;
  std::string reason;
};

// One command as assembled: its head row, opcode, rows and the position of
// its first byte in the script.
struct AssembledCommand {
  std::int32_t row = 0;
  std::int32_t opcode = 0;
  std::int32_t rows = 0;
  std::int32_t firstByte = 0;
};

// How an assembly of the grid went.
struct AssemblyOutcome {
  // A Return command was assembled: the script is whole.
  bool complete = false;
  // The first row that cannot be written as the grid shows it; the assembly
  // stopped there. Blank and non-hex cells are also reported by the hex
  // parser's own messages.
  std::optional<AssemblyProblem> problem;
  // The commands took more bytes than the script arrays hold.
  bool overflow = false;
  // The commands assembled, in order.
  std::vector<AssembledCommand> commands;
};

// Where a problem lies, as a message names it: "row 5, Secondary Commands
// column", or "row 5" for the row as a whole.
std::string ProblemPlace(const AssemblyProblem& problem);

// Turns the grid back into script bytes, block by block from row 1, each by
// its opcode's family, up to and including the Return command.
// `assembledLength` is the number of bytes written, the 0xFE included, once
// the Return is written, and 0 otherwise. Cells are read with the hex parser;
// byte rows give the low 8 bits of their value.
//
// The grid must show exactly what is written: every block has the rows of
// its family (an action queue the rows its count gives), words, addresses,
// opcodes and action codes fit their bytes, map data and offset lists hold
// the values their counts ask for, and no row after the Return holds
// anything. The first row where that fails stops the assembly.
AssemblyOutcome AssembleEventScript(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& assembledBytes,
                                    std::int32_t& assembledLength);

// Lists `bytes` as the window would list them once written at
// `scriptPosition` of `image` (a copy of it is listed, the image is not
// touched) and compares the commands with `assembled`, those the bytes were
// assembled from: the first command that would list otherwise (another
// opcode, other rows or other bytes) is the problem. None when the script
// lists back as the grid shows it.
std::optional<AssemblyProblem> CheckScriptListsBack(const std::vector<AssembledCommand>& assembled,
                                                    std::span<const std::uint8_t> bytes, const ImageFile& image,
                                                    ImagePosition scriptPosition);

enum class ScriptSaveResult {
  Written,
  TooLong,      // "Not Now": longer than the script loaded, nothing written
  NotWritable,  // no script loaded, no Return, or a row that cannot be written: nothing written
  WriteFailed,  // the image file refused the bytes
  Cancelled,    // the user cancelled before the file was written
};

// File > Save: assembles the grid and writes the bytes over the script
// loaded at `scriptPosition` when they are not longer than it
// (`script.scriptLength`) and list back as the grid shows them, in
// increasing order, then flushes the image the way every writing command
// does (FlushCommandWrites) and, once the bytes are on disk, keeps them in
// `script.scriptBytes`. A longer script shows "Not Now" and writes nothing;
// every other refusal says why, naming the row that stops it.
ScriptSaveResult SaveEventScript(const EventGrid& grid, EventScriptFields& script,
                                 std::optional<ImagePosition> scriptPosition, ImageFile& image, MessageBoxes& boxes,
                                 ScriptArray& assembledBytes, std::int32_t& assembledLength);

// The refusal of a save, with the program's error title.
void RefuseSave(MessageBoxes& boxes, const std::string& why);

}  // namespace ombrivale
