/*
 * Converts between three-byte, low-byte-first pointers in the image and plain numbers; reading is
 * delegated to the wide-position helper.
 */
#include "core/pointer24.h"

#include "core/wide_position.h"

namespace ombrivale {

std::int32_t ReadPointer24(const ImageFile& image, ImagePosition position) {
  return ReadPointer24Wide(image, position);
}

bool WritePointer24(ImageFile& image, std::int32_t value, ImagePosition position) {
  // The unsigned copy gives negative values defined shifts. A value of 0x012345 is stored as 0x45,
  // 0x23, 0x01.
  const auto v = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((v >> 16) & 0xFF)};
  return image.WriteBlock(position, bytes);
}

ImagePosition ReadHiRomPointer(const ImageFile& image, ImagePosition position) {
  return HiRomToImagePosition(image.ReadByte(position), image.ReadByte(position + 1), image.ReadByte(position + 2));
}

}  // namespace ombrivale
