#include "events/listing/dialogue_text.h"

#include <algorithm>
#include <array>

#include "core/dialogue_patch.h"
#include "core/hex_text.h"
#include "core/pointer24.h"
#include "core/wide_position.h"

namespace ombrivale {

namespace {

constexpr const char* kCrLf = "\r\n";

constexpr const char* kCharacterNames[14] = {"ORVEN",  "DALVY", "IMRE",   "KESTAR", "BAXEL", "TULEK", "MARVA",
                                             "PELLAN", "VYRE",  "HOLVAR", "QOX",    "ZUB",   "YOLT",  "FENDO"};

// The codes 0x80 to 0xFF, in order: each a pair of characters (0xFF four).
// clang-format off
constexpr const char* kPairs[128] = {
    "e ", " t", ": ", "th", "t ", "he", "s ", "er", " a", "re", "in", "ou", "d ", " w", " s", "an",   // 8x
    "o ", " h", " o", "r ", "n ", "at", "to", " i", ", ", "ve", "ng", "ha", " m", "Th", "st", "on",   // 9x
    "yo", " b", "me", "y ", "en", "it", "ar", "ll", "ea", "I ", "ed", " f", " y", "hi", "is", "es",   // Ax
    "or", "l ", " c", "ne", "'s", "nd", "le", "se", " I", "a ", "te", " l", "pe", "as", "ur", "u ",   // Bx
    "al", " p", "g ", "om", " d", "f ", " g", "ow", "rs", "be", "ro", "us", "ri", "wa", "we", "Wh",   // Cx
    "et", " r", "nt", "m ", "ma", "I'", "li", "ho", "of", "Yo", "h ", " n", "ee", "de", "so", "gh",   // Dx
    "ca", "ra", "n'", "ta", "ut", "el", "! ", "fo", "ti", "We", "lo", "e!", "ld", "no", "ac", "ce",   // Ex
    "k ", " u", "oo", "ke", "ay", "w ", "!!", "ag", "il", "ly", "co", ". ", "ch", "go", "ge", "e...",  // Fx
};
// clang-format on

struct CodeText {
  int code;
  const char* text;
};

// The single codes between the letters, digits and pairs.
constexpr CodeText kSingleCodes[] = {
    {0x01, kCrLf},  {0x10, "(10)"}, {0x11, "(11)"}, {0x12, "(12)"}, {0x13, kCrLf}, {0x14, "(14)"},
    {0x15, "> "},   {0x5E, "!"},    {0x5F, "?"},    {0x60, "(60)"}, {0x61, ":"},   {0x62, "\""},
    {0x63, "'"},    {0x64, "-"},    {0x65, "."},    {0x66, ","},    {0x67, "..."}, {0x68, ";"},
    {0x69, "#"},    {0x6A, "+"},    {0x6B, "("},    {0x6C, ")"},    {0x6D, "%"},   {0x6E, "~"},
    {0x6F, "(6F)"}, {0x70, "@"},    {0x71, "(71)"}, {0x72, "="},    {0x73, "\""},  {0x7F, " "},
};

const std::array<std::string, 256>& TextByCode() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t{};
    for (int i = 0; i < 14; ++i) t[static_cast<std::size_t>(0x02 + i)] = kCharacterNames[i];
    for (int code = 0x16; code <= 0x1F; ++code) t[static_cast<std::size_t>(code)] = "(" + HexText(code) + ")";
    for (int i = 0; i < 26; ++i) {
      t[static_cast<std::size_t>(0x20 + i)] = std::string(1, static_cast<char>('A' + i));
      t[static_cast<std::size_t>(0x3A + i)] = std::string(1, static_cast<char>('a' + i));
    }
    for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>(0x54 + i)] = std::string(1, static_cast<char>('0' + i));
    for (const CodeText& single : kSingleCodes) t[static_cast<std::size_t>(single.code)] = single.text;
    for (int i = 0; i < 128; ++i) t[static_cast<std::size_t>(0x80 + i)] = kPairs[i];
    return t;
  }();
  return table;
}

std::uint8_t Saturated(int count) { return static_cast<std::uint8_t>(std::min(count, 255)); }

}  // namespace

const std::string& DecodeDialogueTextByte(std::uint8_t textByte) { return TextByCode()[textByte]; }

std::int64_t DialogueTextPosition(const ImageFile& image, std::int32_t index, bool dialoguePatched) {
  if (dialoguePatched) {
    const std::int64_t entry = kRelocatedDialoguePointerTable + 3 * std::int64_t{index};
    return HiRomToImagePosition(ReadByteWide(image, entry), ReadByteWide(image, entry + 1),
                                ReadByteWide(image, entry + 2));
  }
  const std::int64_t entry = kDialoguePointerTable + 2 * std::int64_t{index};
  std::int64_t position = kDialogueTextArea + ReadWordWide(image, entry);
  if (index >= kFirstDialogueOfSecondTextArea) position += 0x10000;
  return position;
}

void WrapDialogueText(std::string& text, std::uint8_t& lines) {
  // The text before the last break is final; what follows it is always the
  // original text from `from` on, since each break changes only the one
  // character it puts or replaces. So the text is built in one pass.
  const std::string original = std::move(text);
  std::string wrapped;
  wrapped.reserve(original.size() + original.size() / kDialogueWrapWidth + 1);
  std::size_t from = 0;
  // The first CR LF at or after `from` (npos for none); searched again only
  // once `from` has passed it.
  std::size_t nextCrLf = original.find(kCrLf);
  const auto crLfFrom = [&](std::size_t at) {
    if (nextCrLf != std::string::npos && nextCrLf < at) nextCrLf = original.find(kCrLf, at);
    return nextCrLf;
  };
  int count = 1;
  const auto width = static_cast<std::size_t>(kDialogueWrapWidth);
  if (original.size() > width) {
    while (original.size() - from >= width) {
      // The window is the next 33 characters after the last break.
      const std::size_t crLf = crLfFrom(from);
      if (crLf != std::string::npos && crLf - from < width) {
        // The line already ends there: the break is its CR.
        wrapped.append(original, from, crLf + 1 - from);
        from = crLf + 1;
      } else {
        // The last space of the window, searched within the window only.
        std::size_t space = from + width;
        do {
          --space;
        } while (space > from && original[space] != ' ');
        if (original[space] == ' ') {
          wrapped.append(original, from, space - from);
          wrapped += '\r';
          from = space + 1;
        } else {
          // No space to break at: break the run before its 33rd character.
          wrapped.append(original, from, width - 1);
          wrapped += '\r';
          from += width - 1;
        }
      }
      ++count;
    }
  }
  // Every CR LF after the last break, and the last line.
  for (std::size_t crLf = crLfFrom(from); crLf != std::string::npos; crLf = original.find(kCrLf, crLf + 2)) ++count;
  ++count;
  wrapped.append(original, from, std::string::npos);
  text = std::move(wrapped);
  lines = Saturated(count);
}

std::uint8_t CountChoiceMarkers(const std::string& text) {
  int count = 0;
  for (std::size_t at = text.find(kChoiceMarker); at != std::string::npos; at = text.find(kChoiceMarker, at + 1))
    ++count;
  return Saturated(count);
}

DialogueText ReadDialogueText(const ImageFile& image, std::int32_t index, bool dialoguePatched) {
  DialogueText dialogue;
  const std::int64_t position = DialogueTextPosition(image, index, dialoguePatched);
  dialogue.cut = true;
  for (std::int64_t k = 0; k < kLongestDialogueBytes; ++k) {
    const std::uint8_t textByte = ReadByteWide(image, position + k);
    if (textByte == 0) {
      dialogue.cut = false;
      break;
    }
    dialogue.text += DecodeDialogueTextByte(textByte);
  }
  if (dialogue.cut) dialogue.text += kDialogueCutMark;
  WrapDialogueText(dialogue.text, dialogue.lines);
  dialogue.choiceCount = CountChoiceMarkers(dialogue.text);
  return dialogue;
}

std::int32_t DialogueIndexOfWord(std::int32_t word, std::int32_t previousIndex) {
  if (word >= 0x8000) return word - 0x8000;
  if (word >= 0x4000) return word - 0x4000;
  if (word < 4000) return word;
  return previousIndex;
}

}  // namespace ombrivale
