#include "events/listing/command_listing.h"
#include "events/listing/command_rows.h"
#include "events/listing/event_command_set.h"
#include "events/listing/event_opcode_table.h"

namespace ombrivale {

void DecodeEventCommandC0ToFE(ScriptListing& listing) {
  const std::uint8_t opcode = ScriptByteAt(listing.script, listing.pos);
  // An opcode of the other decoders' ranges that reaches this one is listed
  // as one byte, like every opcode the system has no shape for.
  if (ListingDecoderOf(opcode) != ListingDecoder::CommandsC0ToFE) {
    WriteHeadRow(listing, opcode, kUncodedExplanation);
    return;
  }
  ListTabledCommand(listing, opcode);
}

}  // namespace ombrivale
