/*
 * Supplies the texts shown beside a newly inserted command: one for its head and prompts for its
 * parameter rows. Constant tables, grouped by parameter layout, are turned once into an array of
 * pointers indexed by opcode. CommandTemplateOf answers queues and conditionals by family and
 * looks the rest up in that array, and DescribeInsertedCommand copies the result into the grid. It
 * sets cell texts and adds no rows, so the block has to be inserted before.
 */
#include "events/editor/command_templates.h"

#include <array>

#include "events/listing/event_command_set.h"

namespace ombrivale {

namespace {

// One entry serves the opcodes listed in it with the same head and prompts. The strings are held
// as pointers, so they must be literals or other text that lives as long as the program.
struct TemplateTexts {
  // Keep an opcode in one entry: the lookup array is filled in order, and a later entry would
  // replace an earlier one.
  std::vector<std::uint8_t> opcodes;
  const char* head;
  // Prompt k is written k + 1 rows below the head, so the order here is the order of the parameter
  // rows.
  std::vector<const char*> prompts;
};

constexpr const char* kUnknown = "Unknown";
// Prompt for the value that the head text calls xx, as in "Pause for xx Units"; changing one of
// them means changing the other.
constexpr const char* kXx = "xx";
constexpr const char* kScrollX = "X Scroll (0-7F = Left, 80-FF = Right)";
constexpr const char* kScrollY = "Y Scroll (0-7F = Left, 80-FF = Right)";
// The order matches the rows that normalising reads: width is the third prompt (index 2) and
// height the fourth (index 3), with the data cell last. Moving a prompt would put it beside
// another parameter's cell.
constexpr const char* kMapPrompts[] = {"New Map Data X Position", "New Map Data Y Position", "New Map Data Width",
                                       "New Map Data Height", "New Data"};
constexpr const char* kColour = "Color (0 to F)";
constexpr const char* kIntensity = "Intensity (0 to F)";

// Queues have no table entry: CommandTemplateOf picks these texts by family, so one pair serves
// every queue opcode.
constexpr const char* kQueueHead = "Action Queue";
// The number asked for includes the end action, as WalkQueueBlock counts it: two actions and the
// end action are typed as 3.
constexpr const char* kQueueCountPrompt = "Number of Actions in Queue";
constexpr const char* kConditionalHead = "Conditional (Branch to Location if Parameter is Met)";
constexpr const char* kConditionalOffset = "Offset";

// Commands without parameters.
const std::vector<TemplateTexts> kOneByteTexts = {
    {{0x38}, "Hold Screen", {}},
    {{0x39}, "Free Screen", {}},
    {{0x3A, 0x47, 0x49, 0x4A, 0x4E, 0x54, 0x5B, 0x5C, 0x7B, 0x82, 0x8E, 0x8F, 0x90, 0xA2,
      0xA6, 0xAC, 0xBB, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE4, 0xE7, 0xF7, 0xF8, 0xFA},
     kUnknown,
     {}},
    {{0x3B}, "Postition Character in 'ready to go' stance", {}},
    {{0x45}, "Refresh objects", {}},
    {{0x4F}, "Exit Current Location", {}},
    {{0x75}, "Refresh Map After Change", {}},
    {{0x91}, "Pause for 15 units", {}},
    {{0x92}, "Pause for 30 units", {}},
    {{0x93}, "Pause for 45 units", {}},
    {{0x94}, "Pause for 60 units", {}},
    {{0x95}, "Pause for 120 units", {}},
    {{0x96}, "Refresh Screen after Menu or Battle", {}},
    {{0x97}, "Fade Screen to Black", {}},
    {{0x9A}, "Invoke Coliseum Item Selection Screen", {}},
    {{0x9D}, "Invoke Party Order Screen from Final Battle", {}},
    {{0xA8}, "Show Floating Island Rising", {}},
    {{0xA9}, "Show Title Screen", {}},
    {{0xAA}, "Show Arcanix Armor Walking Towards Tolmere", {}},
    {{0xAB}, "Show Game Loading Screen", {}},
    {{0xAD}, "Show World Getting Torn Apart", {}},
    {{0xAE}, "Show Escape From Carnex", {}},
    {{0xAF}, "Invoke Random Coliseum Battle", {}},
    {{0xB1}, "End Block of Repeating Commands", {}},
    {{0xBF}, "Show Ending Airship Scene", {}},
    {{0xE3}, "Load bits $1EB4(0-7) and $1EB5(0-7) with the available characters", {}},
    {{0xFE}, "Return", {}},
};

// Commands of one byte parameter.
const std::vector<TemplateTexts> kTwoByteTexts = {
    {{0x35, 0x36, 0x63, 0x77, 0x78, 0x7C, 0x7D, 0x9C, 0xA1, 0xA7, 0xBA, 0xF3, 0xF9}, kUnknown, {kUnknown}},
    {{0x3D}, "Create Object", {"Object Number"}},
    {{0x3E}, "Delete Object", {"Object Number"}},
    {{0x41}, "Show Object", {"Object Number"}},
    {{0x42}, "Hide Object", {"Object Number"}},
    {{0x46}, "Choose Party", {"Party Number"}},
    {{0x50}, "Tint Screen (Cumulative)", {"?Intensity"}},
    {{0x52}, "Tint Character (Cumulative)", {"?Intensity"}},
    {{0x58}, "Shake Screen", {"??"}},
    {{0x59}, "Unfade Screen", {"Speed"}},
    {{0x5A}, "Fade Screen", {"Speed"}},
    {{0x62}, "Mosiac Screen", {"Speed (Lower = Slower)"}},
    {{0x80}, "Place Item in Inventory", {"Item"}},
    {{0x81}, "Remove Item from Inventory", {"Item"}},
    {{0x86}, "Give Aetherling to Party", {"Aetherling (36 - 50)"}},
    {{0x87}, "Remove Aetherling from Party", {"Aetherling (36 - 50)"}},
    {{0x8D}, "Remove Equipment from Character", {"Character"}},
    {{0x98}, "Invoke Name Change Screen", {"Character"}},
    {{0x9B}, "Invoke Shop", {"Shop Number"}},
    {{0xB0}, "Repeat Following Commands (Until B1 is Encountered)", {"Number of Executions"}},
    {{0xB4}, "Pause for xx Units", {kXx}},
    {{0xB5}, "Pause for 15 times xx Units", {kXx}},
    {{0xB9}, "Clear bit $1DC9 + $xx", {kXx}},
    {{0xD0}, "Set event bit $1E80 + xx ($1E80 + $0xx)", {kXx}},
    {{0xD1}, "Clear event bit $1E80 + xx ($1E80 + $0xx)", {kXx}},
    {{0xD2}, "Set event bit $1EA0 + xx ($1E80 + $1xx)", {kXx}},
    {{0xD3}, "Clear event bit $1EA0 + xx ($1E80 + $1xx)", {kXx}},
    {{0xD4}, "Set event bit $1EC0 + xx ($1E80 + $2xx)", {kXx}},
    {{0xD5}, "Clear event bit $1EC0 + xx ($1E80 + $2xx)", {kXx}},
    {{0xD6}, "Set event bit $1EE0 + xx ($1E80 + $3xx)", {kXx}},
    {{0xD7}, "Clear event bit $1EE0 + xx ($1E80 + $3xx)", {kXx}},
    {{0xD8}, "Set event bit $1F00 + xx ($1E80 + $4xx)", {kXx}},
    {{0xD9}, "Clear event bit $1F00 + xx ($1E80 + $4xx)", {kXx}},
    {{0xDA}, "Set event bit $1F20 + xx ($1E80 + $5xx)", {kXx}},
    {{0xDB}, "Clear event bit $1F20 + xx ($1E80 + $5xx)", {kXx}},
    {{0xDC}, "Set event bit $1F40 + xx ($1E80 + $6xx)", {kXx}},
    {{0xDD}, "Clear event bit $1F40 + xx ($1E80 + $6xx)", {kXx}},
    {{0xF0}, "Play Song", {"Song Number"}},
    {{0xF2}, "Fade Out Current Song", {"Speed (Higher = Slower)"}},
    {{0xF4}, "Play Sound Effect", {"Sound Effect Number"}},
};

// Commands of two parameter rows.
const std::vector<TemplateTexts> kThreeByteTexts = {
    {{0x37}, "Assign Sprite to Object", {"Object", "Sprite"}},
    {{0x3F}, "Assign Character to Party", {"Character", "Party (If 0 then Remove Character from Party)"}},
    {{0x40}, "Assign Properties to Character", {"Character", "Properties"}},
    {{0x43}, "Assign Palette to Object", {"Object", "Palette"}},
    {{0x44}, "Place Character on Vehicle", {"Character", "Vehicle"}},
    {{0x4C, 0x64, 0x65, 0x8B, 0x8C}, kUnknown, {kUnknown, kUnknown}},
    {{0x4D}, "Enter Battle", {"Monster Set", "Background (0 to 2F)"}},
    {{0x51, 0x53}, "Modify Background Color Range", {"?From", "?To"}},
    {{0x5D, 0x71}, "Scroll Layer 1", {kScrollX, kScrollY}},
    {{0x5E, 0x72}, "Scroll Layer 2", {kScrollX, kScrollY}},
    {{0x5F, 0x70}, "Scroll Layer 3", {kScrollX, kScrollY}},
    {{0x60}, "Change Background Palette", {"Layer Number", "Palette NUmber"}},
    {{0x7E}, "Move Character to New Location on Current Map", {"Destination X", "Destination Y"}},
    {{0x7F}, "Change Character's Name", {"Character", "New Name Index"}},
    {{0xBC}, "Return if bit $1E80 + $xx is clear", {kXx, "??"}},
    {{0xE8}, "Set word $1FC2 + $xx to yyyy", {kXx, "yyyy"}},
    {{0xEF}, "Play Song", {"Song Number", "Volume"}},
    {{0xF1}, "Fade in Song", {"Song Number", "Speed (Higher = Slower)"}},
};

// Commands of three parameter rows.
const std::vector<TemplateTexts> kFourByteTexts = {
    {{0x61}, "Desaturate Color from Color Range", {"?Color", "?From", "?To"}},
    {{0x6C, 0x79, 0xF5, 0xF6}, kUnknown, {kUnknown, kUnknown, kUnknown}},
    {{0x88}, "Remove Status Ailments from Character", {"Character", "Status #1", "Status #2"}},
    {{0x89}, "Inflict Status Ailments from Character", {"Character", "Status #1", "Status #2"}},
    {{0x8A}, "Toggle Status Ailments from Character", {"Character", "Status #1", "Status #2"}},
    {{0x99}, "Invoke Party Selection Screen", {"Number of Parties", "??", "??"}},
};

// Commands of four parameter rows.
const std::vector<TemplateTexts> kFiveByteTexts = {
    {{0x3C}, "Assign Characters to Party", {"Character 1", "Character 2", "Character 3", "Character 4"}},
    {{0x6A, 0x6B},
     "Load Map",
     {"Map Number", "Destination X", "Destination Y", "Vehicle (0 = none, 01 = airship, 02 = Ravalo)"}},
    {{0x7A}, kUnknown, {kUnknown, kUnknown, kUnknown, kUnknown}},
};

// Commands of five parameter rows.
const std::vector<TemplateTexts> kMapDataTexts = {
    {{0x73},
     "Change Layer 1 Map Data (With Refresh)",
     {kMapPrompts[0], kMapPrompts[1], kMapPrompts[2], kMapPrompts[3], kMapPrompts[4]}},
    {{0x74},
     "Change Layer 1 Map Data (Without Refresh)",
     {kMapPrompts[0], kMapPrompts[1], kMapPrompts[2], kMapPrompts[3], kMapPrompts[4]}},
    {{0xA0}, kUnknown, {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown}},
};

// Commands of one word or one script address.
const std::vector<TemplateTexts> kWordOrOffsetTexts = {
    {{0x48}, "Display Dialogue, Don't Wait", {}},
    {{0x4B}, "Display Dialogue, Wait", {}},
    {{0x84}, "Give GP to Party", {"Amount"}},
    {{0x85}, "Remove GP from Party", {"Amount"}},
    {{0xB2}, "Jump to Subroutine", {"Offset"}},
    {{0xB6}, "Jump to Subroutine based on Prior Dialogue Selection", {"Offset"}},
    {{0xBD}, "Increment $1F6D, if ($C0FD00 + ($1F6D)) >= $80, branch to aaaaaa + $CA0000/$0A0200", {"Offset"}},
};

// Colour commands and the jumps with a byte before their addresses.
const std::vector<TemplateTexts> kColorOrIndexedJumpTexts = {
    {{0x55}, "Flash Screen With Color", {kColour, kIntensity}},
    {{0x56}, "Increase Color Component", {kColour, kIntensity}},
    {{0x57}, "Decrease Color Component", {kColour, kIntensity}},
    {{0xB3}, kUnknown, {kUnknown, kUnknown}},
    {{0xB7}, "Jump to Subroutine if bit $1DC9 + $xx is clear", {kXx, "Offset"}},
    {{0xBE}, "Jump to indexed subroutine based on the state of bit $1EB4(x)", {"Number of Parameters", "Offset"}},
};

// The static array is filled on the first call and kept; the language makes that happen once even
// with several threads. The first call must come after this file's vectors are constructed, since
// nothing fills the array again.
const std::array<const TemplateTexts*, 256>& TextsByOpcode() {
  static const std::array<const TemplateTexts*, 256> table = [] {
    // The braces set all 256 pointers to null; opcodes found in no entry keep that, and
    // CommandTemplateOf tests for it.
    std::array<const TemplateTexts*, 256> t{};
    // Entries are taken by reference, so the stored addresses point into the constant vectors and
    // not at loop copies; 0x6A and 0x6B end up with the same pointer. A new table has to be added
    // to this list, or its opcodes get no texts.
    for (const std::vector<TemplateTexts>* texts :
         {&kOneByteTexts, &kTwoByteTexts, &kThreeByteTexts, &kFourByteTexts, &kFiveByteTexts, &kMapDataTexts,
          &kWordOrOffsetTexts, &kColorOrIndexedJumpTexts})
      for (const TemplateTexts& entry : *texts)
        for (std::uint8_t opcode : entry.opcodes) t[opcode] = &entry;
    return t;
  }();
  return table;
}

}  // namespace

// Queues and conditionals return from the switch with texts chosen by family; the other families
// go on to the array. The caller gets its own copy of the strings.
std::optional<CommandTemplate> CommandTemplateOf(std::int32_t opcode) {
  switch (FamilyOfOpcode(opcode)) {
    case CommandFamily::None:
      return std::nullopt;
    case CommandFamily::ActionQueue:
      return CommandTemplate{kQueueHead, {kQueueCountPrompt}};
    case CommandFamily::Conditional: {
      CommandTemplate conditional{kConditionalHead, {}};
      // Counting starts at 1 because k is shown to the user. A word count of 2 gives "Parameter
      // 1", "Parameter 2" and then "Offset", for the rows 1, 2 and 3 below the head.
      for (int k = 1; k <= ConditionalWordCount(opcode); ++k)
        conditional.prompts.push_back("Parameter " + std::to_string(k));
      conditional.prompts.push_back(kConditionalOffset);
      return conditional;
    }
    default:
      break;
  }
  // The index needs an opcode from 0 to 255. Opcodes of no family have already returned, so this
  // rests on FamilyOfOpcode giving a family to byte values alone.
  const TemplateTexts* texts = TextsByOpcode()[static_cast<std::size_t>(opcode)];
  // An opcode can have a family and still no entry, 0xB8 for one, so a null pointer is an ordinary
  // result here.
  if (!texts) return std::nullopt;
  return CommandTemplate{texts->head, std::vector<std::string>(texts->prompts.begin(), texts->prompts.end())};
}

// Just the explanation column is written: the opcode cells of the parameter rows stay blank, which
// keeps IsHeadRow from taking them for new commands.
void DescribeInsertedCommand(EventGrid& grid, std::int32_t opcode, std::int32_t headRow) {
  const std::optional<CommandTemplate> texts = CommandTemplateOf(opcode);
  if (!texts) return;
  grid.SetTextMatrix(headRow, ExplanationColumn, texts->head);
  // The loop runs over the prompts, not the rows, so rows beyond the last prompt keep their text.
  // More prompts than parameter rows would spill onto the next command. For 0x4D with its head in
  // row 10, "Monster Set" goes to row 11 and the background prompt to row 12.
  for (std::size_t k = 0; k < texts->prompts.size(); ++k)
    grid.SetTextMatrix(headRow + 1 + static_cast<std::int32_t>(k), ExplanationColumn, texts->prompts[k]);
}

}  // namespace ombrivale
