#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "events/listing/event_grid.h"

namespace ombrivale {

// The texts of a newly inserted command: its head row's explanation and one
// prompt per parameter row, in the order of the rows. These are the editor's
// own texts; some differ from what the listing shows for the same command.
struct CommandTemplate {
  std::string head;
  // May hold fewer prompts than the command has parameter rows: the
  // dialogue commands' number row gets none (the dialogue's text goes there).
  std::vector<std::string> prompts;
};

// The template of an opcode; none for the opcodes the editor has no texts for
// (those of no family, and 0xB8, 0xE9, 0xEA, 0xEB).
std::optional<CommandTemplate> CommandTemplateOf(std::int32_t opcode);

// Writes the template's texts into the explanation column of the command's
// rows, from `headRow` down; an opcode without texts writes nothing.
void DescribeInsertedCommand(EventGrid& grid, std::int32_t opcode, std::int32_t headRow);

}  // namespace ombrivale
