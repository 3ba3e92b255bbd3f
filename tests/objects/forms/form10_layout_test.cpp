/*
 * Checks the object window's controls: first as they stand right after loading, then as each of
 * the five tabs arranges them. The first test loads the window without an image or a request, so
 * it sees the starting texts, ranges and positions. The second loads map 1, requests object 0 of
 * each kind through the fixture and compares the controls with a table of expected layouts. Both
 * read one form that stays loaded for the whole test.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include "objects/forms/object_info_fixture.h"

namespace ombrivale::testing {
namespace {

using ObjectInfoWindowDesign = ObjectInfoTest;

// Integer division drops the fraction, as for HScroll1 below: its left edge of 140 twips becomes
// pixel 9, not 9.33.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

TEST_F(ObjectInfoWindowDesign, LoadsWithItsDesignedControlsAndMenus) {
  // Has to come before form(), which loads the window itself.
  EXPECT_EQ(window->Loaded(), nullptr) << "nothing loads the window before it is needed";
  Form10& f = form();
  EXPECT_EQ(f.windowTitle(), "Object Info");
  EXPECT_EQ(f.centralWidget()->size(), QSize(391, 200));

  ASSERT_EQ(f.TabStrip1->count(), 5);
  const char* tabs[] = {"NPC's", "Chests", "Events", "Entrances", "Long Entrances"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.TabStrip1->tabText(i), tabs[i]);
  EXPECT_EQ(f.SelectedTab(), 1);

  // Menus: "File" > "Save", "Event" > "Event Editor".
  const QList<QAction*> menus = f.menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "File");
  EXPECT_EQ(menus[1]->text(), "Event");
  EXPECT_EQ(f.File->actions(), QList<QAction*>{f.Save});
  EXPECT_EQ(f.Save->text(), "Save");
  EXPECT_EQ(f.Event->actions(), QList<QAction*>{f.Event_Editor});
  EXPECT_EQ(f.Event_Editor->text(), "Event Editor");

  // Design positions, 15 twips to the pixel.
  EXPECT_EQ(f.Text1->geometry(), Twips(960, 360, 855, 375));
  EXPECT_EQ(f.Label4->geometry(), Twips(240, 1080, 735, 375));
  EXPECT_EQ(f.Combo3->geometry(), Twips(960, 1800, 1095, 315));
  EXPECT_EQ(f.Text7->geometry(), Twips(3000, 360, 855, 375));
  EXPECT_EQ(f.Check3->geometry(), Twips(3120, 2160, 855, 375));
  EXPECT_EQ(f.Option3->geometry(), Twips(2640, 1080, 1215, 375));
  EXPECT_EQ(f.Picture1->geometry(), Twips(4200, 360, 1500, 2250));
  EXPECT_EQ(f.HScroll1->geometry(), Twips(140, 2640, 5400, 240));
  EXPECT_EQ(f.Label10->geometry(), Twips(5520, 2640, 255, 255));
  EXPECT_EQ(f.Line3->geometry().y(), 2880 / 15);

  // The vehicle list takes no typing; the other three lists do, and typed
  // text never becomes an entry.
  EXPECT_FALSE(f.Combo1->isEditable());
  for (QComboBox* list : {f.Combo2, f.Combo3, f.Combo4}) {
    EXPECT_TRUE(list->isEditable());
    EXPECT_EQ(list->insertPolicy(), QComboBox::NoInsert);
  }
  EXPECT_EQ(f.Combo3->currentText(), "Combo3");
  EXPECT_EQ(f.Text7->text(), "7");

  // The bar counts from 1: value v stands for object v - 1, so 256 stands for index 255.
  EXPECT_EQ(f.HScroll1->minimum(), 1);
  EXPECT_EQ(f.HScroll1->maximum(), 256);
  EXPECT_EQ(f.HScroll1->pageStep(), 5);
  EXPECT_EQ(f.HScroll1->value(), 1);
  EXPECT_EQ(f.Label10->text(), "");

  // The load handler lays out the NPC tab.
  EXPECT_EQ(f.Label5->text(), "X Pos");
  EXPECT_EQ(f.Label6->text(), "Y Pos");
  // isHidden() tells of the control itself and not of its parents, so the result does not depend
  // on whether the window is on screen.
  EXPECT_TRUE(f.Option1->isHidden());
  EXPECT_FALSE(f.Picture1->isHidden());
  EXPECT_TRUE(requests.empty()) << "loading requests no object";
}

// What each tab's layout shows.
struct TabLayout {
  // Counted from 1 and cast to ObjectKind for the request, so the tab order and the kind values
  // must agree.
  int tab;
  std::vector<std::pair<QLabel*, const char*>> captions;
  std::vector<QWidget*> shown;
  std::vector<QWidget*> hidden;
  const char* check2Caption;  // nullptr: hidden
  // A 0 here, as in combo2Width, just skips the position check; the controls must also be listed
  // in `hidden` for their absence to be tested.
  int textColumnLeft;         // Text5 to Text7, pixels; 0: hidden
  // Compared only when textColumnLeft is not 0, so its value has no effect for tabs 2 and 3.
  bool text6Enabled;
  int combo2Width;  // 0: hidden
};

using Widgets = std::vector<QWidget*>;
Widgets Join(std::initializer_list<Widgets> parts) {
  Widgets all;
  for (const Widgets& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(ObjectInfoWindowDesign, EachTabGetsItsLayout) {
  OpenAndLoadMap(kMap1);
  Form10& f = form();
  const Widgets npcOnly = {f.Combo3,  f.Label11, f.Combo1, f.Label8,  f.Combo4,
                           f.Label12, f.Check1,  f.Check3, f.Picture1};
  const Widgets options = {f.Option1, f.Option2, f.Option3, f.Option4, f.Option5};
  const Widgets textColumn = {f.Text5, f.Text6, f.Text7, f.Label5, f.Label6, f.Label7};
  const Widgets contents = {f.Combo2, f.Label3};
  // On the entrance tabs X belongs to Label7 and Y to Label5, while the NPC tab has X at Label5
  // and Y at Label6.
  const std::vector<std::pair<QLabel*, const char*>> entranceCaptions = {
      {f.Label1, "Map X"},         {f.Label2, "Map Y"},         {f.Label4, "Map Index"},
      {f.Label7, "Destination X"}, {f.Label5, "Destination Y"}, {f.Label6, "Entrance Width"}};

  // Tabs 4 and 5 differ only in Text6, the entrance width: a short entrance record has six bytes
  // and no width, a long one has seven with the width in byte 2. The six controls common to the
  // five tabs are left out of `shown` and checked separately in the loop.
  const TabLayout layouts[] = {
      {1,
       {{f.Label1, "Event"},
        {f.Label2, "Palette"},
        {f.Label4, "Byte:Bit"},
        {f.Label3, "Facing"},
        {f.Label7, "Sprite"},
        {f.Label5, "X Pos"},
        {f.Label6, "Y Pos"},
        {f.Label8, "Vehicle"},
        {f.Label12, "Movement"},
        {f.Label11, "Speed"}},
       Join({npcOnly, contents, textColumn}),
       options,
       "Walk Under",
       200,
       true,
       73},
      {2,
       {{f.Label1, "X Pos"}, {f.Label2, "Y Pos"}, {f.Label4, "Byte:Bit"}, {f.Label3, "Contents"}},
       Join({options, contents}),
       Join({npcOnly, textColumn}),
       "Byte Flag",
       0,
       true,
       105},
      {3,
       {{f.Label1, "Map X"}, {f.Label2, "Map Y"}, {f.Label4, "Event Pointer"}},
       {},
       Join({npcOnly, textColumn, options, contents}),
       nullptr,
       0,
       true,
       0},
      {4, entranceCaptions, textColumn, Join({npcOnly, options, contents}), nullptr, 216, false, 0},
      {5, entranceCaptions, textColumn, Join({npcOnly, options, contents}), nullptr, 216, true, 0},
  };
  // Coming back to a tab lays it out again: go round twice.
  for (int round = 0; round < 2; ++round) {
    // In the second round tab 1 follows tab 5, so its text column has to move back from 216 to 200
    // and the controls hidden by the entrance tabs must reappear.
    for (const TabLayout& layout : layouts) {
      Request(static_cast<ObjectKind>(layout.tab), 0);
      SCOPED_TRACE("tab " + std::to_string(layout.tab));
      // The table holds pointers into `f`. If a request had loaded another form, they would no
      // longer belong to the window under test, so the test stops here.
      ASSERT_EQ(&form(), &f);
      for (const auto& [label, caption] : layout.captions) {
        EXPECT_EQ(label->text(), caption);
        EXPECT_FALSE(label->isHidden());
      }
      for (QWidget* w : layout.shown) EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
      for (QWidget* w : layout.hidden) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
      for (QWidget* w : Widgets{f.Text1, f.Text2, f.Text4, f.Label1, f.Label2, f.Label4})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
      if (layout.check2Caption != nullptr) {
        EXPECT_FALSE(f.Check2->isHidden());
        EXPECT_EQ(f.Check2->text(), layout.check2Caption);
      } else {
        EXPECT_TRUE(f.Check2->isHidden());
      }
      if (layout.textColumnLeft != 0) {
        for (QLineEdit* field : {f.Text5, f.Text6, f.Text7}) EXPECT_EQ(field->x(), layout.textColumnLeft);
        EXPECT_EQ(f.Text6->isEnabled(), layout.text6Enabled);
      }
      if (layout.combo2Width != 0) {
        EXPECT_EQ(f.Combo2->width(), layout.combo2Width);
      }
    }
  }
}

}  // namespace
}  // namespace ombrivale::testing
