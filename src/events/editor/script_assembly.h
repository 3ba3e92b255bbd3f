#pragma once

#include <cstdint>
#include <optional>

#include "core/image_file.h"
#include "core/message_boxes.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"

namespace ombrivale {

// How an assembly of the grid went.
struct AssemblyOutcome {
  // A Return command was assembled: the script is whole.
  bool complete = false;
  // A cell was reported: blank or not hex (by the hex parser), or a word or
  // script address outside its range. Its bytes are not to be written.
  bool cellReported = false;
  // The commands took more bytes than the script arrays hold.
  bool overflow = false;
};

// Turns the grid back into script bytes, block by block from row 1, each by
// its opcode's family, up to and including the Return command.
// `assembledLength` is the number of bytes written, the 0xFE included, once
// the Return is written, and 0 when the grid's rows (or the array) run out
// before it. Cells are read with the hex parser; byte rows give the low 8
// bits of their value.
AssemblyOutcome AssembleEventScript(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& assembledBytes,
                                    std::int32_t& assembledLength);

enum class ScriptSaveResult {
  Written,
  TooLong,      // "Not Now": longer than the script loaded, nothing written
  NotWritable,  // no script loaded, no Return, or a cell reported: nothing written
  WriteFailed,  // the image file refused the bytes
  Cancelled,    // the user cancelled before the file was written
};

// File > Save: assembles the grid and writes the bytes over the script
// loaded at `scriptPosition` when they are not longer than it
// (`script.scriptLength`), in increasing order, then flushes the image the
// way every writing command does (FlushCommandWrites) and, once the bytes
// are on disk, keeps them in `script.scriptBytes`. A longer script shows
// "Not Now" and writes nothing; so does every other refusal, with its reason.
ScriptSaveResult SaveEventScript(const EventGrid& grid, EventScriptFields& script,
                                 std::optional<ImagePosition> scriptPosition, ImageFile& image, MessageBoxes& boxes,
                                 ScriptArray& assembledBytes, std::int32_t& assembledLength);

}  // namespace ombrivale
