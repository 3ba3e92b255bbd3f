#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image_file.h"

namespace ombrivale {

// 256 item names of 13 bytes each, name i at kItemNameTable + 13i; every
// byte is decoded, bytes without a character add nothing.
constexpr ImagePosition kItemNameTable = 0x12B500;
constexpr int kItemNameLength = 13;
constexpr int kItemCount = 256;

// The character of a byte of the menu font's text code, or an empty text
// for a byte that has none.
std::string_view DecodeMenuTextByte(std::uint8_t byte);

// The name of item `item` (0-255) as read from the image.
std::string ItemName(const ImageFile& image, int item);

// The 256 entries of the chest contents list, entry i being item i's number
// in hex, a space and its name ("1F " and the name of item 31).
std::vector<std::string> ChestItemListEntries(const ImageFile& image);

}  // namespace ombrivale
