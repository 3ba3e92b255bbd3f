/*
 * Turns the event script grid back into script bytes and writes them over the loaded script in the
 * image. A single pass walks the rows from one command head to the next, checks each value against
 * the width it must fit and collects bytes until the Return, stopping at the first problem or when
 * the array is full. Before the real image is touched, the bytes are written to a copy in memory,
 * listed into a second grid and assembled again, and both command lists must agree. Only a script
 * that passes, and is no longer than the one loaded, is written.
 */
#include "events/editor/script_assembly.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/command_outcome.h"
#include "core/hex_text.h"
#include "events/editor/address_lists.h"
#include "events/editor/command_blocks.h"

namespace ombrivale {

namespace {

// Upper limits of the value ranges below. The address limit is the largest number that the three
// bytes written by EmitAddress can hold.
constexpr std::int32_t kLargestWord = 0xFFFF;
constexpr std::int32_t kLargestCode = 0xFF;
constexpr std::int32_t kLargestNibble = 0xF;
constexpr std::int32_t kLargestScriptAddress = 0xFFFFFF;
constexpr const char* kErrorTitle = "Error";
constexpr const char* kTooLong = "Not Now";
constexpr const char* kColumnNames[EventGrid::kColumnCount] = {"Primary Commands", "Secondary Commands",
                                                               "Tertiary Commands", "Explanations"};

// Reads that must not show the parser's messages (the counts of a message).
class QuietBoxes : public MessageBoxes {
 public:
  // Answers Ok without showing anything, so text can be parsed for a message or a trial run
  // without a box appearing.
  MessageAnswer Show(const std::string&, const std::optional<std::string>&, MessageButtons) override {
    return MessageAnswer::Ok;
  }
};

// Cells show an address with the bias added, so the lowest offset accepted is the bias itself. The
// sum is made in 64 bits to leave room above the 24-bit limit.
std::string AddressRangeText() {
  return "0x" + HexText(kScriptAddressBias) + " and 0x" +
         HexText(kScriptAddressBias + std::int64_t{kLargestScriptAddress});
}

// What a cell's value must fit.
enum class ValueRange { Nibble, Byte, Code, Word, Address };

// Assembles one grid, once: row_, out_ and outcome_ are not reset, so a second run needs a new
// object. Between commands row_ stands on the next head; within one it moves from the head towards
// blockEnd_, and the parameter readers check that bound so they do not take rows of the following
// command.
class ScriptAssembler {
 public:
  // `wholeScript`: a grid without a Return is not read at all (there is no
  // script to speak of, whatever its rows); otherwise its commands are read
  // as far as they go.
  ScriptAssembler(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& bytes, bool wholeScript = true)
      : grid_(grid), boxes_(boxes), bytes_(bytes), wholeScript_(wholeScript) {}

  // Bytes written so far.
  std::int32_t BytesWritten() const { return out_; }

  AssemblyOutcome Run(std::int32_t& length) {
    // The length stays 0 unless the whole script is assembled, so a caller cannot take a partial
    // result for a script. A grid without a Return yields neither a problem nor completeness,
    // which SaveEventScript reports with a message of its own.
    length = 0;
    if (wholeScript_ && !LastReturnRow(grid_)) return outcome_;
    while (!Stopped() && row_ < grid_.Rows()) {
      head_ = row_;
      if (!IsHeadRow(grid_, head_)) {
        Fail(head_, PrimaryColumn,
             "No command begins on this row, although the command above it has no more rows: its opcode cell is "
             "blank");
        break;
      }
      blockEnd_ = NextHeadRowBelow(grid_, head_);
      const std::optional<std::int32_t> opcode = ReadValue(head_, PrimaryColumn, ValueRange::Code, "The opcode");
      if (!opcode) break;
      const bool isReturn = FamilyOfOpcode(*opcode) == CommandFamily::Return;
      // Recorded before the opcode is emitted, so out_ is the command's first byte. A Return
      // counts as one row whatever follows it, because no head may come after it and its block
      // could then reach to the end of the grid.
      outcome_.commands.push_back({head_, *opcode, isReturn ? 1 : blockEnd_ - head_, out_});
      Emit(*opcode);
      row_ += 1;
      if (isReturn) {
        // Only when nothing follows the Return are the length and the complete flag set.
        CheckNothingAfterReturn();
        if (!Stopped()) {
          length = out_;
          outcome_.complete = true;
        }
        break;
      }
      AssembleParameters(*opcode);
      // The parameters are done but the block has rows left. They would be dropped from the script
      // unnoticed, so they are reported as a problem of the whole row, which column -1 stands for.
      if (!Stopped() && row_ < blockEnd_)
        Fail(row_, -1,
             "This row belongs to no command: the command " + OpcodeText() + " of row " + std::to_string(head_) +
                 " ends on the row above it");
    }
    return outcome_;
  }

 private:
  // Every loop of the assembly tests this, so that no further rows are read once a problem or an
  // overflow is known.
  bool Stopped() const { return outcome_.problem.has_value() || outcome_.overflow; }

  void Fail(std::int32_t row, int col, std::string reason) {
    // The first problem is kept and later ones are dropped, so the message names the place where
    // the assembly went wrong and not a consequence of it.
    if (!outcome_.problem) outcome_.problem = AssemblyProblem{row, col, std::move(reason)};
  }

  std::string OpcodeText() const { return CleanHexText(grid_.TextMatrix(head_, PrimaryColumn)); }

  void Emit(std::int32_t value) {
    // A full array sets the overflow flag and drops the byte; out_ therefore never passes
    // kScriptArraySize.
    if (out_ >= kScriptArraySize) {
      outcome_.overflow = true;
      return;
    }
    // Only the low 8 bits are stored, so callers split words and addresses into bytes themselves.
    bytes_[static_cast<std::size_t>(out_)] = static_cast<std::uint8_t>(value & 0xFF);
    out_ += 1;
  }

  // The value of the cell at (row, col) through the hex parser, when it fits
  // `range`; `what` names the value in the message when it does not.
  std::optional<std::int32_t> ReadValue(std::int32_t row, int col, ValueRange range, const std::string& what) {
    // Only the Code range uses `what` in its message; callers of the other ranges pass an empty
    // text.
    return ReadText(row, col, grid_.TextMatrix(row, col), range, what);
  }

  std::optional<std::int32_t> ReadText(std::int32_t row, int col, const std::string& text, ValueRange range,
                                       const std::string& what) {
    // The parser may already have shown its own message through boxes_. The failure recorded here
    // adds the cell's place and stops the assembly.
    const HexParse parse = ParseHexCopy(text, boxes_);
    if (parse.messageShown) {
      Fail(row, col, IsBlankText(text) ? "The cell is blank" : "The cell " + CleanHexText(text) + " is not valid hex");
      return std::nullopt;
    }
    // The parser keeps 32 bits: a longer value fits no cell. A value wider
    // than its cell is refused rather than cut to its low bits, so that what
    // is written is what the cell shows.
    const bool wide = SignificantHexDigits(text) > kMostHexDigitsParsed;
    const std::int32_t value = parse.value;
    const std::string shown = CleanHexText(text);
    if (range == ValueRange::Address) {
      // Takes the bias off the offset shown to get the script's own address. The subtraction is
      // made in 64 bits, so a very small or negative value cannot wrap round into the accepted
      // range.
      const std::int64_t address = std::int64_t{value} - kScriptAddressBias;
      if (wide || address < 0 || address > kLargestScriptAddress) {
        Fail(row, col, "The offset " + shown + " you've entered must lie between " + AddressRangeText());
        return std::nullopt;
      }
      return static_cast<std::int32_t>(address);
    }
    struct Limit {
      std::int32_t largest;
      std::string refusal;
    };
    const Limit limit = range == ValueRange::Nibble ? Limit{kLargestNibble, "The value " + shown +
                                                                                 " you've entered is larger than F "
                                                                                 "(one hex digit)"}
                        : range == ValueRange::Byte ? Limit{kLargestCode, "The byte " + shown +
                                                                               " you've entered is larger than FF"}
                        : range == ValueRange::Code ? Limit{kLargestCode, what + " " + shown + " is larger than FF"}
                                                    : Limit{kLargestWord, "The word " + shown +
                                                                               " you've entered is larger than FFFF"};
    // The test for negative values catches 32-bit entries with the top bit set: FFFFFFFF arrives
    // as -1 and would otherwise pass the upper limit.
    if (wide || value < 0 || value > limit.largest) {
      Fail(row, col, limit.refusal);
      return std::nullopt;
    }
    return value;
  }

  void EmitAddress(std::int32_t address) {
    // Addresses are stored low byte first: 123456 becomes 56 34 12.
    Emit(address & 0xFF);
    Emit((address >> 8) & 0xFF);
    Emit((address >> 16) & 0xFF);
  }

  // The block has a row left for its next parameter.
  bool ParameterRowLeft() {
    // Without this bound a command with too few rows would read the next command's head row as its
    // own parameter.
    if (row_ < blockEnd_) return true;
    Fail(head_, -1,
         "The command " + OpcodeText() + " of this row has fewer rows than it takes: " +
             std::to_string(FixedBlockRowCount(ParseHexCopy(OpcodeText(), quiet_).value).value_or(1) - 1) +
             " after its opcode row");
    return false;
  }

  // Reads the parameter row as a value of the kind, writes its bytes and
  // moves to the next row.
  std::optional<std::int32_t> EmitRow(ParameterKind kind, int col) {
    if (!ParameterRowLeft()) return std::nullopt;
    std::optional<std::int32_t> value;
    if (kind == ParameterKind::Word) {
      value = ReadValue(row_, col, ValueRange::Word, "");
      if (value) {
        // Words are stored low byte first: 1234 becomes 34 12. ReadValue has limited the value to
        // FFFF, so the high part fits one byte.
        Emit(*value & 0xFF);
        Emit(*value >> 8);
      }
    } else if (kind == ParameterKind::Address) {
      value = ReadValue(row_, col, ValueRange::Address, "");
      if (value) EmitAddress(*value);
    } else {
      value = ReadValue(row_, col, ValueRange::Byte, "");
      if (value) Emit(*value);
    }
    // The row counts as used even if its value was refused; the recorded problem then ends the
    // loops that called here.
    row_ += 1;
    return value;
  }

  void AssembleParameters(std::int32_t opcode) {
    const CommandFamily family = FamilyOfOpcode(opcode);
    // The table gives one kind per parameter row in grid order. The cases below may depend on
    // values read from earlier rows, which is why mapSize and listCount live outside the loop.
    const std::vector<ParameterKind> rows = ParameterRowsOf(opcode);
    std::int32_t mapSize = 0;
    std::int32_t listCount = 0;
    for (std::size_t i = 0; i < rows.size() && !Stopped(); ++i) {
      switch (rows[i]) {
        case ParameterKind::QueueCount:
          AssembleQueue();
          break;
        case ParameterKind::ColourNibble: {
          // The colour row and the intensity row make one byte.
          const std::optional<std::int32_t> colour = ReadNibbleRow();
          const std::optional<std::int32_t> intensity = colour ? ReadNibbleRow() : std::nullopt;
          // The colour is the high half of the byte: colour A and intensity 3 give 10 * 16 + 3 =
          // A3. Two rows were read for it, so the index moves on once more.
          if (intensity) Emit(*colour * 16 + *intensity);
          ++i;
          break;
        }
        case ParameterKind::MapDataCell:
          AssembleMapData(mapSize);
          break;
        case ParameterKind::AddressList:
          AssembleAddressList(family == CommandFamily::ChoiceOffsets, listCount);
          break;
        default: {
          const std::optional<std::int32_t> value = EmitRow(rows[i], SecondaryColumn);
          if (!value) break;
          // Map data: W x H from the low bytes of the rows +3 and +4; an
          // indexed jump: its count N.
          if (family == CommandFamily::MapData && i == 2) mapSize = *value & 0xFF;
          if (family == CommandFamily::MapData && i == 3) mapSize *= *value & 0xFF;
          if (family == CommandFamily::IndexedOffsets && i == 0) listCount = *value & 0xFF;
          break;
        }
      }
    }
  }

  std::optional<std::int32_t> ReadNibbleRow() {
    if (!ParameterRowLeft()) return std::nullopt;
    const std::optional<std::int32_t> value = ReadValue(row_, SecondaryColumn, ValueRange::Nibble, "");
    row_ += 1;
    return value;
  }

  // Queue bytes that the action rows from `first` up to the block's end
  // hold, as the listing and the assembly count them.
  std::int32_t QueueRowBytes(std::int32_t first) {
    std::int32_t bytes = 0;
    for (std::int32_t r = first; r < blockEnd_;) {
      // Parsed quietly because the sum only serves an error message, and a row that cannot be read
      // must not bring up a box. Each step skips the action's row and its operand rows together.
      const ActionShape shape = ActionShapeOf(ParseHexCopy(grid_.TextMatrix(r, SecondaryColumn), quiet_).value);
      bytes += 1 + ActionOperandBytes(shape);
      r += 1 + ActionOperandRows(shape);
    }
    return bytes;
  }

  void FailQueueCount(std::int32_t countRow, int queueBytes) {
    Fail(countRow, SecondaryColumn,
         "The action queue's count " + CleanHexText(grid_.TextMatrix(countRow, SecondaryColumn)) +
             " does not match its rows: it gives " + std::to_string(queueBytes) +
             " queue bytes (End Queue included), and the queue's rows hold " +
             std::to_string(QueueRowBytes(countRow + 1)));
  }

  // The count byte as it is, then the actions of as many queue bytes as it
  // gives under the QueueLength rule; an action with operands that passes
  // the count is written whole. The rows must end with the count.
  void AssembleQueue() {
    if (!ParameterRowLeft()) return;
    const std::int32_t countRow = row_;
    const std::optional<std::int32_t> count = ReadValue(countRow, SecondaryColumn, ValueRange::Byte, "");
    if (!count) return;
    Emit(*count);
    row_ += 1;
    // The count byte is written as it stands, while the number of bytes to read from the rows
    // comes from QueueByteCount.
    const int queueBytes = QueueByteCount(static_cast<std::uint8_t>(*count & 0xFF));
    for (int written = 0; written < queueBytes && !Stopped();) {
      // The rows ran out before the count was reached, so the count is too large for them.
      if (row_ >= blockEnd_) return FailQueueCount(countRow, queueBytes);
      const std::optional<std::int32_t> code = ReadValue(row_, SecondaryColumn, ValueRange::Code, "The action code");
      if (!code) return;
      Emit(*code);
      row_ += 1;
      const ActionShape shape = ActionShapeOf(*code);
      for (int i = 0; i < ActionOperandRows(shape) && !Stopped(); ++i) {
        if (row_ >= blockEnd_) return FailQueueCount(countRow, queueBytes);
        EmitRow(shape == ActionShape::Address ? ParameterKind::Address : ParameterKind::Byte, TertiaryColumn);
      }
      // Added only after all operands, so an action that starts inside the count is finished: with
      // 3 queue bytes and 2 written, an action of 1 + 2 bytes brings the total to 5 and ends the
      // loop.
      written += 1 + ActionOperandBytes(shape);
    }
    // Rows left over after the count is used up mean the count is too small for them.
    if (!Stopped() && row_ < blockEnd_) FailQueueCount(countRow, queueBytes);
  }

  // Exactly W x H two-digit values, the cell's spaces and line breaks dropped.
  void AssembleMapData(std::int32_t mapSize) {
    if (!ParameterRowLeft()) return;
    const std::string digits = WithoutSpacesAndLineBreaks(grid_.TextMatrix(row_, SecondaryColumn));
    // Two hex digits make one map byte: a 4 x 3 map needs 24 digits. A size of 0 accepts only an
    // empty cell and writes nothing.
    const std::size_t wanted = 2 * static_cast<std::size_t>(mapSize);
    if (digits.size() != wanted) {
      Fail(row_, SecondaryColumn,
           "The map data holds " + std::to_string(digits.size()) + " digits, but its width and height ask for " +
               std::to_string(wanted) + " (two per map byte)");
      return;
    }
    // The length was checked against `wanted`, so each pair lies within the text.
    for (std::size_t at = 0; at < wanted && !Stopped(); at += 2) {
      const std::optional<std::int32_t> value =
          ReadText(row_, SecondaryColumn, digits.substr(at, 2), ValueRange::Byte, "");
      if (value) Emit(*value);
    }
    row_ += 1;
  }

  // 0xB6: every address of the cell. 0xBE: exactly as many as its count.
  void AssembleAddressList(bool choiceOffsets, std::int32_t count) {
    if (!ParameterRowLeft()) return;
    const std::optional<std::vector<AddressListEntry>> addresses =
        ParseAddressList(grid_.TextMatrix(row_, SecondaryColumn));
    if (!addresses) {
      Fail(row_, SecondaryColumn,
           "The offset list holds an entry that is no offset between " + AddressRangeText() +
               " (one offset per line, or offsets separated by spaces)");
      return;
    }
    // The number listed is compared with the count row only for the indexed jump; a choice jump
    // has no such row, and its number is tested when the script is listed back.
    const auto listed = static_cast<std::int32_t>(addresses->size());
    if (!choiceOffsets && listed != count) {
      Fail(row_, SecondaryColumn,
           "The list holds " + std::to_string(listed) + " offsets, but the count of the row above asks for " +
               std::to_string(count));
      return;
    }
    // ParseAddressList keeps offsets as shown, so the bias is taken off here before the three
    // bytes are written.
    for (const AddressListEntry& address : *addresses) EmitAddress(address.shown - kScriptAddressBias);
    row_ += 1;
  }

  // The Return ends the script: a row after it holding anything would not be
  // written.
  void CheckNothingAfterReturn() {
    for (std::int32_t r = row_; r < grid_.Rows(); ++r) {
      // The explanation column is left out because its text never becomes script bytes.
      for (int col = PrimaryColumn; col <= TertiaryColumn; ++col) {
        if (IsBlankText(grid_.TextMatrix(r, col))) continue;
        Fail(r, col,
             "This row comes after the Return command (FE) of row " + std::to_string(head_) +
                 ", where the script ends, so it would not be saved");
        return;
      }
    }
  }

  const EventGrid& grid_;
  MessageBoxes& boxes_;
  QuietBoxes quiet_;
  ScriptArray& bytes_;
  const bool wholeScript_;
  AssemblyOutcome outcome_;
  // The next row to read, starting below the headings.
  std::int32_t row_ = EventGrid::kFixedRows;
  std::int32_t out_ = 0;
  // The block being assembled: its head row and the first row after it.
  std::int32_t head_ = 0;
  std::int32_t blockEnd_ = 0;
};

}  // namespace

std::string ProblemPlace(const AssemblyProblem& problem) {
  std::string place = "row " + std::to_string(problem.row);
  // A column of -1 means that the whole row is at fault, and then only the row is named, as in
  // "row 7"; otherwise the column heading follows it.
  if (problem.col >= 0 && problem.col < EventGrid::kColumnCount)
    place += std::string(", ") + kColumnNames[problem.col] + " column";
  return place;
}

AssemblyOutcome AssembleEventScript(const EventGrid& grid, MessageBoxes& boxes, ScriptArray& assembledBytes,
                                    std::int32_t& assembledLength) {
  // On failure the array may already hold the bytes of the commands before the problem; only the
  // first assembledLength bytes count, and that length is then 0.
  return ScriptAssembler(grid, boxes, assembledBytes).Run(assembledLength);
}

std::optional<AssemblyProblem> CheckScriptListsBack(const std::vector<AssembledCommand>& assembled,
                                                    std::span<const std::uint8_t> bytes, const ImageFile& image,
                                                    ImagePosition scriptPosition) {
  // Works on a copy of the image, so a script that fails the comparison leaves the real one as it
  // was.
  ImageFile written;
  written.OpenInMemory(std::vector<std::uint8_t>(image.Bytes().begin(), image.Bytes().end()));
  written.WriteBlock(scriptPosition, bytes);
  auto relisted = std::make_unique<EventGrid>();
  auto fields = std::make_unique<EventScriptFields>();
  LoadEventScript(std::to_string(std::int64_t{scriptPosition} + 1), written, *relisted, *fields);
  QuietBoxes quiet;
  auto relistedBytes = std::make_unique<ScriptArray>();
  std::int32_t relistedLength = 0;
  // The last argument lets a listing without a Return be read as far as it goes, so that the first
  // differing command can still be found.
  ScriptAssembler relistedAssembly(*relisted, quiet, *relistedBytes, false);
  const AssemblyOutcome listed = relistedAssembly.Run(relistedLength);

  // A command lists back alike when it has the same opcode, rows and bytes.
  const auto lengthOf = [](const std::vector<AssembledCommand>& commands, std::size_t i, std::int32_t total) {
    // A command's length is the distance to the next command's first byte, or to the total for the
    // last one: first bytes 0, 3 and 4 with a total of 5 give lengths 3, 1 and 1.
    return (i + 1 < commands.size() ? commands[i + 1].firstByte : total) - commands[i].firstByte;
  };
  const auto total = static_cast<std::int32_t>(bytes.size());
  std::size_t same = 0;
  while (same < assembled.size() && same < listed.commands.size()) {
    const AssembledCommand& a = assembled[same];
    const AssembledCommand& b = listed.commands[same];
    // The relisted total is the number of bytes written, because the length from Run stays 0 for
    // an incomplete script.
    if (a.opcode != b.opcode || a.rows != b.rows ||
        lengthOf(assembled, same, total) != lengthOf(listed.commands, same, relistedAssembly.BytesWritten()))
      break;
    ++same;
  }
  if (listed.complete && same == assembled.size() && same == listed.commands.size()) return std::nullopt;
  // Needs at least one assembled command, which a complete script has in its Return. If all of
  // them agree but the listing goes on or does not complete, the last command is named.
  const AssembledCommand& at = assembled[std::min(same, assembled.size() - 1)];
  return AssemblyProblem{at.row, -1,
                         "Once written, the script would not list back as the grid shows it from the command of "
                         "this row on: that command would take other bytes than its rows hold (a choice jump B6 "
                         "takes one offset per choice of the dialogue shown before it)"};
}

void RefuseSave(MessageBoxes& boxes, const std::string& why) {
  boxes.Inform(why + " Nothing was saved.", std::string(kErrorTitle));
}

ScriptSaveResult SaveEventScript(const EventGrid& grid, EventScriptFields& script,
                                 std::optional<ImagePosition> scriptPosition, ImageFile& image, MessageBoxes& boxes,
                                 ScriptArray& assembledBytes, std::int32_t& assembledLength) {
  if (!image.IsOpen()) {
    RefuseSave(boxes, "No image is open.");
    return ScriptSaveResult::NotWritable;
  }
  if (!scriptPosition) {
    RefuseSave(boxes, "No event script is loaded.");
    return ScriptSaveResult::NotWritable;
  }
  // Problems are reported first, then overflow, then a missing Return. An overflow also leaves the
  // script incomplete, so testing for the Return earlier would give the wrong message.
  const AssemblyOutcome outcome = AssembleEventScript(grid, boxes, assembledBytes, assembledLength);
  if (outcome.problem) {
    RefuseSave(boxes, outcome.problem->reason + " (" + ProblemPlace(*outcome.problem) + ").");
    return ScriptSaveResult::NotWritable;
  }
  // The new script may fill the room of the loaded one but not exceed it: with 40 bytes loaded, 40
  // pass and 41 are refused, since the bytes behind belong to something else in the image.
  if (outcome.overflow || assembledLength > script.scriptLength) {
    boxes.Inform(kTooLong, std::nullopt);
    return ScriptSaveResult::TooLong;
  }
  if (!outcome.complete) {
    RefuseSave(boxes, "The script has no Return command (FE) to end it.");
    return ScriptSaveResult::NotWritable;
  }
  // The loaded script lay inside the image; an image that has since become
  // shorter would be extended by the write.
  if (std::int64_t{*scriptPosition} + assembledLength > image.Size()) {
    boxes.Inform(kTooLong, std::nullopt);
    return ScriptSaveResult::TooLong;
  }
  const std::span<const std::uint8_t> bytes(assembledBytes.data(), static_cast<std::size_t>(assembledLength));
  if (const std::optional<AssemblyProblem> problem =
          CheckScriptListsBack(outcome.commands, bytes, image, *scriptPosition)) {
    RefuseSave(boxes, problem->reason + " (" + ProblemPlace(*problem) + ").");
    return ScriptSaveResult::NotWritable;
  }

  if (!image.WriteBlock(*scriptPosition, bytes)) {
    boxes.Inform("The event script could not be written to the image file.", std::string(kErrorTitle));
    return ScriptSaveResult::WriteFailed;
  }
  // The bytes are in the image object by now, but the save counts as done only once the flush
  // reports Done.
  switch (FlushCommandWrites(image, boxes)) {
    case CommandOutcome::Done:
      break;
    case CommandOutcome::Cancelled:
      return ScriptSaveResult::Cancelled;
    default:
      return ScriptSaveResult::WriteFailed;
  }
  // Only after a successful flush do the script fields take the new bytes. scriptLength keeps its
  // loaded value, so a shortened script may grow back to that size in a later save.
  std::copy(bytes.begin(), bytes.end(), script.scriptBytes.begin());
  return ScriptSaveResult::Written;
}

}  // namespace ombrivale
