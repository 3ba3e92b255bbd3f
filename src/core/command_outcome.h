#pragma once

#include <cstddef>
#include <string>

#include "core/image_file.h"
#include "core/message_boxes.h"

namespace ombrivale {

// How a command that writes the image ended.
enum class CommandOutcome {
  Done,         // everything was written and is on disk
  Cancelled,    // the user answered Cancel; what was flushed before is on disk
  Refused,      // a check failed: its message was shown and nothing was written
  WriteFailed,  // the operating system refused to put the writes on disk
};

// Puts the command's writes on disk, the way every command that writes the
// image ends:
// - when the file on disk is no longer the one the editor read (changed or
//   replaced since it was opened or last saved), the user is asked, naming
//   the file, before anything is written, whatever the command changes; OK
//   reads it afresh and writes the command's changes over it, unless the
//   file is now shorter than the editor knew it and they reach past its new
//   end: they are then refused, and nothing is written;
// - a journal left by a failed save of this image is put back, if the file
//   still fits it;
// - the flush is journaled and synced; when the journal cannot be written
//   the user is asked before the file is written without one;
// - a failure is shown with the system's reason.
// Done once everything is on disk and synced; Cancelled when the user
// answered Cancel (nothing was written and the writes are dropped);
// WriteFailed when the system refused (the writes are dropped, and a
// journal written for them is left for the next Open to put back).
CommandOutcome FlushCommandWrites(ImageFile& image, MessageBoxes& boxes);

// Refuses, with a message naming `what`, a block that would start or end past
// the end of the image file or whose length does not fit its 16-bit length
// word. Nothing is ever appended to the file by a save.
bool CheckBlockPlacement(const ImageFile& image, ImagePosition position, std::size_t length, const std::string& what,
                         MessageBoxes& boxes);

// The refusal of a save into a table the file does not hold whole: "The
// image file ends at 0x2D97E0, inside the map properties table. Nothing was
// saved." It says "before" when the file ends at or before `tableStart`.
std::string ImageEndsShortOfTableMessage(const ImageFile& image, ImagePosition tableStart, const std::string& table);

}  // namespace ombrivale
