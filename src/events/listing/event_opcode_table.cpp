/*
 * Turns an opcode byte into the texts the event grid shows for it and names the decoder that lists
 * it. The texts are written as opcode ranges, which the first lookup spreads into one array of 256
 * entries; later lookups just index that array. Parameter labels come from the same entries,
 * except for conditionals, whose labels are computed from their word count. Which decoder applies
 * depends on the opcode's family and on two ranges, not on the texts. Nothing here changes after
 * the array is built, so lookups may come in any order.
 */
#include "events/listing/event_opcode_table.h"

#include <array>

#include "events/listing/event_command_set.h"

namespace ombrivale {

namespace {

// One run of consecutive opcodes that share the same texts. Both ends are included, so a single
// opcode repeats its number: 0x37, 0x37 covers just 0x37, while 0x35, 0x36 covers two opcodes.
struct OpcodeTexts {
  int first;
  int last;
  // Copied whole to each opcode of the run. What a row leaves out keeps the defaults of
  // EventOpcodeEntry: labels not given are null and dialogue is None. The copies share the label
  // pointers, which is sound because they point to string literals.
  EventOpcodeEntry entry;
};

// Serves both as explanation and as parameter label. It differs from "Uncoded": an opcode showing
// this text has a row in the table below, while "Uncoded" is what an opcode without a row keeps.
constexpr const char* kUnknown = "Unknown";
// The two scroll labels are shared by six opcodes, 0x5D to 0x5F and 0x70 to 0x72, so a change of
// wording here shows in all of them.
constexpr const char* kScrollX = "X Scroll (0-7F = Left, 80-FF = Right)";
constexpr const char* kScrollY = "Y Scroll (0-7F = Left, 80-FF = Right)";
// This and the next four texts label the parameters of 0x73 and 0x74, in that order. Together they
// fill all five label slots of an entry, so those commands have no room for a sixth label.
constexpr const char* kMapX = "New Map Data X Position";
constexpr const char* kMapY = "New Map Data Y Position";
constexpr const char* kMapWidth = "New Map Data Width";
constexpr const char* kMapHeight = "New Map Data Height";
constexpr const char* kNewData = "New Data";
// Fourth label of the two "Load Map" opcodes, 0x6A and 0x6B.
constexpr const char* kVehicle = "Vehicle (0 = none, 01 = airship, 02 = Ravalo)";
// Colour and intensity are the two labels of 0x55, 0x56 and 0x57, in that order.
constexpr const char* kColour = "Color (0 to F)";
constexpr const char* kIntensity = "Intensity (0 to F)";
// Explanation of 0xC1 to 0xCF. Their rows give no labels, because ParameterLabel computes the
// labels of a conditional.
constexpr const char* kConditional = "Conditional (Branch to Location if Parameter is Met";

// Every opcode the listing knows, by range; the others are "Uncoded".
const OpcodeTexts kOpcodeTexts[] = {
    {0x00, 0x34, {"Action Queue", {"Number of Bytes in Queue (includes end command)"}}},
    {0x35, 0x36, {kUnknown, {kUnknown}}},
    {0x37, 0x37, {"Assign Sprite to Object", {"Object", "Sprite"}}},
    {0x38, 0x38, {"Hold Screen", {}}},
    {0x39, 0x39, {"Free Screen", {}}},
    {0x3A, 0x3A, {kUnknown, {}}},
    {0x3B, 0x3B, {"Postition Character in 'ready to go' stance", {}}},
    {0x3C, 0x3C, {"Assign Characters to Party", {"Character 1", "Character 2", "Character 3", "Character 4"}}},
    {0x3D, 0x3D, {"Create Object", {"Object Number"}}},
    {0x3E, 0x3E, {"Delete Object", {"Object Number"}}},
    {0x3F, 0x3F, {"Assign Character to Party", {"Character", "Party (if 0 then remove character from party)"}}},
    {0x40, 0x40, {"Assign Properties to Character", {"Character", "Properties"}}},
    {0x41, 0x41, {"Show Object", {"Object Number"}}},
    {0x42, 0x42, {"Hide Object", {"Object Number"}}},
    {0x43, 0x43, {"Assign Palette to Object", {"Object", "Palette"}}},
    {0x44, 0x44, {"Place Character on Vehicle", {"Character", "Vehicle"}}},
    {0x45, 0x45, {"Refresh Objects", {}}},
    {0x46, 0x46, {"Choose Party", {"Party Number"}}},
    {0x47, 0x47, {kUnknown, {}}},
    {0x48, 0x48, {"Display Dialogue, Wait", {}, DialogueRow::FixedHeight}},
    {0x49, 0x49, {"If dialogue window is up, wait for keypress then dismiss", {}}},
    {0x4A, 0x4A, {kUnknown, {}}},
    {0x4B, 0x4B, {"Display Dialogue, Wait", {}, DialogueRow::HeightByLines}},
    {0x4C, 0x4C, {kUnknown, {kUnknown, kUnknown}}},
    {0x4D, 0x4D, {"Enter Battle", {"Monster Set", "Background (0-2F)"}}},
    {0x4E, 0x4E, {kUnknown, {}}},
    {0x4F, 0x4F, {"Exit Current Location", {}}},
    {0x50, 0x50, {"Tint Screen (Cumulative)", {"?Intensity"}}},
    {0x51, 0x51, {"Modify Background Color Range", {"?From", "?To"}}},
    {0x52, 0x52, {"Tint Character (Cumulative)", {"?Intensity"}}},
    {0x53, 0x53, {"Modify Object Color Range", {"?From", "?To"}}},
    {0x54, 0x54, {kUnknown, {}}},
    {0x55, 0x55, {"Flash Screen With Color", {kColour, kIntensity}}},
    {0x56, 0x56, {"Increase Color Component", {kColour, kIntensity}}},
    {0x57, 0x57, {"Decrease Color Component", {kColour, kIntensity}}},
    {0x58, 0x58, {"Shake Screen", {"??"}}},
    {0x59, 0x59, {"Unfade Screen", {"Speed"}}},
    {0x5A, 0x5A, {"Fade Screen", {"Speed"}}},
    {0x5B, 0x5C, {kUnknown, {}}},
    {0x5D, 0x5D, {"Scroll Layer 1", {kScrollX, kScrollY}}},
    {0x5E, 0x5E, {"Scroll Layer 2", {kScrollX, kScrollY}}},
    {0x5F, 0x5F, {"Scroll Layer 3", {kScrollX, kScrollY}}},
    {0x60, 0x60, {"Change Background Palette", {"Layer Number", "Palette Number"}}},
    {0x61, 0x61, {"Desaturate Color from Color Range", {"?Color", "?From", "?To"}}},
    {0x62, 0x62, {"Mosiac Screen", {"Speed (Lower = Slower"}}},
    {0x63, 0x63, {kUnknown, {kUnknown}}},
    {0x64, 0x65, {kUnknown, {kUnknown, kUnknown}}},
    {0x6A, 0x6B, {"Load Map", {"Map Number", "Destination X", "Destination Y", kVehicle}}},
    {0x6C, 0x6C, {kUnknown, {kUnknown, kUnknown, kUnknown}}},
    {0x70, 0x70, {"Scroll Layer 1", {kScrollX, kScrollY}}},
    {0x71, 0x71, {"Scroll Layer 2", {kScrollX, kScrollY}}},
    {0x72, 0x72, {"Scroll Layer 3", {kScrollX, kScrollY}}},
    {0x73, 0x73, {"Change Layer 1 Map Data (With Refresh)", {kMapX, kMapY, kMapWidth, kMapHeight, kNewData}}},
    {0x74, 0x74, {"Change Layer 1 Map Data (Without Refresh)", {kMapX, kMapY, kMapWidth, kMapHeight, kNewData}}},
    {0x75, 0x75, {"Refresh Map After Change", {}}},
    {0x77, 0x78, {kUnknown, {kUnknown}}},
    {0x79, 0x79, {kUnknown, {kUnknown, kUnknown, kUnknown}}},
    {0x7A, 0x7A, {kUnknown, {kUnknown, kUnknown, kUnknown, kUnknown}}},
    {0x7B, 0x7B, {kUnknown, {}}},
    {0x7C, 0x7D, {kUnknown, {kUnknown}}},
    {0x7E, 0x7E, {"Move Character to New Location on Current Map", {"Destination X", "Desination Y"}}},
    {0x7F, 0x7F, {"Change Character's Name", {"Character Index", "New Name Index"}}},
    {0x80, 0x80, {"Place Item in Inventory", {"Item"}}},
    {0x81, 0x81, {"Remove Item from Inventory", {"Item"}}},
    {0x82, 0x82, {kUnknown, {}}},
    {0x84, 0x84, {"Give GP to Party", {"Amount"}}},
    {0x85, 0x85, {"Remove GP from Party", {"Amount"}}},
    {0x86, 0x86, {"Give Aetherling to Party", {"Aetherling (36 to 50)"}}},
    {0x87, 0x87, {"Remove Aetherling from Party", {"Aetherling (36 to 50)"}}},
    {0x88, 0x88, {"Remove Status from Character", {"Character", "Status #1", "Status #2"}}},
    {0x89, 0x89, {"Inflict Status on Character", {"Character", "Status #1", "Status #2"}}},
    {0x8A, 0x8A, {"Toggle Status on Character", {"Character", "Status #1", "Status #2"}}},
    {0x8B, 0x8C, {kUnknown, {kUnknown, kUnknown}}},
    {0x8D, 0x8D, {"Remove Equipment From Character, Place in Inventory", {"Character"}}},
    {0x8E, 0x90, {kUnknown, {}}},
    {0x91, 0x91, {"Pause for 15 Units", {}}},
    {0x92, 0x92, {"Pause for 30 Units", {}}},
    {0x93, 0x93, {"Pause for 45 Units", {}}},
    {0x94, 0x94, {"Pause for 60 Units", {}}},
    {0x95, 0x95, {"Pause for 120 Units", {}}},
    {0x96, 0x96, {"Refresh Screen after Menu or Battle", {}}},
    {0x97, 0x97, {"Fade Screen to Black", {}}},
    {0x98, 0x98, {"Invoke Name Change Screen", {"Character"}}},
    {0x99, 0x99, {"Invoke Party Selection Screen", {"Number of Parties", "??", "??"}}},
    {0x9A, 0x9A, {"Invoke Coliseum Item Selection Screen", {}}},
    {0x9B, 0x9B, {"Invoke Shop", {"Shop Number"}}},
    {0x9C, 0x9C, {kUnknown, {kUnknown}}},
    {0x9D, 0x9D, {"Invoke Party Order Screen from Final Battle", {}}},
    {0xA0, 0xA0, {kUnknown, {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown}}},
    {0xA1, 0xA1, {kUnknown, {kUnknown}}},
    {0xA2, 0xA2, {kUnknown, {}}},
    {0xA6, 0xA6, {kUnknown, {}}},
    {0xA7, 0xA7, {kUnknown, {kUnknown}}},
    {0xA8, 0xA8, {"Show Floating Island Rising", {}}},
    {0xA9, 0xA9, {"Show Title Screen", {}}},
    {0xAA, 0xAA, {"Show Arcanix Armor Walking Towards Tolmere", {}}},
    {0xAB, 0xAB, {"Show Game Loading Screen", {}}},
    {0xAC, 0xAC, {kUnknown, {}}},
    {0xAD, 0xAD, {"Show World Getting Torn Apart", {}}},
    {0xAE, 0xAE, {"Show Escape From Carnex", {}}},
    {0xAF, 0xAF, {"Invoke Random Coliseum Battle", {}}},
    {0xB0, 0xB0, {"Repeat Following Commands (Until B1 is Encountered)", {"Number of Execution"}}},
    {0xB1, 0xB1, {"End Block of Repeating Commands", {}}},
    {0xB2, 0xB2, {"Jump to Subroutine", {"Offset"}}},
    {0xB3, 0xB3, {kUnknown, {kUnknown, kUnknown}}},
    {0xB4, 0xB4, {"Pause for xx Units", {"xx"}}},
    {0xB5, 0xB5, {"Pause for 15 times X units", {"X"}}},
    {0xB6, 0xB6, {"Jump to Subroutine Based on Prior Dialogue Selection", {"Offset"}}},
    {0xB7, 0xB7, {"Jump to Subroutine if bit $1DC9 + $xx is clear", {"xx", "Offset"}}},
    {0xB8, 0xB8, {"Set bit $1DC9 + $xx", {"xx"}}},
    {0xB9, 0xB9, {"Clear bit $1DC9 + $xx", {"xx"}}},
    {0xBA, 0xBA, {kUnknown, {kUnknown}}},
    {0xBB, 0xBB, {kUnknown, {}}},
    {0xBC, 0xBC, {"Return if bit $1E80 + $xx is clear", {"xx", "??"}}},
    {0xBD, 0xBD, {"Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch to aaaaaa + $CA0000/$0A0200", {"Offset"}}},
    {0xBE,
     0xBE,
     {"Jump to indexed subroutine based on the state of bit $1EB4(x)", {"Number of Parameters", "Location"}}},
    {0xBF, 0xBF, {"Show Ending Airship Scene", {}}},
    {0xC0, 0xC0, {"Conditional (Branch to Location if Parameter is Met)", {}}},
    {0xC1, 0xCF, {kConditional, {}}},
    {0xD0, 0xD0, {"Set event bit $1E80 + xx ($1E80 + $0xx)", {"xx"}}},
    {0xD1, 0xD1, {"Clear event bit $1E80 + xx ($1E80 + $0xx)", {"xx"}}},
    {0xD2, 0xD2, {"Set event bit $1EA0 + xx ($1E80 + $1xx)", {"xx"}}},
    {0xD3, 0xD3, {"Clear event bit $1EA0 + xx ($1E80 + $1xx)", {"xx"}}},
    {0xD4, 0xD4, {"Set event bit $1EC0 + xx ($1E80 + $2xx)", {"xx"}}},
    {0xD5, 0xD5, {"Clear event bit $1EC0 + xx ($1E80 + $2xx)", {"xx"}}},
    {0xD6, 0xD6, {"Set event bit $1EE0 + xx ($1E80 + $3xx)", {"xx"}}},
    {0xD7, 0xD7, {"Clear event bit $1EE0 + xx ($1E80 + $3xx)", {"xx"}}},
    {0xD8, 0xD8, {"Set event bit $1F00 + xx ($1E80 + $4xx)", {"xx"}}},
    {0xD9, 0xD9, {"Clear event bit $1F00 + xx ($1E80 + $4xx)", {"xx"}}},
    {0xDA, 0xDA, {"Set event bit $1F20 + xx ($1E80 + $5xx)", {"xx"}}},
    {0xDB, 0xDB, {"Clear event bit $1F20 + xx ($1E80 + $5xx)", {"xx"}}},
    {0xDC, 0xDC, {"Set event bit $1F40 + xx ($1E80 + $6xx)", {"xx"}}},
    {0xDD, 0xDD, {"Clear event bit $1F40 + xx ($1E80 + $6xx)", {"xx"}}},
    {0xDE, 0xE2, {kUnknown, {}}},
    {0xE3, 0xE3, {"Load bits $1EB4(0-7) and $1EB5(0-7) with the available characters", {}}},
    {0xE4, 0xE4, {kUnknown, {}}},
    {0xE7, 0xE7, {kUnknown, {}}},
    {0xE8, 0xE8, {"Set word $1FC2 + $xx to yyyy", {"xx", "yyyy"}}},
    {0xE9, 0xEB, {kUnknown, {kUnknown, kUnknown}}},
    {0xEF, 0xEF, {"Play Song", {"Song Number", "Volume"}}},
    {0xF0, 0xF0, {"Play Song", {"Song Number"}}},
    {0xF1, 0xF1, {"Fade in Song", {"Song Number", "Fade in Speed (Higher = Slower)"}}},
    {0xF2, 0xF2, {"Fade Out Current Song", {"Fade out Speed (Higher = Slower)"}}},
    {0xF3, 0xF3, {kUnknown, {kUnknown}}},
    {0xF4, 0xF4, {"Play Sound Effect", {"Effect Number"}}},
    {0xF5, 0xF6, {kUnknown, {kUnknown, kUnknown, kUnknown}}},
    {0xF7, 0xF8, {kUnknown, {}}},
    {0xF9, 0xF9, {kUnknown, {kUnknown}}},
    {0xFA, 0xFA, {kUnknown, {}}},
    {0xFE, 0xFE, {"Return", {}}},
};

// Expands the ranges into an array indexed directly by opcode, so a lookup needs no search and an
// opcode without a row still has a valid entry.
const std::array<EventOpcodeEntry, 256>& EntriesByOpcode() {
  // A local static is initialised once, at the first call, and C++ makes other threads wait until
  // that is done. Being const, the array can then be read freely, and references into it stay
  // valid between calls.
  static const std::array<EventOpcodeEntry, 256> table = [] {
    // The empty braces apply the member defaults to all 256 entries: explanation "Uncoded", null
    // labels, no dialogue. Opcodes that the loop below doesn't reach, such as 0x66 or 0xFF, keep
    // them.
    std::array<EventOpcodeEntry, 256> t{};
    // Rows are applied in table order, so if two ranges ever overlapped, the later row would win.
    // The row 0x00 to 0x34 writes 53 equal entries.
    for (const OpcodeTexts& texts : kOpcodeTexts)
      for (int op = texts.first; op <= texts.last; ++op) t[static_cast<std::size_t>(op)] = texts.entry;
    return t;
  }();
  return table;
}

// A span of opcodes, both ends included, and the decoder that lists those of them that have a
// family.
struct DecoderRange {
  int first;
  int last;
  ListingDecoder decoder;
};

// The opcode ranges of the first two decoders; each lists only the opcodes
// of its range that have a family.
constexpr DecoderRange kDecoderRanges[] = {
    {0x00, 0x6C, ListingDecoder::Commands00To6C},
    {0x70, 0xBF, ListingDecoder::Commands70ToBF},
};

}  // namespace

// The index is a byte and the array has 256 entries, so no value can fall outside it. The
// reference points into the static array; callers needn't copy the entry.
const EventOpcodeEntry& EventOpcodeTable(std::uint8_t opcode) { return EntriesByOpcode()[opcode]; }

// Tests the family first, then the two ranges; whatever matches neither goes to the third decoder.
// This follows the order in which ListEventCommand tries the decoders, so a change to a range has
// to be matched there.
ListingDecoder ListingDecoderOf(std::uint8_t opcode) {
  // An opcode of no family skips the range search, even if its number lies inside one of the
  // ranges.
  if (FamilyOfOpcode(opcode) != CommandFamily::None)
    for (const DecoderRange& range : kDecoderRanges)
      if (opcode >= range.first && opcode <= range.last) return range.decoder;
  // Reached by opcodes of no family, by those from 0xC0 up, and by 0x6D to 0x6F, which lie in the
  // gap between the two ranges.
  return ListingDecoder::CommandsC0ToFE;
}

// Conditionals are answered from their word count alone; other opcodes read their table entry. The
// result is a new string, independent of the table.
std::string ParameterLabel(std::uint8_t opcode, int index) {
  if (FamilyOfOpcode(opcode) == CommandFamily::Conditional) {
    // The index counts from 0 but the text from 1. With a word count of 2, indexes 0 and 1 give
    // "Parameter 1" and "Parameter 2", and index 2 gives "Location".
    if (index < ConditionalWordCount(opcode)) return "Parameter " + std::to_string(index + 1);
    return "Location";
  }
  // Five is the size of the labels array in EventOpcodeEntry; the two must change together. An
  // index outside it gives the empty text instead of reading past the array.
  if (index < 0 || index >= 5) return {};
  const char* label = EventOpcodeTable(opcode).labels[index];
  // The null test is needed because a std::string must not be built from a null pointer. For 0x37,
  // index 1 gives "Sprite", while index 2 finds a null slot and gives the empty text. The dialogue
  // commands 0x48 and 0x4B have only null slots, so they end here too.
  return label ? std::string(label) : std::string();
}

}  // namespace ombrivale
