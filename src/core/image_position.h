#pragma once

#include <cstdint>

namespace ombrivale {

// A 0-based offset into the image file as stored, the 0x200-byte copier
// header included (cartridge offset + 0x200).
using ImagePosition = std::int32_t;

constexpr ImagePosition kCopierHeaderSize = 0x200;

}  // namespace ombrivale
