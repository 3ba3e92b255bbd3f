#pragma once

#include <cstdint>
#include <string>

namespace ombrivale {

// Which of the three command decoders lists an opcode.
enum class ListingDecoder { Commands00To6C, Commands70ToBF, CommandsC0ToFE };

// Row heights of the two dialogue commands' parameter row.
enum class DialogueRow {
  None,           // not a dialogue command
  FixedHeight,    // 0x48: 800 twips whatever the text
  HeightByLines,  // 0x4B: 250 twips per line of the text
};
constexpr int kFixedDialogueRowHeight = 800;
constexpr int kTwipsPerListedLine = 250;

// The explanation of every opcode the system has no shape for.
constexpr const char* kUncodedExplanation = "Uncoded";

// EventOpcodeTable: what the listing writes for an opcode. The parameter
// rows themselves come from the opcode's family (ParameterRowsOf).
struct EventOpcodeEntry {
  // Column 3 of the head row.
  const char* explanation = kUncodedExplanation;
  // Column 3 of each parameter row, in order; null where the listing
  // computes the label (the dialogue text, a conditional's rows).
  const char* labels[5] = {};
  DialogueRow dialogue = DialogueRow::None;
};

const EventOpcodeEntry& EventOpcodeTable(std::uint8_t opcode);

// The decoder that lists `opcode`; the third one takes every opcode that the
// first two leave, including those of no family ("Uncoded").
ListingDecoder ListingDecoderOf(std::uint8_t opcode);

// Column 3 of parameter row `index` (from 0) of a listed opcode: the table's
// label, or for a conditional "Parameter " and the word's number, then
// "Location". Empty for the dialogue commands, whose label is the text.
std::string ParameterLabel(std::uint8_t opcode, int index);

}  // namespace ombrivale
