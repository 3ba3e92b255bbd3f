#pragma once

#include <cstdint>

#include "core/image_file.h"

namespace ombrivale {

// b0 + 256 b1 + 65536 b2 of the three bytes at `position`.
std::int32_t ReadPointer24(const ImageFile& image, ImagePosition position);

// The low three bytes of `value`, low first; bits above 23 are dropped.
bool WritePointer24(ImageFile& image, std::int32_t value, ImagePosition position);

// A HiROM cartridge address (bank 0xC0-0xFF) as the position of its byte in
// the image file.
constexpr ImagePosition HiRomToImagePosition(std::uint8_t low, std::uint8_t middle, std::uint8_t bank) {
  return (static_cast<ImagePosition>(bank) - 0xC0) * 0x10000 + middle * 0x100 + low + kCopierHeaderSize;
}

// The HiROM pointer stored at `position` (low, middle, bank) as an image position.
ImagePosition ReadHiRomPointer(const ImageFile& image, ImagePosition position);

}  // namespace ombrivale
