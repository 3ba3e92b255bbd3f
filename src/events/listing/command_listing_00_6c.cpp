#include "core/hex_text.h"
#include "events/listing/command_listing.h"
#include "events/listing/command_rows.h"
#include "events/listing/dialogue_text.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

namespace {

// The head row, the QueueLength row (as stored), then one call of the action
// decoder per queue byte; the decoder moves pos and the queue index over the
// operands it reads, so pos + 2 is always the next action.
void ListActionQueue(ScriptListing& listing, std::uint8_t opcode) {
  WriteHeadRow(listing, opcode, EventOpcodeTable(opcode).explanation);
  const std::uint8_t queueLength = ScriptByteAt(listing.script, std::int64_t{listing.pos} + 1);
  WriteParameterRow(listing, HexText(queueLength), ParameterLabel(opcode, 0));
  const std::int32_t lastIndex = QueueByteCount(queueLength) - 1;
  for (std::int32_t queueIndex = 0; queueIndex <= lastIndex; ++queueIndex) {
    DecodeActionQueueCommand(listing.pos, listing.gridRow, listing.script, queueIndex, listing.grid, listing.notesText);
    listing.pos += 1;
  }
  listing.pos += 1;
}

// 0x48 and 0x4B: the dialogue word, labelled with the dialogue's text.
void ListDialogueCommand(ScriptListing& listing, std::uint8_t opcode) {
  const EventOpcodeEntry& entry = EventOpcodeTable(opcode);
  WriteHeadRow(listing, opcode, entry.explanation);
  const std::int32_t word = ScriptWordAt(listing.script, std::int64_t{listing.pos} + 1);
  const std::int32_t row = WriteParameterRow(listing, HexText(word), std::string());

  listing.dialogueIndex = DialogueIndexOfWord(word, listing.dialogueIndex);
  const DialogueText dialogue = ReadDialogueText(listing.image, listing.dialogueIndex, listing.dialoguePatched);
  listing.dialogueString = dialogue.text;
  listing.choiceCount = dialogue.choiceCount;

  const int height = entry.dialogue == DialogueRow::FixedHeight
                         ? kFixedDialogueRowHeight
                         : RowHeightForLines(dialogue.lines, kTwipsPerListedLine);
  listing.grid.SetRowHeight(row, height);
  listing.grid.SetTextMatrix(row, ExplanationColumn, listing.dialogueString);
  listing.pos += 2;
}

}  // namespace

void DecodeEventCommand00To6C(ScriptListing& listing) {
  const std::uint8_t opcode = ScriptByteAt(listing.script, listing.pos);
  if (ListingDecoderOf(opcode) != ListingDecoder::Commands00To6C) {
    listing.notHandled = true;
    return;
  }
  if (FamilyOfOpcode(opcode) == CommandFamily::ActionQueue) {
    ListActionQueue(listing, opcode);
  } else if (EventOpcodeTable(opcode).dialogue != DialogueRow::None) {
    ListDialogueCommand(listing, opcode);
  } else {
    ListTabledCommand(listing, opcode);
  }
}

}  // namespace ombrivale
