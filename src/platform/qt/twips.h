#pragma once

#include <cmath>

namespace ombrivale {

// Window positions of the toolkit are in twips, 1440 to the inch; at the
// 96 dots per inch that the editor's windows are laid out for, a pixel is 15
// twips on either axis.
constexpr int kTwipsPerPixel = 15;

constexpr double TwipsPerPixelX() { return kTwipsPerPixel; }
constexpr double TwipsPerPixelY() { return kTwipsPerPixel; }
constexpr double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
constexpr double TwipsToPixels(double twips) { return twips / kTwipsPerPixel; }

// A length of a window's design, in twips, as whole pixels (truncated).
constexpr int DesignPixels(int twips) { return static_cast<int>(TwipsToPixels(twips)); }
// A place or size in twips as the nearest whole pixel.
inline int NearestPixel(double twips) { return static_cast<int>(std::lround(TwipsToPixels(twips))); }

}  // namespace ombrivale
