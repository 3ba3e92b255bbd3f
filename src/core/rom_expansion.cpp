/*
 * Blanks the expansion area of an open image and grows a shorter file to the full expanded length.
 * ExpandRom makes its refusals first, then lets ExpansionAreaIsEmpty decide whether the user must
 * confirm, and writes and flushes only after that, so a refusal or Cancel leaves the image as it
 * was.
 */
#include "core/rom_expansion.h"

#include <algorithm>
#include <vector>

#include "core/hex_text.h"

namespace ombrivale {

bool ExpansionAreaIsEmpty(const ImageFile& image) {
  const auto bytes = image.Bytes();
  if (bytes.size() <= static_cast<std::size_t>(kExpansionAreaStart)) return true;
  // A file may end inside the area: one of 0x380200 bytes has only 0x300200 to 0x3801FF tested, as
  // the iterators must not pass its end.
  const auto end = std::min(bytes.size(), static_cast<std::size_t>(kExpandedImageSize));
  return std::all_of(bytes.begin() + kExpansionAreaStart, bytes.begin() + static_cast<std::ptrdiff_t>(end),
                     [](std::uint8_t b) { return b == 0; });
}

CommandOutcome ExpandRom(ImageFile& image, MessageBoxes& boxes) {
  if (!image.IsOpen()) return CommandOutcome::Refused;
  if (image.Size() < kExpansionAreaStart) {
    boxes.Inform("The image is " + MarkedHexText(image.Size()) + " bytes long, shorter than a 24-Mbit image (" +
                     MarkedHexText(kExpansionAreaStart) + " bytes with its header). It was not expanded.",
                 std::string("Error"));
    return CommandOutcome::Refused;
  }
  if (!ExpansionAreaIsEmpty(image) &&
      !boxes.Confirm("The expansion area (0x300200 to 0x4001FF) already holds data, such as the relocated dialogue "
                     "table or a layer or world map moved there. Expanding erases it. Continue?")) {
    return CommandOutcome::Cancelled;
  }
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kExpansionAreaSize), 0);
  image.WriteBlock(kExpansionAreaStart, zeros);
  return FlushCommandWrites(image, boxes);
}

}  // namespace ombrivale
