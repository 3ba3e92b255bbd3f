#include "platform/canvas/caption_colours.h"

#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <string>

namespace ombrivale {
namespace {

std::string Hex(Pixel colour) {
  std::ostringstream text;
  text << "0x" << std::hex << colour;
  return text.str();
}

// The three components weigh differently, so a colour read in the wrong
// order shows here.
TEST(CaptionColours, LuminanceWeighsRedGreenAndBlueApart) {
  EXPECT_DOUBLE_EQ(RelativeLuminance(0x000000), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance(0xFFFFFF), 1.0);
  EXPECT_NEAR(RelativeLuminance(0xFF0000), 0.2126, 1e-9);
  EXPECT_NEAR(RelativeLuminance(0x00FF00), 0.7152, 1e-9);
  EXPECT_NEAR(RelativeLuminance(0x0000FF), 0.0722, 1e-9);
  // sRGB's curve: its linear part below 0.04045 and its power above.
  EXPECT_NEAR(RelativeLuminance(0x0A0A0A), 10 / 255.0 / 12.92, 1e-9);
  EXPECT_NEAR(RelativeLuminance(0x808080), 0.2158605, 1e-6);
}

TEST(CaptionColours, ContrastRatioRunsFromOneToTwentyOneEitherWayRound) {
  EXPECT_DOUBLE_EQ(ContrastRatio(kBlackText, kWhiteText), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(kWhiteText, kBlackText), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0x3C7A11, 0x3C7A11), 1.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0x0000FF, kBlackText), ContrastRatio(kBlackText, 0x0000FF));
  // Black on pure blue, as the "Events" box showed it; and the two greys
  // on either side of 4.5 to 1 on white.
  EXPECT_NEAR(ContrastRatio(kBlackText, 0x0000FF), 2.44, 0.005);
  EXPECT_NEAR(ContrastRatio(0x767676, kWhiteText), 4.54, 0.005);
  EXPECT_NEAR(ContrastRatio(0x777777, kWhiteText), 4.48, 0.005);
}

TEST(CaptionColours, BlackOrWhiteWhicheverReadsBetterAndADimmerShadeWhenDisabled) {
  struct Case {
    const char* background_name;
    Pixel background;
    Pixel enabled, disabled;
  };
  const Case cases[] = {
      // The markers' colours.
      {"red", 0xFF0000, kBlackText, 0x600000},
      {"yellow", 0xFFFF00, kBlackText, 0x606000},
      {"blue", 0x0000FF, kWhiteText, 0x9F9FFF},
      {"green", 0x00FF00, kBlackText, 0x006000},
      // A light button face, and the extremes.
      {"face", 0xEFEFEF, kBlackText, 0x5A5A5A},
      {"white", 0xFFFFFF, kBlackText, 0x606060},
      {"black", 0x000000, kWhiteText, 0x9F9F9F},
      // Where black and white contrast almost alike (4.62 and 4.54), and
      // where black just misses 3 to 1 (2.998) while white has 7.
      {"mid grey", 0x767676, kBlackText, 0x2C2C2C},
      {"dark grey", 0x595959, kWhiteText, 0xC1C1C1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background_name);
    const CaptionColours colours = CaptionColoursOn(c.background);
    EXPECT_EQ(colours.enabled, c.enabled) << Hex(colours.enabled);
    EXPECT_EQ(colours.disabled, c.disabled) << Hex(colours.disabled);
  }
}

// Where the full dimming would fall below 3 to 1 the disabled caption
// moves only as far as keeps 3 to 1.
TEST(CaptionColours, DimsLessWhereTheFullShareWouldFallBelowThreeToOne) {
  struct Case {
    Pixel background;
    Pixel fullyDimmed;  // white moved 96/256 of the way
    Pixel disabled;
  };
  const Case cases[] = {
      {0x757575, 0xCBCBCB, 0xD1D1D1},
      {0xE00000, 0xF39F9F, 0xF7B9B9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.background));
    ASSERT_LT(ContrastRatio(c.fullyDimmed, c.background), kDisabledCaptionContrast);
    const CaptionColours colours = CaptionColoursOn(c.background);
    EXPECT_EQ(colours.enabled, kWhiteText);
    EXPECT_EQ(colours.disabled, c.disabled) << Hex(colours.disabled);
    EXPECT_GE(ContrastRatio(colours.disabled, c.background), kDisabledCaptionContrast);
    EXPECT_LT(ContrastRatio(colours.disabled, c.background), 3.05);
  }
}

// Over colours spread through the whole cube: the enabled caption keeps
// 4.5 to 1 and is the better of black and white, the disabled one keeps
// 3 to 1, never reads better than the enabled one and stays on its side of
// the background.
TEST(CaptionColours, EveryBackgroundKeepsTheRatios) {
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 15)
      for (int b = 0; b <= 255; b += 15) {
        const Pixel background = static_cast<Pixel>((r << 16) | (g << 8) | b);
        const CaptionColours colours = CaptionColoursOn(background);
        const double enabled = ContrastRatio(colours.enabled, background);
        const double disabled = ContrastRatio(colours.disabled, background);
        const Pixel other = colours.enabled == kBlackText ? kWhiteText : kBlackText;
        ASSERT_TRUE(colours.enabled == kBlackText || colours.enabled == kWhiteText) << Hex(background);
        ASSERT_GE(enabled, ContrastRatio(other, background)) << Hex(background);
        ASSERT_GE(enabled, kEnabledCaptionContrast) << Hex(background);
        ASSERT_GE(disabled, kDisabledCaptionContrast) << Hex(background);
        ASSERT_LE(disabled, enabled) << Hex(background);
        const double side = RelativeLuminance(colours.enabled) - RelativeLuminance(background);
        ASSERT_GE((RelativeLuminance(colours.disabled) - RelativeLuminance(background)) * side, 0.0)
            << Hex(background);
      }
}

}  // namespace
}  // namespace ombrivale
