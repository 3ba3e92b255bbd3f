#pragma once

#include <cstddef>
#include <string>

#include "core/image_file.h"
#include "core/message_boxes.h"

namespace ombrivale {

// How a command that writes the image ended.
enum class CommandOutcome {
  Done,         // everything was written and is on disk
  Cancelled,    // the user answered Cancel; what was written before is on disk
  Refused,      // a check failed: its message was shown and nothing was written
  WriteFailed,  // the operating system refused to put the writes on disk
};

// Puts the command's writes on disk; shows the system's error and returns
// false when that fails.
bool FlushCommandWrites(ImageFile& image, MessageBoxes& boxes);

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
