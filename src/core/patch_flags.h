#pragma once

#include "core/image_file.h"

namespace ombrivale {

// The two patch-flag bytes: a bit that is 0 means its patch is present.
constexpr ImagePosition kPatchFlagByteA = 0x3000E0;
constexpr ImagePosition kPatchFlagByteB = 0x3000E1;
// Bit of kPatchFlagByteB that the dialogue patch clears.
constexpr int kDialoguePatchBit = 1;

// The thirteen flags, in the order the reader takes them.
struct PatchFlags {
  bool a[8] = {};               // byte 0x3000E0 bits 0-7 (PatchFlagA0..A7)
  bool dialoguePatched = false;  // byte 0x3000E1 bit 1
  bool b0 = false;               // byte 0x3000E1 bit 0
  bool b2 = false;               // bits 2, 3, 4
  bool b3 = false;
  bool b4 = false;
};

// Sets each flag whose bit is 0 and leaves the others as they were. A flag
// byte that lies past the end of a short image counts as 0xFF: no patch.
void ReadPatchFlags(const ImageFile& image, PatchFlags& flags);

}  // namespace ombrivale
