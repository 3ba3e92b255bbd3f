#pragma once

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/message_boxes.h"

namespace ombrivale {

// ExpansionArea: cartridge $F0:0000-$FF:FFFF, all 0 after the expansion.
constexpr ImagePosition kExpansionAreaStart = 0x300200;
constexpr ImagePosition kExpansionAreaSize = 0x100000;
constexpr ImagePosition kExpandedImageSize = kExpansionAreaStart + kExpansionAreaSize;  // 0x400200

// True when every byte of the expansion area that the file holds is 0.
bool ExpansionAreaIsEmpty(const ImageFile& image);

// "Expand Rom to 32mbit": writes zeros over 0x300200-0x4001FF, so the file is
// at least 0x400200 bytes long (a longer file keeps its further bytes). An
// image shorter than 0x300200 bytes is refused; one whose expansion area
// holds data asks OK/Cancel before erasing it.
CommandOutcome ExpandRom(ImageFile& image, MessageBoxes& boxes);

}  // namespace ombrivale
