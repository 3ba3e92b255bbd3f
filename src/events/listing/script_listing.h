#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image_file.h"
#include "events/listing/action_queue_listing.h"
#include "events/listing/command_listing.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// The event script window's fields that its load sets. A newly created
// window has them all zero; the load writes scriptBytes only up to the
// bytes it reads.
struct EventScriptFields {
  ScriptArray scriptBytes{};      // ScriptBytes: the script as read
  ScriptArray scriptWork{};       // ScriptWork: the first pass's copy, cleared after it
  std::int32_t scriptLength = 0;  // ScriptLength: bytes read, the closing 0xFE included
};

// How the reading of a script's bytes stopped.
enum class ScriptReadEnd {
  ReturnByte,        // at a 0xFE, as every script ends
  ImageEnd,          // at the end of the image, with no 0xFE before it
  ArrayFull,         // at position 10000 of the script arrays, with no 0xFE
  NoScriptPosition,  // the position field held no number: nothing was read
};

struct EventScriptLoad {
  // 0-based image position of the script's first byte (where Save writes).
  std::optional<ImagePosition> scriptPosition;
  // The last listed row (0 when nothing was listed).
  std::int32_t lastRow = 0;
  // The "Event Offset" field: the script's image position in hex.
  std::string offsetText;
  // The image carries the dialogue-pointer patch.
  bool dialoguePatched = false;
  ScriptReadEnd readEnd = ScriptReadEnd::NoScriptPosition;
};

// The headings, column widths and heading height the load gives the grid.
void PrepareEventGrid(EventGrid& grid);

// The 0-based image position named by the main window's script position
// field, which holds the 1-based position as decimal text; none for any
// other text, or a number below 1.
std::optional<ImagePosition> ScriptPositionOfField(const std::string& scriptPositionText);

// Reads the bytes at image position start + count on into `bytes` from
// `count` on, up to and including the first 0xFE; `count` ends as the number
// of bytes held. Stops early, without a 0xFE, at the end of the image or of
// the array.
ScriptReadEnd ReadScriptBytes(const ImageFile& image, ImagePosition start, ScriptArray& bytes, std::int32_t& count);

// Lists the commands from script position `from` up to `length` - 1, each as
// ListEventCommand does; listing.script is the bytes listed.
void ListScriptPass(ScriptListing& listing, std::int32_t from, std::int32_t length);

// Gives every cell of columns 0 to 2 in rows 1 to `lastRow` one leading space.
void PadGridCellsAfterLoad(EventGrid& grid, std::int32_t lastRow);

// The window's load: reads the patch flags, prepares the grid (from its
// design state), reads the script at the position that the main window's
// script position field names, lists it command by command, reads on and
// lists the last command again for as long as the listing does not end on a
// Return command (and the image goes on), and pads the listed cells.
// `notesText` receives the action codes listed (the main window's notes).
EventScriptLoad LoadEventScript(const std::string& scriptPositionText, const ImageFile& image, EventGrid& grid,
                                EventScriptFields& fields, const NotesTextWriter& notesText = {});

}  // namespace ombrivale
