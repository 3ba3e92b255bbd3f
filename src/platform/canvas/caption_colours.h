#pragma once

#include "core/tile_formats.h"

namespace ombrivale {

// Colours as pixels 0x00RRGGBB (a toolkit colour 0x00BBGGRR goes through
// SwapRedBlue first).

inline constexpr Pixel kBlackText = 0x000000;
inline constexpr Pixel kWhiteText = 0xFFFFFF;

// The contrast a caption keeps with its background: an enabled one at least
// 4.5 to 1, a disabled one, drawn dimmer, at least 3 to 1.
inline constexpr double kEnabledCaptionContrast = 4.5;
inline constexpr double kDisabledCaptionContrast = 3.0;

// How far a disabled caption moves from its enabled colour towards the
// background, in 256ths, where the contrast allows it.
inline constexpr int kDisabledCaptionDimming = 96;

// The relative luminance of a colour, 0 (black) to 1 (white), from its
// linearised sRGB components.
double RelativeLuminance(Pixel colour);

// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 for equal
// colours, 21 for black on white; the same either way round.
double ContrastRatio(Pixel a, Pixel b);

// The text colours of a caption on `background`.
struct CaptionColours {
  // Black or white, whichever contrasts more with the background; never
  // below 4.5 to 1, since no colour is within that of both.
  Pixel enabled = kBlackText;
  // The enabled colour moved kDisabledCaptionDimming 256ths of the way
  // towards the background, or less where that would fall below 3 to 1.
  Pixel disabled = kBlackText;
};
CaptionColours CaptionColoursOn(Pixel background);

}  // namespace ombrivale
