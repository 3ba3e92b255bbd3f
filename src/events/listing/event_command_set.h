#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrivale {

// Event scripts lie in the event script bank, which begins at this image
// position; a ScriptAddress is an offset into it and is shown and typed as
// the script's image position, that is the address plus this bias.
constexpr std::int32_t kScriptAddressBias = 0x0A0200;

// The byte that ends a script: the Return command.
constexpr std::uint8_t kReturnOpcode = 0xFE;

// The event script window holds a script in arrays of positions 0 to 10000.
constexpr std::int32_t kScriptArraySize = 10001;
using ScriptArray = std::array<std::uint8_t, kScriptArraySize>;

// The byte at `position` of a script array; 0 outside it.
inline std::uint8_t ScriptByteAt(std::span<const std::uint8_t> script, std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(script.size())) return 0;
  return script[static_cast<std::size_t>(position)];
}
// The little-endian word and ScriptAddress at `position`.
std::int32_t ScriptWordAt(std::span<const std::uint8_t> script, std::int64_t position);
std::int32_t ScriptAddressAt(std::span<const std::uint8_t> script, std::int64_t position);
// A ScriptAddress as the grid shows it: hex of the address plus the bias.
std::string ScriptAddressText(std::int32_t scriptAddress);

// The opcodes by parameter shape.
enum class CommandFamily {
  None,  // the opcodes the system has no shape for; listed "Uncoded"
  ActionQueue,
  NoParameter,
  Return,
  OneByte,
  TwoBytes,
  ThreeBytes,
  FourBytes,
  MapData,
  FiveBytes,
  Word,
  ByteWord,
  ThreeWords,
  LoadMap,
  Offset,
  ChoiceOffsets,
  IndexedOffsets,
  ByteOffset,
  Conditional,
  ColorNibbles,
};

// The family of an opcode; any value outside 0 to 0xFF has none.
CommandFamily FamilyOfOpcode(std::int32_t opcode);
const char* CommandFamilyName(CommandFamily family);

// What one parameter row of a command block holds, in its order.
enum class ParameterKind {
  Byte,             // one byte
  Word,             // two bytes, low first
  Address,          // a ScriptAddress of three bytes, low first
  ColourNibble,     // the high four bits of a colour pair byte
  IntensityNibble,  // its low four bits (the same byte)
  QueueCount,       // the QueueLength byte of an action queue
  MapDataCell,      // W x H map bytes, one line per map row
  AddressList,      // ScriptAddresses, one per line
};

// Script bytes a parameter of the kind takes; the variable kinds give 0.
int ParameterByteCount(ParameterKind kind);
// Hex digits of the kind's value once the editor has padded it (0 for the
// multi-line cells).
int ParameterDigitCount(ParameterKind kind);

// The parameter rows of an opcode's block after its head row, in order. An
// action queue gives its count row only (its actions follow it); an opcode of
// no family gives none.
std::vector<ParameterKind> ParameterRowsOf(std::int32_t opcode);

// Number of words of a conditional, (opcode And 7) + 1.
inline int ConditionalWordCount(std::int32_t opcode) { return (opcode & 7) + 1; }

// The QueueLength rule: the count byte gives the number of queue bytes that
// follow it; a value above 0x80 counts the value - 0x80. So a queue holds at
// most 0x80 bytes, its end action included.
constexpr int kLargestQueueByteCount = 0x80;
inline int QueueByteCount(std::uint8_t queueLength) {
  return queueLength > kLargestQueueByteCount ? queueLength - kLargestQueueByteCount : queueLength;
}

// Length in bytes of the command whose opcode is at `position` of `script`,
// the opcode included. `choiceCount` is the number of choices of the
// dialogue shown before it (for 0xB6).
std::int32_t CommandLength(std::span<const std::uint8_t> script, std::int32_t position, std::uint8_t choiceCount);

// Rows of the block of an opcode whose shape does not depend on its bytes
// (every family but ActionQueue; an opcode of no family has none).
std::optional<int> FixedBlockRowCount(std::int32_t opcode);

// Actions of a queue by their operands.
enum class ActionShape {
  NoOperand,    // 0x00-0xD1, 0xD7, 0xDC, 0xDD, 0xFF
  OneOperand,   // 0xE0-0xE6, 0xFA-0xFD: one operand byte
  TwoOperands,  // 0xD5: X and Y
  Address,      // 0xF9: a ScriptAddress in one operand row
  NoLength,     // the codes with no length of their own
};
ActionShape ActionShapeOf(std::int32_t code);
// Operand bytes after the action code, and operand rows in the grid.
int ActionOperandBytes(ActionShape shape);
int ActionOperandRows(ActionShape shape);

}  // namespace ombrivale
