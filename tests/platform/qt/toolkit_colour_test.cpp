/*
 * Checks the conversion of colour numbers to Qt colours, their use as a control's background, and
 * the conversion between pixels and twips.
 */
#include "platform/qt/toolkit_colour.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>

#include <gtest/gtest.h>

#include "objects/data/object_markers.h"
#include "platform/qt/twips.h"

namespace ombrivale {
namespace {

TEST(ToolkitColour, ReadsBlueGreenRedFromHighToLow) {
  EXPECT_EQ(ToolkitColourToQColor(kNpcMarkerColour), QColor(255, 0, 0));
  EXPECT_EQ(ToolkitColourToQColor(kChestMarkerColour), QColor(255, 255, 0));
  EXPECT_EQ(ToolkitColourToQColor(kEventTriggerMarkerColour), QColor(0, 0, 255));
  EXPECT_EQ(ToolkitColourToQColor(kEntranceMarkerColour), QColor(0, 255, 0));
  // The lowest byte is red: 0x56 red, 0x34 green, 0x12 blue.
  EXPECT_EQ(ToolkitColourToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  // This value stands for a palette entry and not for three colour bytes, so the expected colour
  // is taken from the running application.
  EXPECT_EQ(ToolkitColourToQColor(kButtonFaceColour), QApplication::palette().color(QPalette::Button));
}

TEST(ToolkitColour, BackColourFillsTheControlsBackground) {
  QCheckBox box;
  SetBackColour(&box, 0x0000FF);
  // Without this flag Qt would not fill the control's background with the palette colour.
  EXPECT_TRUE(box.autoFillBackground());
  EXPECT_EQ(BackColour(&box), QColor(255, 0, 0));
  SetBackColour(&box, kButtonFaceColour);
  EXPECT_EQ(BackColour(&box), QApplication::palette().color(QPalette::Button));
}

TEST(Twips, FifteenToThePixel) {
  EXPECT_EQ(PixelsToTwips(10), 150);
  EXPECT_EQ(TwipsToPixels(150), 10);
  EXPECT_EQ(TwipsPerPixelX(), 15);
  EXPECT_EQ(TwipsPerPixelY(), 15);
}

}  // namespace
}  // namespace ombrivale
