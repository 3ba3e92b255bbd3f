/*
 * Pins down the bit layouts of colours and 8x8 tiles by setting single bytes and checking which
 * pixels they reach.
 */
#include "core/tile_formats.h"

#include <gtest/gtest.h>

namespace ombrivale {
namespace {

// Each 5-bit component is multiplied by 8, so the largest, 0x1F, becomes 0xF8 and not 0xFF.
TEST(Bgr555, ComponentsTimesEightInBothOrders) {
  EXPECT_EQ(Bgr555ToPixel(0x7FFF), 0xF8F8F8u);
  EXPECT_EQ(Bgr555ToPixel(0x001F), 0xF80000u);  // red
  EXPECT_EQ(Bgr555ToPixel(0x03E0), 0x00F800u);  // green
  EXPECT_EQ(Bgr555ToPixel(0x7C00), 0x0000F8u);  // blue
  EXPECT_EQ(Bgr555ToPixel(0x8000), 0u);         // bit 15 ignored
  EXPECT_EQ(Bgr555ToToolkitColour(0x001F), 0x0000F8u);
  EXPECT_EQ(Bgr555ToToolkitColour(0x7C00), 0xF80000u);
  EXPECT_EQ(SwapRedBlue(0x123456), 0x563412u);
}

TEST(PlanarTile4bpp, EachPlaneIsOneBitOfTheColourIndex) {
  std::array<std::uint8_t, 32> bytes{};
  bytes[0] = 0x80;       // row 0 plane 0: pixel 0
  bytes[1] = 0x40;       // row 0 plane 1: pixel 1
  bytes[16 + 2] = 0x01;  // row 1 plane 2: pixel 7
  // Planes 2 and 3 sit in the second 16 bytes, so row 7 of plane 3 is the last byte, 31. Plane 3
  // alone gives index 8.
  bytes[17 + 14] = 0xFF; // row 7 plane 3: every pixel
  const TileIndexes px = DecodePlanarTile4bpp(bytes);
  EXPECT_EQ(px[0], 1);
  EXPECT_EQ(px[1], 2);
  EXPECT_EQ(px[8 + 7], 4);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(px[56 + x], 8);
  EXPECT_EQ(px[2], 0);
}

TEST(PlanarTile2bpp, TwoPlanes) {
  std::array<std::uint8_t, 16> bytes{};
  bytes[2 * 3] = 0x01;
  bytes[2 * 3 + 1] = 0x01;
  const TileIndexes px = DecodePlanarTile2bpp(bytes);
  EXPECT_EQ(px[8 * 3 + 7], 3);
  EXPECT_EQ(px[8 * 3 + 6], 0);
}

// Byte 1 of row 2 covers pixels 2 and 3: 0x5A puts 0xA in pixel 2 and 0x5 in pixel 3.
TEST(PackedTile4bpp, LowNibbleIsTheLeftPixel) {
  std::array<std::uint8_t, 32> bytes{};
  bytes[4 * 2 + 1] = 0x5A;
  const TileIndexes px = DecodePackedTile4bpp(bytes);
  EXPECT_EQ(px[8 * 2 + 2], 0xA);
  EXPECT_EQ(px[8 * 2 + 3], 0x5);
}

}  // namespace
}  // namespace ombrivale
