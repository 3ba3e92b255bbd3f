#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/message_boxes.h"

namespace ombrivale {

// DialoguePointerTable: 3327 16-bit offsets at cartridge $CC:E602.
constexpr ImagePosition kDialoguePointerTable = 0xCE802;
constexpr int kDialogueCount = 3327;
// Dialogues 0-1591 lie in text bank 0xCD, the rest in 0xCE.
constexpr int kLastDialogueOfFirstBank = 1591;
constexpr std::uint8_t kFirstDialogueBank = 0xCD;
constexpr std::uint8_t kSecondDialogueBank = 0xCE;
// RelocatedDialoguePointerTable: 3-byte entries at cartridge $F0:0000.
constexpr ImagePosition kRelocatedDialoguePointerTable = 0x300200;
constexpr int kRelocatedDialogueTableSize = 3 * kDialogueCount;  // ends at 0x3028FC
// DialogueLookupPatch: the lookup routine at cartridge $C0:7FBF.
constexpr ImagePosition kDialogueLookupPatch = 0x81BF;
extern const std::array<std::uint8_t, 29> kDialogueLookupPatchBytes;

// The relocated table as the image's 16-bit table gives it: low and high
// byte of each offset, then its bank.
std::vector<std::uint8_t> RelocatedDialogueTable(const ImageFile& image);

// Writes the relocated table at 0x300200; the 16-bit table stays in place.
void RelocateDialoguePointers(ImageFile& image);
// Writes the 29 bytes of the lookup routine at 0x81BF.
void PatchDialoguePointerLookup(ImageFile& image);

// "Dialogue Patch": the table, the routine and the dialogue bit of the patch
// flags cleared (other bits kept). Refused on an image shorter than 0x400200
// bytes; asks OK/Cancel when the table's place holds other data (neither
// zeros nor the table itself). Done means the patch is applied.
CommandOutcome ApplyDialoguePatch(ImageFile& image, MessageBoxes& boxes);

}  // namespace ombrivale
