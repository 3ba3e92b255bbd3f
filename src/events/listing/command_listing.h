#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/image_file.h"
#include "events/listing/action_queue_listing.h"
#include "events/listing/event_grid.h"

namespace ombrivale {

// What the command decoders work on: the script bytes of one listing pass,
// the grid they append to, the image the dialogue texts come from, and the
// load's values that carry from one command to the next.
struct ScriptListing {
  ScriptListing(EventGrid& grid, const ImageFile& image) : grid(grid), image(image) {}

  std::span<const std::uint8_t> script;  // read only; bytes outside it read 0
  EventGrid& grid;
  const ImageFile& image;
  NotesTextWriter notesText;     // the main window's notes field; may be empty
  bool dialoguePatched = false;  // dialogue pointers through the relocated table

  // In: the opcode's position. Out: the command's last byte.
  std::int32_t pos = 0;
  // In: the row for the command's head row. Out: the last row written.
  std::int32_t gridRow = 0;
  // Choices of the last dialogue listed, or the count of the last 0xBE.
  std::uint8_t choiceCount = 0;
  // Set by the first two decoders when the opcode is not one of theirs.
  bool notHandled = false;
  // Script position of the opcode of the last command listed.
  std::int32_t commandStart = 0;
  // Text and number of the last dialogue listed.
  std::string dialogueString;
  std::int32_t dialogueIndex = 0;
};

// Each lists at most one command, the one at listing.pos, as rows of the
// grid from listing.gridRow on, and leaves pos on the command's last byte.
// The first two set notHandled, and do nothing else, for an opcode that is
// not theirs; the third lists every opcode ("Uncoded" when it has none).
void DecodeEventCommand00To6C(ScriptListing& listing);
void DecodeEventCommand70ToBF(ScriptListing& listing);
void DecodeEventCommandC0ToFE(ScriptListing& listing);

// One command as the load lists it: the row after the last one written, then
// the decoders in order until one has listed it. pos is left on the
// command's last byte, commandStart on its opcode.
void ListEventCommand(ScriptListing& listing);

}  // namespace ombrivale
