#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "core/image_file.h"

namespace ombrivale {

// Reads at positions computed from typed numbers or stored offsets, which may
// fall outside the 32-bit range of an ImagePosition. Such a position lies
// outside every image and reads 0, as any read outside the file does.
inline bool IsImagePositionRange(std::int64_t position) {
  return position >= 0 && position <= std::numeric_limits<ImagePosition>::max();
}

inline std::uint8_t ReadByteWide(const ImageFile& image, std::int64_t position) {
  return IsImagePositionRange(position) ? image.ReadByte(static_cast<ImagePosition>(position)) : std::uint8_t{0};
}

inline std::uint16_t ReadWordWide(const ImageFile& image, std::int64_t position) {
  return static_cast<std::uint16_t>(ReadByteWide(image, position) | (ReadByteWide(image, position + 1) << 8));
}

inline std::int32_t ReadPointer24Wide(const ImageFile& image, std::int64_t position) {
  return ReadByteWide(image, position) + 256 * ReadByteWide(image, position + 1) +
         65536 * ReadByteWide(image, position + 2);
}

// Copies out.size() bytes from `position` on; bytes outside the file read 0.
inline void ReadBlockWide(const ImageFile& image, std::int64_t position, std::span<std::uint8_t> out) {
  if (IsImagePositionRange(position) && IsImagePositionRange(position + static_cast<std::int64_t>(out.size()))) {
    image.ReadBlock(static_cast<ImagePosition>(position), out);
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = ReadByteWide(image, position + static_cast<std::int64_t>(i));
}

}  // namespace ombrivale
