/*
 * Checks MoveIntoArea against a table of wanted rectangles and areas. One test walks the table and
 * compares the returned position and size, so a new case needs only a new row.
 */
#include <QRect>

#include <gtest/gtest.h>

#include "platform/qt/window_position.h"

namespace ombrivale::testing {
namespace {

struct PlacementCase {
  const char* what;
  QRect wanted;
  QRect area;
  QPoint placed;
};

// A small screen with a panel along its top, and a large one.
constexpr QRect kSmall(0, 24, 640, 456);
constexpr QRect kLarge(0, 0, 1400, 1000);

// On each axis the furthest start that fits is the area's start plus its length minus the
// window's: 1400 - 524 = 876 and 1000 - 543 = 457 in kLarge, 0 + 640 - 391 = 249 across kSmall. A
// window longer than its area goes to the area's start.
const PlacementCase kPlacements[] = {
    {"wholly within: stays", {300, 200, 524, 543}, kLarge, {300, 200}},
    {"touching every edge of its area: stays", {0, 0, 1400, 1000}, kLarge, {0, 0}},
    {"past the bottom-right corner: moved in along both axes", {1239, 889, 524, 543}, kLarge, {876, 457}},
    {"past the right edge only: moved left only", {1000, 100, 524, 543}, kLarge, {876, 100}},
    {"one pixel past the bottom: moved up one", {10, 458, 391, 543}, kLarge, {10, 457}},
    {"past the top-left corner", {-20, -5, 57, 48}, kLarge, {0, 0}},
    {"under the small screen's panel: moved below it", {100, 10, 391, 220}, kSmall, {100, 24}},
    {"higher than the small screen: its top on the area's top", {100, 300, 524, 543}, kSmall, {100, 24}},
    {"wider than the small screen: its left on the area's left", {200, 30, 700, 100}, kSmall, {0, 30}},
    {"far outside the small screen", {5000, -3000, 391, 220}, kSmall, {249, 24}},
};

TEST(MoveIntoArea, MovesAWindowInByTheLeastDistance) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.what);
    const QRect placed = MoveIntoArea(c.wanted, c.area);
    EXPECT_EQ(placed.topLeft(), c.placed);
    EXPECT_EQ(placed.size(), c.wanted.size()) << "the window keeps its size";
    // A window larger than its area on either axis cannot be contained, so only its position and
    // size are checked.
    if (c.wanted.width() <= c.area.width() && c.wanted.height() <= c.area.height()) {
      EXPECT_TRUE(c.area.contains(placed));
    }
  }
}

}  // namespace
}  // namespace ombrivale::testing
