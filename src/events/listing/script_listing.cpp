#include "events/listing/script_listing.h"

#include "core/hex_text.h"
#include "core/patch_flags.h"

namespace ombrivale {

namespace {

constexpr int kCommandColumnWidth = 1200;
constexpr int kExplanationColumnWidth = 5000;
constexpr int kHeadingRowHeight = 500;
constexpr const char* kHeadings[EventGrid::kColumnCount] = {"Primary\r\nCommands", "Secondary\r\nCommands",
                                                            "Tertiary\r\nCommands", "Approximate English Explanations"};

// The head row's text of a listed Return command.
constexpr const char* kReturnHeadText = "FE";

bool IsReturnRow(const EventGrid& grid, std::int32_t row) {
  return grid.TextMatrix(row, PrimaryColumn) == kReturnHeadText;
}

// Takes the last listed command off the grid (its parameter rows, then its
// head row) and lists it again, with the commands after it, from the bytes
// read on to the next 0xFE. Listing resumes at the command's own opcode.
void ListLastCommandAgain(ScriptListing& listing, const ImageFile& image, ImagePosition start,
                          EventScriptFields& fields, ScriptReadEnd& readEnd) {
  EventGrid& grid = listing.grid;
  const std::int32_t resume = listing.commandStart;
  while (listing.gridRow > EventGrid::kFixedRows && grid.TextMatrix(listing.gridRow, PrimaryColumn) == " ") {
    grid.RemoveItem(listing.gridRow);
    listing.gridRow -= 1;
  }
  grid.RemoveItem(listing.gridRow);
  listing.gridRow -= 1;

  // Read on to the next 0xFE, and on again while the command would still
  // take the last 0xFE read as one of its own bytes: listed then, it would
  // only have to be taken off and listed once more.
  std::int32_t count = fields.scriptLength;
  do {
    readEnd = ReadScriptBytes(image, start, fields.scriptBytes, count);
  } while (readEnd == ScriptReadEnd::ReturnByte &&
           std::int64_t{resume} + CommandLength(fields.scriptBytes, resume, listing.choiceCount) >= count);
  fields.scriptLength = count;
  listing.script = fields.scriptBytes;
  ListScriptPass(listing, resume, fields.scriptLength);
}

}  // namespace

void PrepareEventGrid(EventGrid& grid) {
  for (int col = PrimaryColumn; col <= TertiaryColumn; ++col) grid.SetColWidth(col, kCommandColumnWidth);
  grid.SetColWidth(ExplanationColumn, kExplanationColumnWidth);
  grid.SetRowHeight(0, kHeadingRowHeight);
  for (int col = 0; col < EventGrid::kColumnCount; ++col) grid.SetTextMatrix(0, col, kHeadings[col]);
}

std::optional<ImagePosition> ScriptPositionOfField(const std::string& scriptPositionText) {
  std::int32_t oneBased = 0;
  if (!ParseDecimal(scriptPositionText, oneBased) || oneBased < 1) return std::nullopt;
  return oneBased - 1;
}

ScriptReadEnd ReadScriptBytes(const ImageFile& image, ImagePosition start, ScriptArray& bytes, std::int32_t& count) {
  for (;;) {
    if (count >= kScriptArraySize) return ScriptReadEnd::ArrayFull;
    const std::int64_t position = std::int64_t{start} + count;
    if (position < 0 || position >= image.Size()) return ScriptReadEnd::ImageEnd;
    const std::uint8_t value = image.ReadByte(static_cast<ImagePosition>(position));
    bytes[static_cast<std::size_t>(count)] = value;
    count += 1;
    if (value == kReturnOpcode) return ScriptReadEnd::ReturnByte;
  }
}

void ListEventCommand(ScriptListing& listing) {
  listing.commandStart = listing.pos;
  listing.gridRow += 1;
  listing.notHandled = false;
  DecodeEventCommand00To6C(listing);
  if (!listing.notHandled) return;
  listing.notHandled = false;
  DecodeEventCommand70ToBF(listing);
  if (listing.notHandled) DecodeEventCommandC0ToFE(listing);
}

void ListScriptPass(ScriptListing& listing, std::int32_t from, std::int32_t length) {
  const std::int32_t last = length - 1;
  for (std::int32_t pos = from; pos <= last; ++pos) {
    listing.pos = pos;
    ListEventCommand(listing);
    pos = listing.pos;
  }
}

void PadGridCellsAfterLoad(EventGrid& grid, std::int32_t lastRow) {
  for (int col = PrimaryColumn; col <= TertiaryColumn; ++col)
    for (std::int32_t row = 1; row <= lastRow; ++row) grid.SetTextMatrix(row, col, " " + grid.TextMatrix(row, col));
}

EventScriptLoad LoadEventScript(const std::string& scriptPositionText, const ImageFile& image, EventGrid& grid,
                                EventScriptFields& fields, const NotesTextWriter& notesText) {
  EventScriptLoad load;
  PatchFlags flags;
  ReadPatchFlags(image, flags);
  load.dialoguePatched = flags.dialoguePatched;

  grid.ResetToDesign();
  PrepareEventGrid(grid);

  load.scriptPosition = ScriptPositionOfField(scriptPositionText);
  if (!load.scriptPosition) return load;
  const ImagePosition start = *load.scriptPosition;

  std::int32_t count = 0;
  load.readEnd = ReadScriptBytes(image, start, fields.scriptBytes, count);
  fields.scriptLength = count;
  fields.scriptWork = fields.scriptBytes;

  ScriptListing listing(grid, image);
  listing.notesText = notesText;
  listing.dialoguePatched = load.dialoguePatched;
  listing.script = fields.scriptWork;
  ListScriptPass(listing, 0, fields.scriptLength);
  fields.scriptWork.fill(0);

  // A 0xFE that a command took as a parameter ended the reading too early:
  // read on to the next one and list the command that took it again.
  while (load.readEnd == ScriptReadEnd::ReturnByte && listing.gridRow >= EventGrid::kFixedRows &&
         !IsReturnRow(grid, listing.gridRow)) {
    ListLastCommandAgain(listing, image, start, fields, load.readEnd);
  }

  PadGridCellsAfterLoad(grid, listing.gridRow);
  load.lastRow = listing.gridRow;
  load.offsetText = HexText(start);
  return load;
}

}  // namespace ombrivale
