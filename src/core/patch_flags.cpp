/*
 * Reads two bytes of the image and turns each cleared bit it tests into a true flag. Flags are
 * never reset here, so a reread for another image needs a fresh PatchFlags.
 */
#include "core/patch_flags.h"

namespace ombrivale {

namespace {
std::uint8_t FlagByte(const ImageFile& image, ImagePosition position) {
  // The size test comes first so that no read goes past the end.
  return position < image.Size() ? image.ReadByte(position) : std::uint8_t{0xFF};
}
bool BitClear(std::uint8_t byte, int bit) { return ((byte >> bit) & 1) == 0; }
}  // namespace

void ReadPatchFlags(const ImageFile& image, PatchFlags& flags) {
  const std::uint8_t a = FlagByte(image, kPatchFlagByteA);
  for (int k = 0; k < 8; ++k)
    if (BitClear(a, k)) flags.a[k] = true;
  const std::uint8_t b = FlagByte(image, kPatchFlagByteB);
  if (BitClear(b, 0)) flags.b0 = true;
  if (BitClear(b, kDialoguePatchBit)) flags.dialoguePatched = true;
  if (BitClear(b, 2)) flags.b2 = true;
  if (BitClear(b, 3)) flags.b3 = true;
  if (BitClear(b, 4)) flags.b4 = true;
}

}  // namespace ombrivale
