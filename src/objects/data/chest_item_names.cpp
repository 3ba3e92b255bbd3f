/*
 * Turns the bytes of item names into text through a 256-entry table that is built at compile time
 * from runs of consecutive characters.
 */
#include "objects/data/chest_item_names.h"

#include <array>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

// The menu font's text code: one character per byte, '\0' for none.
struct CodeRun {
  std::uint8_t first;
  char firstCharacter;
  int length;
};

// Byte 156 falls in the second run and gives 'c'. Bytes 194 and 211 share one character, so a
// decoded text does not tell which byte it came from.
constexpr CodeRun kCodeRuns[] = {
    {128, 'A', 26}, {154, 'a', 26}, {180, '0', 10},  {190, '!', 1}, {191, '?', 1},
    {193, ':', 1},  {194, '"', 1},  {195, '\'', 1},  {196, '-', 1}, {197, '.', 1},
    {198, ',', 1},  {199, '_', 1},  {211, '"', 1},   {255, ' ', 1},
};

constexpr std::array<char, 256> BuildCodeTable() {
  // Zero-filled, so a byte outside the runs keeps '\0'.
  std::array<char, 256> table{};
  for (const CodeRun& run : kCodeRuns)
    for (int i = 0; i < run.length; ++i)
      table[static_cast<std::size_t>(run.first + i)] = static_cast<char>(run.firstCharacter + i);
  return table;
}

constexpr std::array<char, 256> kMenuTextCode = BuildCodeTable();

}  // namespace

std::string_view DecodeMenuTextByte(std::uint8_t byte) {
  // Must stay a reference: the returned view points at this character in the static table, and a
  // local copy would leave it dangling.
  const char& character = kMenuTextCode[byte];
  return character == '\0' ? std::string_view() : std::string_view(&character, 1);
}

std::string ItemName(const ImageFile& image, int item) {
  std::string name;
  const ImagePosition first = kItemNameTable + kItemNameLength * item;
  for (int j = 0; j < kItemNameLength; ++j) name += DecodeMenuTextByte(image.ReadByte(first + j));
  return name;
}

std::vector<std::string> ChestItemListEntries(const ImageFile& image) {
  std::vector<std::string> entries;
  entries.reserve(kItemCount);
  for (int item = 0; item < kItemCount; ++item) entries.push_back(HexText(item) + " " + ItemName(image, item));
  return entries;
}

}  // namespace ombrivale
