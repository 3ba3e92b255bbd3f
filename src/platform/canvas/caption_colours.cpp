#include "platform/canvas/caption_colours.h"

#include <algorithm>
#include <cmath>

namespace ombrivale {

namespace {

int Red(Pixel colour) { return static_cast<int>((colour >> 16) & 0xFFu); }
int Green(Pixel colour) { return static_cast<int>((colour >> 8) & 0xFFu); }
int Blue(Pixel colour) { return static_cast<int>(colour & 0xFFu); }

double Linear(int component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// `from` moved `share` 256ths of the way to `to`, each component rounded to
// the nearest value.
Pixel Mixed(Pixel from, Pixel to, int share) {
  const auto mix = [share](int a, int b) {
    return static_cast<Pixel>(a + ((b - a) * share + (b >= a ? 128 : -128)) / 256);
  };
  return (mix(Red(from), Red(to)) << 16) | (mix(Green(from), Green(to)) << 8) | mix(Blue(from), Blue(to));
}

}  // namespace

double RelativeLuminance(Pixel colour) {
  return 0.2126 * Linear(Red(colour)) + 0.7152 * Linear(Green(colour)) + 0.0722 * Linear(Blue(colour));
}

double ContrastRatio(Pixel a, Pixel b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CaptionColours CaptionColoursOn(Pixel background) {
  CaptionColours colours;
  colours.enabled =
      ContrastRatio(kWhiteText, background) > ContrastRatio(kBlackText, background) ? kWhiteText : kBlackText;
  // From pure black or white every component moves one way only, so the
  // contrast falls steadily on the way to the background: the first share
  // from the full dimming down that keeps 3 to 1 is the dimmest allowed.
  for (int share = kDisabledCaptionDimming; share >= 0; --share) {
    colours.disabled = Mixed(colours.enabled, background, share);
    if (ContrastRatio(colours.disabled, background) >= kDisabledCaptionContrast) break;
  }
  return colours;
}

}  // namespace ombrivale
