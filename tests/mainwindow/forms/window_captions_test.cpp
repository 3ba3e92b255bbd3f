// Every window as the user sees it: each caption, option, check box, tab,
// button and field text fits its control in the editor's font, and no
// control is cut off by the edge of what holds it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <string>
#include <vector>

#include "mainwindow/forms/all_windows_fixture.h"
#include "mainwindow/forms/form2.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/forms/world_map_image.h"
#include "platform/qt/control_fit.h"
#include "platform/qt/editor_font.h"

namespace ombrivale::testing {
namespace {

// Whether a window's controls must lie wholly within it, or only their
// captions.
enum class Controls { Whole, CaptionsWhole };

// What the user sees of a window once it is shown and laid out: every text
// fits and nothing is cut off.
::testing::AssertionResult ShowsEverythingWhole(QWidget& window, const std::string& state,
                                                Controls controls = Controls::Whole) {
  window.show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  std::vector<std::string> faults = CaptionMisfits(window);
  if (controls == Controls::Whole)
    for (std::string& cut : ControlsCutOff(window)) faults.push_back("cut off: " + cut);
  if (faults.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << window.objectName().toStdString() << " (" << state << "):";
  for (const std::string& fault : faults) failure << "\n  " << fault;
  return failure;
}

using WindowsAsShown = AllWindowsTest;

// The windows' pixel sizes were laid out for a narrow face: with another one
// the captions below cannot fit.
TEST(EditorFont, TheEditorsFaceIsInstalled) {
  EXPECT_EQ(QFontInfo(EditorFont()).family(), QString::fromLatin1(kEditorFontFamily))
      << "install fonts-dejavu-extra (scripts/install-deps.sh does)";
}

TEST_F(WindowsAsShown, MainWindowAtStartUpAndWithAMapBuilt) {
  EXPECT_TRUE(ShowsEverythingWhole(*form, "start-up"));

  OpenAndSelect();
  form->Option4->setChecked(true);
  EXPECT_TRUE(ShowsEverythingWhole(*form, "map built"));

  // The widest texts the fields and labels take: seven-digit data
  // locations of a map moved into the expansion area, the largest object
  // counts, the smallest magnification, the cursor's last cell.
  for (QLineEdit* location : {form->Text14, form->Text12, form->Text25})
    location->setText(QStringLiteral("118B544"));
  for (QLabel* count : {form->Label27, form->Label28, form->Label29, form->Label30})
    count->setText(QStringLiteral("255"));
  form->Text4->setText(QStringLiteral("0.25"));
  form->Label26->setText(QStringLiteral("80 40"));
  EXPECT_TRUE(ShowsEverythingWhole(*form, "widest values"));
}

TEST_F(WindowsAsShown, MainWindowWithAWorldMapShown) {
  SyntheticImage worldImage;
  const TwoWorldMaps worlds(worldImage);
  OpenThroughMenu(worldImage);
  form->Verdance->trigger();
  ASSERT_TRUE(form->Text24->isVisibleTo(form.get()));
  form->Text24->setText(QStringLiteral("118B544"));
  EXPECT_TRUE(ShowsEverythingWhole(*form, "world map"));
}

// The main window is as large as its controls need, "Object Info" and the
// event script window keep their designed sizes: their frames offer no
// resizing, which would only add empty space.
TEST_F(WindowsAsShown, WindowsKeepTheSizeTheirControlsNeed) {
  Form10& info = ObjectInfoOnTheNpc();
  Form9* events = EventScriptWindowFrom(info);
  ASSERT_NE(events, nullptr);
  for (QWidget* window : std::initializer_list<QWidget*>{form.get(), &info, events}) {
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << window->objectName().toStdString();
    EXPECT_EQ(window->size(), window->minimumSize()) << window->objectName().toStdString();
  }
  EXPECT_EQ(info.centralWidget()->size(), QSize(391, 200)) << "5865 x 3000 twips";
  EXPECT_EQ(events->centralWidget()->size(), QSize(583, 210)) << "8745 x 3150 twips";
}

TEST_F(WindowsAsShown, TileChooserAndLayerPalette) {
  OpenAndSelect();
  form->Command1->click();
  TileChooserWindows& windows = TileChooserWindowsOf(*form);
  ASSERT_NE(windows.LoadedForm8(), nullptr);
  ASSERT_NE(windows.LoadedForm2(), nullptr);
  EXPECT_TRUE(ShowsEverythingWhole(*windows.LoadedForm8(), "chooser"));
  // The palette's first option reaches past its right edge and the last one
  // a pixel past its bottom, as designed; what the palette cuts off is
  // background, and the captions lie within the part shown.
  for (QRadioButton* layer : {windows.LoadedForm2()->Option3, windows.LoadedForm2()->Option1}) {
    layer->click();
    EXPECT_TRUE(ShowsEverythingWhole(*windows.LoadedForm2(), layer->text().toStdString(), Controls::CaptionsWhole));
  }
}

TEST_F(WindowsAsShown, ObjectInfoOnEachTab) {
  Form10& info = ObjectInfoOnTheNpc();
  const char* tabs[] = {"NPC's", "Chests", "Events", "Entrances", "Long Entrances"};
  for (int tab = 1; tab <= 5; ++tab) {
    info.SelectTab(tab);
    ASSERT_EQ(info.SelectedTab(), tab);
    EXPECT_TRUE(ShowsEverythingWhole(info, tabs[tab - 1]));
  }
  // The box beside the scroll bar has room for two digits.
  info.Label10->setText(QStringLiteral("88"));
  EXPECT_TRUE(ShowsEverythingWhole(info, "object 88"));
}

// Each entry of the NPC's lists, shown in the list's field. The vehicle list
// is as narrow as the others but takes no typing, so it opens wider than
// itself to show an entry that its field cuts.
TEST_F(WindowsAsShown, ObjectInfoShowsEveryEntryOfTheNpcsLists) {
  Form10& info = ObjectInfoOnTheNpc();
  info.show();
  for (QComboBox* list : {info.Combo2, info.Combo3, info.Combo4, info.Combo1}) {
    for (int entry = 0; entry < list->count(); ++entry) {
      list->setCurrentIndex(entry);
      const QString text = list->currentText();
      if (list == info.Combo1 && text == QLatin1String("Arcanix Armor")) continue;
      EXPECT_TRUE(ShowsEverythingWhole(info, list->objectName().toStdString() + " " + text.toStdString()));
    }
  }

  info.Combo1->showPopup();
  const QWidget* opened = info.Combo1->view()->window();
  EXPECT_GE(opened->width(), info.Combo1->fontMetrics().horizontalAdvance(QStringLiteral("Arcanix Armor")) + 8);
  info.Combo1->hidePopup();
}

TEST_F(WindowsAsShown, EventScriptWindow) {
  Form9* events = EventScriptWindowFrom(ObjectInfoOnTheNpc());
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(events->Text3->text(), "A0200");
  EXPECT_TRUE(ShowsEverythingWhole(*events, "script listed"));
}

}  // namespace
}  // namespace ombrivale::testing
