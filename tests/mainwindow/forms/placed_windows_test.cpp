// The windows that the editor places itself open wholly within the screen's
// available area, moved in by the least distance where their own place
// would put them partly outside: the tile chooser, the layer palette,
// "Object Info" and the event script window.
#include <QPushButton>
#include <QRect>
#include <ostream>
#include <string>

#include "mainwindow/forms/all_windows_fixture.h"
#include "mainwindow/forms/form2.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/forms/tile_chooser.h"
#include "platform/qt/window_position.h"

namespace ombrivale::testing {
namespace {

struct ScreenCase {
  const char* name;
  QRect area;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

// A small screen with a panel along its top, and a large one.
const ScreenCase kScreens[] = {{"small", QRect(0, 24, 800, 576)}, {"large", QRect(0, 0, 1400, 1000)}};

class PlacedWindows : public AllWindowsTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  PlacedWindows() {
    SetAvailableAreaSource([area = Area()](QPoint) { return area; });
    form->show();
  }
  ~PlacedWindows() override { SetAvailableAreaSource({}); }

  static QRect Area() { return GetParam().area; }
  static QRect Frame(const QWidget* window) { return window->frameGeometry(); }

  // The main window dragged near the area's bottom-right corner, so that
  // only its top-left part shows.
  void MainWindowNearTheBottomRight() { form->move(Area().bottomRight() - QPoint(160, 110)); }

  // Where a window of `window`'s frame wanted at `wanted` is to stand.
  static QPoint MovedIn(const QWidget* window, QPoint wanted) {
    return MoveIntoArea(QRect(wanted, Frame(window).size()), Area()).topLeft();
  }

  TileChooserWindows& Chooser() { return TileChooserWindowsOf(*form); }
};

TEST_P(PlacedWindows, TheChooserOpensWithinTheScreenAndThePaletteOverItsCorner) {
  OpenAndSelect();
  MainWindowNearTheBottomRight();
  const QPoint wanted = form->pos() + QPoint(40, 40);
  form->Command1->click();
  const Form8* chooser = Chooser().LoadedForm8();
  const Form2* palette = Chooser().LoadedForm2();
  ASSERT_NE(chooser, nullptr);
  ASSERT_NE(palette, nullptr);

  EXPECT_EQ(chooser->pos(), MovedIn(chooser, wanted));
  EXPECT_NE(chooser->pos(), wanted) << "there it would reach past the corner";
  EXPECT_TRUE(Area().contains(Frame(chooser)));
  // The palette stands over the chooser's corner, moved in where that lies
  // outside (the small screen is narrower than the main window).
  EXPECT_EQ(palette->pos(), MovedIn(palette, chooser->pos() + QPoint(-1, 1)));
  EXPECT_TRUE(Area().contains(Frame(palette)));
}

TEST_P(PlacedWindows, AtTheScreensLeftEdgeThePaletteIsMovedInByItsPixel) {
  OpenAndSelect();
  form->Command1->click();
  Form8* chooser = Chooser().LoadedForm8();
  ASSERT_NE(chooser, nullptr);
  // The user leaves the chooser at the area's corner; the next opening finds
  // it there, and the palette one pixel left of it would reach past the edge.
  chooser->move(Area().topLeft());
  Chooser().UnloadForm8();
  form->Command1->click();
  ASSERT_EQ(Chooser().LoadedForm8(), chooser);
  EXPECT_EQ(chooser->pos(), Area().topLeft());
  ASSERT_NE(Chooser().LoadedForm2(), nullptr);
  EXPECT_EQ(Chooser().LoadedForm2()->pos(), Area().topLeft() + QPoint(0, 1));
}

TEST_P(PlacedWindows, AChooserLeftPartlyOffTheScreenOpensWithinItAgain) {
  OpenAndSelect();
  form->Command1->click();
  Form8* chooser = Chooser().LoadedForm8();
  ASSERT_NE(chooser, nullptr);
  const QPoint left = Area().bottomRight() - QPoint(100, 50);
  chooser->move(left);
  Chooser().UnloadForm8();
  form->Command1->click();
  EXPECT_EQ(chooser->pos(), MovedIn(chooser, left));
  EXPECT_TRUE(Area().contains(Frame(chooser)));
}

TEST_P(PlacedWindows, ObjectInfoOpensBesideTheMainWindowOrAsNearAsTheScreenAllows) {
  form->move(Area().topLeft());
  Form10& info = ObjectInfoOnTheNpc();
  const QPoint beside(Frame(form.get()).right() + 1, Frame(form.get()).top());
  EXPECT_EQ(info.pos(), MovedIn(&info, beside));
  EXPECT_TRUE(Area().contains(Frame(&info)));
  if (Area().width() >= 1400) {
    EXPECT_EQ(info.pos(), beside) << "a large screen has room beside the main window";
  }
}

TEST_P(PlacedWindows, TheEventScriptWindowOpensBelowObjectInfoWithinTheScreen) {
  MainWindowNearTheBottomRight();
  Form10& info = ObjectInfoOnTheNpc();
  EXPECT_TRUE(Area().contains(Frame(&info)));
  Form9* events = EventScriptWindowFrom(info);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->pos(), MovedIn(events, QPoint(Frame(&info).left(), Frame(&info).bottom() + 1)));
  EXPECT_TRUE(Area().contains(Frame(events)));

  // Opened again, it stays where the user left it, within the screen.
  const QPoint left = Area().topLeft() - QPoint(30, 30);
  events->move(left);
  events = EventScriptWindowFrom(info);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->pos(), Area().topLeft());
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacedWindows, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivale::testing
