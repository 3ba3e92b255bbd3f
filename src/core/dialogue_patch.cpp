/*
 * Moves the dialogue pointers into a table of three-byte entries in the expansion area and writes
 * the lookup code that reads them there. The table is built in memory first, compared with what
 * its new place holds, and written once nothing stands against it. The table, the code and a flag
 * bit then reach the disk in one flush.
 */
#include "core/dialogue_patch.h"

#include <algorithm>

#include "core/hex_text.h"
#include "core/patch_flags.h"
#include "core/rom_expansion.h"

namespace ombrivale {

// REP #$20; LDA $D0; TAX; TAY; loop: INX; INX; DEY; CPY #$0000; BNE loop;
// LDA $F00000,X; STA $C9; TYA; SEP #$20; LDA $F00002,X; STA $CB.
const std::array<std::uint8_t, 29> kDialogueLookupPatchBytes = {
    0xC2, 0x20, 0xA5, 0xD0, 0xAA, 0xA8, 0xE8, 0xE8, 0x88, 0xC0, 0x00, 0x00, 0xD0, 0xF8, 0xBF,
    0x00, 0x00, 0xF0, 0x85, 0xC9, 0x98, 0xE2, 0x20, 0xBF, 0x02, 0x00, 0xF0, 0x85, 0xCB};

std::vector<std::uint8_t> RelocatedDialogueTable(const ImageFile& image) {
  std::vector<std::uint8_t> table(static_cast<std::size_t>(kRelocatedDialogueTableSize));
  for (int i = 0; i < kDialogueCount; ++i) {
    // Entry 5 fills table bytes 15 to 17: the first two are copied from bytes 10 and 11 of the old
    // table, the third is the bank, chosen by the dialogue's number.
    const auto at = static_cast<std::size_t>(3 * i);
    table[at] = image.ReadByte(kDialoguePointerTable + 2 * i);
    table[at + 1] = image.ReadByte(kDialoguePointerTable + 2 * i + 1);
    table[at + 2] = i <= kLastDialogueOfFirstBank ? kFirstDialogueBank : kSecondDialogueBank;
  }
  return table;
}

void RelocateDialoguePointers(ImageFile& image) {
  image.WriteBlock(kRelocatedDialoguePointerTable, RelocatedDialogueTable(image));
}

void PatchDialoguePointerLookup(ImageFile& image) { image.WriteBlock(kDialogueLookupPatch, kDialogueLookupPatchBytes); }

CommandOutcome ApplyDialoguePatch(ImageFile& image, MessageBoxes& boxes) {
  if (!image.IsOpen()) return CommandOutcome::Refused;
  // Must come before the subspan below, which needs the image to reach the expansion area.
  if (image.Size() < kExpandedImageSize) {
    boxes.Inform("The dialogue patch puts its table into the expansion area, which this image does not have (it is " +
                     MarkedHexText(image.Size()) + " bytes long). Expand the image to 32 Mbit first.",
                 std::string("Error"));
    return CommandOutcome::Refused;
  }
  const std::vector<std::uint8_t> table = RelocatedDialogueTable(image);
  const auto held = image.Bytes().subspan(static_cast<std::size_t>(kRelocatedDialoguePointerTable), table.size());
  const bool empty = std::all_of(held.begin(), held.end(), [](std::uint8_t b) { return b == 0; });
  // A place that is all zeros or already holds this same table is written without asking. Cancel
  // returns before the first write, so there is nothing to discard.
  if (!empty && !std::equal(held.begin(), held.end(), table.begin()) &&
      !boxes.Confirm("The place of the relocated dialogue table (0x300200 to 0x3028FC) already holds other data, such as "
                     "a layer or world map moved there. The patch overwrites it. Continue?")) {
    return CommandOutcome::Cancelled;
  }
  RelocateDialoguePointers(image);
  PatchDialoguePointerLookup(image);
  // Clears the one bit and keeps the other seven; for bit 3 the mask would be 0xF7.
  image.WriteByte(kPatchFlagByteB,
                  static_cast<std::uint8_t>(image.ReadByte(kPatchFlagByteB) & ~(1u << kDialoguePatchBit)));
  return FlushCommandWrites(image, boxes);
}

}  // namespace ombrivale
