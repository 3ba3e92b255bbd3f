#include "core/command_outcome.h"

#include <cstdint>

#include "core/hex_text.h"

namespace ombrivale {

bool FlushCommandWrites(ImageFile& image, MessageBoxes& boxes) {
  std::string error;
  if (image.Flush(&error)) return true;
  boxes.Inform(error + " The image file may hold only part of the changes.", std::string("Error"));
  return false;
}

bool CheckBlockPlacement(const ImageFile& image, ImagePosition position, std::size_t length, const std::string& what,
                         MessageBoxes& boxes) {
  if (length > 0xFFFF) {
    boxes.Inform(what + " compresses to " + std::to_string(length) +
                     " bytes, more than the 65535 bytes a block can hold. Nothing was saved.",
                 std::string("Error"));
    return false;
  }
  const std::int64_t end = std::int64_t{position} + static_cast<std::int64_t>(length);
  if (position < 0 || end > image.Size()) {
    boxes.Inform(what + " (" + std::to_string(length) + " bytes at " + MarkedHexText(position) +
                     ") would run past the end of the image file, which ends at " + MarkedHexText(image.Size()) +
                     ". Nothing was saved.",
                 std::string("Error"));
    return false;
  }
  return true;
}

std::string ImageEndsShortOfTableMessage(const ImageFile& image, ImagePosition tableStart, const std::string& table) {
  const char* where = image.Size() > tableStart ? ", inside the " : ", before the ";
  return "The image file ends at " + MarkedHexText(image.Size()) + where + table + ". Nothing was saved.";
}

}  // namespace ombrivale
