#include "events/editor/script_assembly.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/command_outcome.h"
#include "core/hex_text.h"
#include "events/editor/command_blocks.h"

namespace ombrivale {

namespace {

constexpr std::int32_t kLargestWord = 0xFFFF;
constexpr std::int32_t kLargestScriptAddress = 0xFFFFFF;
constexpr const char* kLineBreak = "\r\n";
constexpr const char* kErrorTitle = "Error";
constexpr const char* kTooLong = "Not Now";

// The segments of a cell split at every CR LF; the last one is what follows
// the last CR LF (empty in a listed list).
std::vector<std::string> SplitAtLineBreaks(const std::string& text) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(kLineBreak, start);
    if (at == std::string::npos) break;
    segments.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  segments.push_back(text.substr(start));
  return segments;
}

class ScriptAssembler {
 public:
  ScriptAssembler(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& bytes)
      : grid_(grid), boxes_(boxes), bytes_(bytes) {}

  AssemblyOutcome Run(std::int32_t& length) {
    length = 0;
    while (!ranOut_ && !outcome_.overflow && !outcome_.complete) {
      if (row_ >= grid_.Rows()) break;
      const std::int32_t opcode = ReadCell(row_, PrimaryColumn);
      Emit(opcode);
      row_ += 1;
      if (FamilyOfOpcode(opcode) == CommandFamily::Return) {
        if (!outcome_.overflow) {
          length = out_;
          outcome_.complete = true;
        }
        break;
      }
      AssembleParameters(opcode);
    }
    return outcome_;
  }

 private:
  // The value of a cell through the hex parser; a row past the grid's last
  // one ends the assembly.
  std::int32_t ReadCell(std::int32_t row, int col) { return ReadText(row, grid_.TextMatrix(row, col)); }
  std::int32_t ReadText(std::int32_t row, const std::string& text) {
    if (row >= grid_.Rows()) {
      ranOut_ = true;
      return 0;
    }
    const HexParse parse = ParseHexCopy(text, boxes_);
    if (parse.messageShown) outcome_.cellReported = true;
    lastReported_ = parse.messageShown;
    return parse.value;
  }

  void Emit(std::int32_t value) {
    if (out_ >= kScriptArraySize) {
      outcome_.overflow = true;
      return;
    }
    bytes_[static_cast<std::size_t>(out_)] = static_cast<std::uint8_t>(value & 0xFF);
    out_ += 1;
  }

  void Report(const std::string& prompt) {
    boxes_.Inform(prompt, std::string(kErrorTitle));
    outcome_.cellReported = true;
  }

  void EmitWord(std::int32_t value, const std::string& text) {
    if (!lastReported_ && (value < 0 || value > kLargestWord))
      Report("The word " + CleanHexText(text) + " you've entered is larger than FFFF");
    Emit(value & 0xFF);
    Emit((value >> 8) & 0xFF);
  }

  void EmitAddress(std::int32_t value, const std::string& text) {
    const std::int64_t address = std::int64_t{value} - kScriptAddressBias;
    if (!lastReported_ && (address < 0 || address > kLargestScriptAddress))
      Report("The offset " + CleanHexText(text) + " you've entered must lie between " + HexText(kScriptAddressBias) +
             " and " + HexText(kScriptAddressBias + std::int64_t{kLargestScriptAddress}));
    Emit(static_cast<std::int32_t>(address & 0xFF));
    Emit(static_cast<std::int32_t>((address >> 8) & 0xFF));
    Emit(static_cast<std::int32_t>((address >> 16) & 0xFF));
  }

  // Reads the cell at (row, col) as a value of the kind, writes its bytes and
  // moves to the next row. Returns the value.
  std::int32_t EmitRow(ParameterKind kind, int col) {
    const std::string& text = grid_.TextMatrix(row_, col);
    const std::int32_t value = ReadText(row_, text);
    if (kind == ParameterKind::Word)
      EmitWord(value, text);
    else if (kind == ParameterKind::Address)
      EmitAddress(value, text);
    else
      Emit(value);
    row_ += 1;
    return value;
  }

  void AssembleParameters(std::int32_t opcode) {
    const std::vector<ParameterKind> rows = ParameterRowsOf(opcode);
    std::int32_t mapSize = 0;
    std::int32_t listCount = 0;
    for (std::size_t i = 0; i < rows.size() && !ranOut_; ++i) {
      switch (rows[i]) {
        case ParameterKind::QueueCount:
          AssembleQueue();
          break;
        case ParameterKind::ColourNibble: {
          // The colour row and the intensity row make one byte.
          const std::int32_t colour = ReadCell(row_, SecondaryColumn);
          const std::int32_t intensity = ReadCell(row_ + 1, SecondaryColumn);
          Emit((colour & 0xF) * 16 + (intensity & 0xF));
          row_ += 2;
          ++i;
          break;
        }
        case ParameterKind::MapDataCell:
          AssembleMapData(mapSize);
          break;
        case ParameterKind::AddressList:
          AssembleAddressList(FamilyOfOpcode(opcode) == CommandFamily::ChoiceOffsets, listCount);
          break;
        default: {
          const std::int32_t value = EmitRow(rows[i], SecondaryColumn);
          // Map data: W x H from the low bytes of the rows +3 and +4; an
          // indexed jump: its count N.
          const CommandFamily family = FamilyOfOpcode(opcode);
          if (family == CommandFamily::MapData && i == 2) mapSize = value & 0xFF;
          if (family == CommandFamily::MapData && i == 3) mapSize *= value & 0xFF;
          if (family == CommandFamily::IndexedOffsets && i == 0) listCount = value & 0xFF;
          break;
        }
      }
    }
  }

  // The count byte as it is, then queue bytes up to the count that it gives
  // under the QueueLength rule; an action with operands that passes the
  // count is written whole.
  void AssembleQueue() {
    const std::uint8_t count = static_cast<std::uint8_t>(ReadCell(row_, SecondaryColumn) & 0xFF);
    Emit(count);
    row_ += 1;
    const int queueBytes = QueueByteCount(count);
    for (int written = 0; written < queueBytes && !ranOut_ && !outcome_.overflow;) {
      const std::int32_t code = ReadCell(row_, SecondaryColumn);
      Emit(code);
      row_ += 1;
      const ActionShape shape = ActionShapeOf(code);
      for (int i = 0; i < ActionOperandRows(shape); ++i)
        EmitRow(shape == ActionShape::Address ? ParameterKind::Address : ParameterKind::Byte, TertiaryColumn);
      written += 1 + ActionOperandBytes(shape);
    }
  }

  // W x H two-digit values, the cell's spaces and line breaks dropped. Too
  // few digits are reported once and read as zeros.
  void AssembleMapData(std::int32_t mapSize) {
    const std::string digits = WithoutSpacesAndLineBreaks(grid_.TextMatrix(row_, SecondaryColumn));
    if (row_ >= grid_.Rows()) {
      ranOut_ = true;
      return;
    }
    bool shortReported = false;
    for (std::int32_t k = 0; k < mapSize && !outcome_.overflow; ++k) {
      const std::size_t at = 2 * static_cast<std::size_t>(k);
      const std::string pair = at < digits.size() ? digits.substr(at, 2) : std::string();
      if (pair.empty() && shortReported) {
        Emit(0);
        continue;
      }
      shortReported = shortReported || pair.empty();
      Emit(ReadText(row_, pair));
    }
    row_ += 1;
  }

  // 0xB6: every segment followed by a CR LF is an address. 0xBE: the first
  // `count` segments; a missing one is reported as blank.
  void AssembleAddressList(bool choiceOffsets, std::int32_t count) {
    if (row_ >= grid_.Rows()) {
      ranOut_ = true;
      return;
    }
    const std::vector<std::string> segments = SplitAtLineBreaks(grid_.TextMatrix(row_, SecondaryColumn));
    const std::int32_t addresses = choiceOffsets ? static_cast<std::int32_t>(segments.size()) - 1 : count;
    for (std::int32_t k = 0; k < addresses && !outcome_.overflow; ++k) {
      const std::string segment =
          static_cast<std::size_t>(k) < segments.size() ? segments[static_cast<std::size_t>(k)] : std::string();
      EmitAddress(ReadText(row_, segment), segment);
    }
    row_ += 1;
  }

  const EventGrid& grid_;
  MessageBoxes& boxes_;
  ScriptArray& bytes_;
  AssemblyOutcome outcome_;
  std::int32_t row_ = EventGrid::kFixedRows;
  std::int32_t out_ = 0;
  bool ranOut_ = false;
  bool lastReported_ = false;
};

void Refuse(MessageBoxes& boxes, const std::string& why) {
  boxes.Inform(why + " Nothing was saved.", std::string(kErrorTitle));
}

}  // namespace

AssemblyOutcome AssembleEventScript(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& assembledBytes,
                                    std::int32_t& assembledLength) {
  return ScriptAssembler(grid, boxes, assembledBytes).Run(assembledLength);
}

ScriptSaveResult SaveEventScript(const EventGrid& grid, EventScriptFields& script,
                                 std::optional<ImagePosition> scriptPosition, ImageFile& image, MessageBoxes& boxes,
                                 ScriptArray& assembledBytes, std::int32_t& assembledLength) {
  if (!image.IsOpen()) {
    Refuse(boxes, "No image is open.");
    return ScriptSaveResult::NotWritable;
  }
  if (!scriptPosition) {
    Refuse(boxes, "No event script is loaded.");
    return ScriptSaveResult::NotWritable;
  }
  const AssemblyOutcome outcome = AssembleEventScript(grid, boxes, assembledBytes, assembledLength);
  if (outcome.overflow || assembledLength > script.scriptLength) {
    boxes.Inform(kTooLong, std::nullopt);
    return ScriptSaveResult::TooLong;
  }
  if (!outcome.complete) {
    Refuse(boxes, "The script has no Return command (FE) to end it.");
    return ScriptSaveResult::NotWritable;
  }
  if (outcome.cellReported) {
    Refuse(boxes, "Some cells of the script hold values that cannot be written.");
    return ScriptSaveResult::NotWritable;
  }
  // The loaded script lay inside the image; an image that has since become
  // shorter would be extended by the write.
  if (std::int64_t{*scriptPosition} + assembledLength > image.Size()) {
    boxes.Inform(kTooLong, std::nullopt);
    return ScriptSaveResult::TooLong;
  }

  const std::span<const std::uint8_t> bytes(assembledBytes.data(), static_cast<std::size_t>(assembledLength));
  if (!image.WriteBlock(*scriptPosition, bytes)) {
    boxes.Inform("The event script could not be written to the image file.", std::string(kErrorTitle));
    return ScriptSaveResult::WriteFailed;
  }
  switch (FlushCommandWrites(image, boxes)) {
    case CommandOutcome::Done:
      break;
    case CommandOutcome::Cancelled:
      return ScriptSaveResult::Cancelled;
    default:
      return ScriptSaveResult::WriteFailed;
  }
  std::copy(bytes.begin(), bytes.end(), script.scriptBytes.begin());
  return ScriptSaveResult::Written;
}

}  // namespace ombrivale
