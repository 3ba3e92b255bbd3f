#pragma once

#include <cstdint>
#include <string>

#include "core/image_file.h"

namespace ombrivale {

// Dialogue texts: those of the dialogues from 1591 on lie 0x10000 further,
// for the standard pointer table only (a relocated entry carries its bank).
constexpr ImagePosition kDialogueTextArea = 0xD0200;
constexpr std::int32_t kFirstDialogueOfSecondTextArea = 1591;

// At most this many bytes of one text are read, its end byte included; a
// text that runs on is cut there, and its cell ends with kDialogueCutMark,
// a line of its own that wrapping leaves whole.
constexpr int kLongestDialogueBytes = 4096;
constexpr const char* kDialogueCutMark = "\r\n[text cut after 4096 bytes]";

// Lines longer than this many characters are wrapped.
constexpr int kDialogueWrapWidth = 33;
// The marker that starts each choice of a dialogue.
constexpr const char* kChoiceMarker = "> ";

// DialogueTextTable: the text of one dialogue byte (empty for 0x00, the end
// of a dialogue, and for 0x74-0x7E).
const std::string& DecodeDialogueTextByte(std::uint8_t textByte);

struct DialogueText {
  std::string text;              // decoded and wrapped
  std::uint8_t lines = 0;        // the number of lines plus one (at least 2)
  std::uint8_t choiceCount = 0;  // the "> " markers in the wrapped text
  bool cut = false;              // the text ran on past kLongestDialogueBytes
};

// Image position of dialogue `index`'s text, through the relocated pointer
// table when `dialoguePatched`, else through the standard one.
std::int64_t DialogueTextPosition(const ImageFile& image, std::int32_t index, bool dialoguePatched);

// Reads, decodes and wraps dialogue `index`; counts its lines and choices.
// The text ends at its 0x00 byte, at the end of the image, or after
// kLongestDialogueBytes bytes (then cut, with its mark).
DialogueText ReadDialogueText(const ImageFile& image, std::int32_t index, bool dialoguePatched);

// The wrapping of a decoded text: a text of more than 33 characters gets a
// carriage return (CR alone) in place of the last space within each 33
// characters after a line break; a run with no space there gets a CR put in
// before its 33rd character. `lines` receives 1 + the line breaks + 1.
// Takes time in proportion to the text's length.
void WrapDialogueText(std::string& text, std::uint8_t& lines);

// The number of choice markers in a (wrapped) text.
std::uint8_t CountChoiceMarkers(const std::string& text);

// The dialogue number of a dialogue command's word: bit 15, or else bit 14,
// is removed; a word from 4000 (decimal) up to 0x3FFF names no dialogue of
// its own and keeps `previousIndex`.
std::int32_t DialogueIndexOfWord(std::int32_t word, std::int32_t previousIndex);

}  // namespace ombrivale
