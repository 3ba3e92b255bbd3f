#pragma once

#include <cstdint>
#include <string>

#include "events/listing/command_listing.h"

namespace ombrivale {

// The rows of a listed command. Each appends a spare row at the end of the
// grid before it writes its own row, so the grid keeps one row more than the
// last row written.

// The head row at listing.gridRow: opcode in hex, the explanation.
void WriteHeadRow(ScriptListing& listing, std::uint8_t opcode, const std::string& explanation);

// A parameter row at the next row: the value in SecondaryColumn, the label.
// Returns the row written.
std::int32_t WriteParameterRow(ScriptListing& listing, const std::string& value, const std::string& label);

// The head row and the parameter rows of `opcode` from its family's rows and
// the EventOpcodeTable, for every row kind that needs no reading beyond its
// own bytes; returns false, writing nothing, for the kinds that do (queue
// count, map data, address lists, dialogue words). pos is left on the
// command's last byte.
bool ListTabledCommand(ScriptListing& listing, std::uint8_t opcode);

}  // namespace ombrivale
