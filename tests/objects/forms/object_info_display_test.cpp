/*
 * Checks what the object window shows for known records and which requests it makes. A request
 * puts an index into Text38, whose change signal runs the window's handler; the handler fills the
 * form's controls and the hand-over fields, and the tests read both. The image must be open, the
 * map selected and its records loaded before a request, because selecting a map updates just the
 * counts. The fixture logs each text Text38 takes in `requests`, so tests clear that log before
 * the step they examine.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include "objects/forms/object_info_fixture.h"

namespace ombrivale::testing {
namespace {

using ObjectInfoDisplay = ObjectInfoTest;

std::string Of(const QLineEdit* field) { return field->text().toStdString(); }

TEST_F(ObjectInfoDisplay, NpcTabShowsEveryFieldOfTheRecord) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Of(f.Text1), "C0300");
  // Text36 holds the script position in decimal and one higher than Text1: C0300 hex is 787200.
  EXPECT_EQ(Of(Text36), "787201");
  EXPECT_EQ(Of(f.Text2), "1");
  // The flag number is the top ten bits of bytes 2 and 3: 0x0326 >> 6 is 12, which is byte 1, bit
  // 4, counted from 1EE0.
  EXPECT_EQ(Of(f.Text4), "1EE1:4");
  EXPECT_EQ(Of(f.Text5), "A");
  EXPECT_EQ(Of(f.Text6), "5");
  EXPECT_EQ(Of(f.Text7), "10");
  EXPECT_EQ(f.Combo1->currentText(), "Arcanix Armor");
  EXPECT_EQ(f.Combo2->currentText(), "Right");
  EXPECT_EQ(f.Combo3->currentText(), "Slow");
  EXPECT_EQ(f.Combo4->currentText(), "3");
  // Movement is the low four bits of byte 7, hence 16 entries; 0x93 selects entry 3.
  EXPECT_EQ(f.Combo4->count(), 16);
  EXPECT_TRUE(f.Check1->isChecked());
  EXPECT_FALSE(f.Check2->isChecked());
  EXPECT_FALSE(f.Check3->isChecked()) << "byte 8 bit 2 set: the NPC does not turn";
  EXPECT_EQ(f.HScroll1->value(), 1);
  EXPECT_EQ(f.Label10->text(), "1");

  // The second record fills several fields to their limits: flag number 1023 gives 1F5F:7, and the
  // six Y bits of 0xFF give 3F, leaving speed 3.
  Request(ObjectKind::Npc, 1);
  EXPECT_EQ(Of(f.Text1), "E01FF");
  EXPECT_EQ(Of(f.Text4), "1F5F:7");
  EXPECT_EQ(Of(f.Text6), "3F");
  EXPECT_EQ(f.Combo3->currentText(), "Fastest");
  EXPECT_EQ(f.Combo1->currentText(), "Ravalo");
  EXPECT_EQ(f.Combo2->currentText(), "Down");
  EXPECT_TRUE(f.Check3->isChecked());
  EXPECT_TRUE(f.Check2->isChecked());
  EXPECT_EQ(f.Label10->text(), "2");
}

TEST_F(ObjectInfoDisplay, ChestTabShowsEveryFieldOfTheRecord) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Chest, 0);
  Form10& f = form();
  EXPECT_EQ(f.SelectedTab(), 2);
  EXPECT_EQ(Of(f.Text1), "C");
  EXPECT_EQ(Of(f.Text2), "D");
  EXPECT_EQ(Of(f.Text4), "5:3");
  EXPECT_FALSE(f.Check2->isChecked());
  // The chest tab hides Check1 and Check3, yet their state is still checked.
  EXPECT_TRUE(f.Check1->isChecked());
  EXPECT_TRUE(f.Check3->isChecked());
  EXPECT_TRUE(f.Option4->isChecked());
  ASSERT_EQ(f.Combo2->count(), 256);
  // The list number is hexadecimal, and the 255 bytes that pad a name appear as blanks.
  EXPECT_EQ(f.Combo2->itemText(0), "0 Item0        ");
  EXPECT_EQ(f.Combo2->currentIndex(), 10);
  EXPECT_EQ(f.Combo2->currentText(), "A ItemA        ");
  EXPECT_EQ(Text20->toPlainText(), "A");

  // Several kind bits show the lowest one; the byte flag is bit 0.
  Request(ObjectKind::Chest, 1);
  // Byte 2 is 0xFF, flag 255, so byte 1F, bit 7. Byte 3 is 0x19: bit 0 is the byte flag, and of
  // kind bits 3 and 4 the lower one selects Option1.
  EXPECT_EQ(Of(f.Text4), "1F:7");
  EXPECT_TRUE(f.Option1->isChecked());
  EXPECT_TRUE(f.Check2->isChecked());
  EXPECT_EQ(f.Combo2->currentIndex(), 0);
  EXPECT_EQ(Text20->toPlainText(), "0");

  // No kind bit: no option button stays selected.
  Request(ObjectKind::Chest, 2);
  // Option1 was selected by the chest before. Radio buttons exclude one another by default, and Qt
  // then does not let the selected one simply be unchecked, so clearing them needs its own check.
  for (QRadioButton* option : {f.Option1, f.Option2, f.Option3, f.Option4, f.Option5})
    EXPECT_FALSE(option->isChecked());
  EXPECT_EQ(f.Combo2->currentIndex(), 5);
}

TEST_F(ObjectInfoDisplay, EventAndEntranceTabsShowEveryFieldOfTheRecord) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::EventTrigger, 0);
  Form10& f = form();
  EXPECT_EQ(Of(f.Text1), "11");
  EXPECT_EQ(Of(f.Text2), "12");
  EXPECT_EQ(Of(f.Text4), "B1200");
  EXPECT_EQ(Of(Text36), "725505");

  Request(ObjectKind::ShortEntrance, 0);
  EXPECT_EQ(Of(f.Text1), "13");
  EXPECT_EQ(Of(f.Text2), "14");
  EXPECT_EQ(Of(f.Text4), "1FF");
  EXPECT_EQ(Of(f.Text7), "15");
  EXPECT_EQ(Of(f.Text5), "16");
  // A short entrance has no width byte, so the field reads 0.
  EXPECT_EQ(Of(f.Text6), "0");
  EXPECT_EQ(Of(Text36), "725505") << "the script position stays while other kinds are shown";

  Request(ObjectKind::LongEntrance, 0);
  EXPECT_EQ(Of(f.Text1), "17");
  EXPECT_EQ(Of(f.Text2), "18");
  EXPECT_EQ(Of(f.Text6), "83");
  EXPECT_EQ(Of(f.Text4), "1234");
  EXPECT_EQ(Of(f.Text7), "19");
  EXPECT_EQ(Of(f.Text5), "1A");

  // Map 2's objects once it is selected and drawn.
  SelectMap(kMap2);
  LoadObjects();
  Request(ObjectKind::LongEntrance, 0);
  // Map 2's records lie directly behind map 1's in the table, so a wrong start or count would show
  // a record of map 1 here.
  EXPECT_EQ(Of(f.Text1), "A0");
  EXPECT_EQ(Of(f.Text4), "2");
}

TEST_F(ObjectInfoDisplay, HandOverFieldsCarryTheRecordBytesAsDecimalText) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  const std::vector<QLineEdit*> bytes = {Text34, Text33, Text32, Text31, Text30, Text29, Text28, Text27, Text19};
  const std::vector<std::string> npc = {"0", "1", "38", "3", "10", "69", "16", "147", "253"};
  for (std::size_t j = 0; j < bytes.size(); ++j) EXPECT_EQ(Of(bytes[j]), npc[j]) << "byte " << j;
  // A chest has five bytes: the NPC's bytes 5 to 8 stay behind.
  Request(ObjectKind::Chest, 0);
  // Byte 4 is 10 in both records, so bytes 0 to 3 are the ones that prove the chest was written.
  const std::vector<std::string> chestThenNpc = {"12", "13", "43", "70", "10", "69", "16", "147", "253"};
  for (std::size_t j = 0; j < bytes.size(); ++j) EXPECT_EQ(Of(bytes[j]), chestThenNpc[j]) << "byte " << j;
}

TEST_F(ObjectInfoDisplay, ScrollBarStepsThroughTheKindAndTheTabStripStartsAtObjectZero) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::EventTrigger, 1);
  Form10& f = form();
  // A tab click shows object 0 of the new kind with the bar at 1.
  requests.clear();
  // QTabBar counts from 0, so index 1 is tab 2. The bar stood at 2 for event trigger 1 and has to
  // return to 1.
  f.TabStrip1->setCurrentIndex(1);
  EXPECT_EQ(f.SelectedTab(), 2);
  EXPECT_EQ(Of(f.Text1), "C");
  EXPECT_EQ(f.HScroll1->maximum(), 3);
  EXPECT_EQ(f.HScroll1->value(), 1);
  EXPECT_EQ(f.Label10->text(), "1");
  // QLineEdit signals only a changed text. The blank in between makes the index a change even if
  // the field already held it.
  EXPECT_EQ(requests, (std::vector<std::string>{"", "0"}));
  // Selecting the tab that is selected changes nothing.
  requests.clear();
  f.SelectTab(2);
  EXPECT_TRUE(requests.empty());

  const char* xs[] = {"C", "20", "30"};
  for (int value = 1; value <= 3; ++value) {
    f.HScroll1->setValue(value);
    EXPECT_EQ(Of(Text38), std::to_string(value - 1));
    EXPECT_EQ(Of(f.Text1), xs[value - 1]);
    EXPECT_EQ(f.Label10->text().toStdString(), std::to_string(value));
  }
  // The bar stops at the last chest.
  f.HScroll1->setValue(4);
  // Qt limits the value to the maximum, so setting 4 leaves 3 and object 2 stays requested.
  EXPECT_EQ(f.HScroll1->value(), 3);
  EXPECT_EQ(Of(Text38), "2");
}

TEST_F(ObjectInfoDisplay, RequestingTheShownObjectAgainShowsItAfresh) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Chest, 1);
  Form10& f = form();
  // The edit marks the old display: 77 would remain if the second request were ignored.
  f.Text1->setText("77");
  requests.clear();
  Request(ObjectKind::Chest, 1);
  EXPECT_EQ(requests, (std::vector<std::string>{" ", "1"}));
  EXPECT_EQ(Of(f.Text1), "20");
}

TEST_F(ObjectInfoDisplay, AKindWithNoObjectsDisablesTheBarAndNothingRequestsBelowZero) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 1);
  Form10& f = form();
  EXPECT_TRUE(f.HScroll1->isEnabled());
  SelectMap(kEmptyMap);
  LoadObjects();
  // Tab 1 comes last because it is already selected, and selecting it first would do nothing.
  for (int tab : {2, 3, 4, 5, 1}) {
    f.SelectTab(tab);
    EXPECT_FALSE(f.HScroll1->isEnabled()) << "tab " << tab;
    EXPECT_GE(f.HScroll1->minimum(), 1);
  }
  // Keys on the disabled bar change nothing either.
  f.HScroll1->triggerAction(QScrollBar::SliderSingleStepSub);
  // The bar's value minus 1 is the requested index, so a value of 0 would show up here as "-1".
  for (const std::string& request : requests) EXPECT_EQ(request.find('-'), std::string::npos) << request;
}

TEST_F(ObjectInfoDisplay, AnIndexPastAnEarlierMapsCountIsShownWithTheBarAtItsNumber) {
  OpenAndLoadMap(kMap2);
  Request(ObjectKind::Chest, 0);
  Form10& f = form();
  EXPECT_EQ(f.HScroll1->maximum(), 1);
  SelectMap(kMap1);
  LoadObjects();
  Request(ObjectKind::Chest, 2);
  EXPECT_EQ(Of(f.Text1), "30");
  // The maximum has to grow from 1 to 3 before the value is set, or Qt would cut the value back to
  // 1.
  EXPECT_EQ(f.HScroll1->maximum(), 3);
  EXPECT_EQ(f.HScroll1->value(), 3);
  EXPECT_EQ(f.Label10->text(), "3");
}

TEST_F(ObjectInfoDisplay, SeveralHitsAreRequestedInTurnAndTheLastStays) {
  OpenAndLoadMap(kMap1);
  window->RequestObjects({{ObjectKind::Npc, 0}, {ObjectKind::Chest, 2}});
  Form10& f = form();
  EXPECT_EQ(f.SelectedTab(), 2);
  EXPECT_EQ(Of(f.Text1), "30");
  EXPECT_EQ(Of(Text38), "2");
}

TEST_F(ObjectInfoDisplay, BlankOrUnreadableRequestsShowNothing) {
  OpenAndLoadMap(kMap1);
  // Each text differs from the one before, so the handler runs for each. -1 and 256 lie just
  // outside the indexes 0 to 255.
  for (const char* text : {" ", "", "  ", "x", "-1", "256"}) {
    Text38->setText(QString::fromLatin1(text));
    EXPECT_EQ(window->Loaded(), nullptr) << '"' << text << '"';
  }
  // A number with blanks around it is a request.
  Text38->setText(" 1 ");
  ASSERT_NE(window->Loaded(), nullptr);
  // No tab was chosen, so the index applies to the NPC tab on which the window loads.
  EXPECT_EQ(Of(window->Loaded()->Text1), "E01FF");
}

TEST_F(ObjectInfoDisplay, AClosedWindowIsLoadedAfreshByTheNextRequest) {
  OpenAndLoadMap(kMap1);
  int loads = 0;
  window->SetOnLoad([&](Form10&) { ++loads; });
  Request(ObjectKind::Chest, 1);
  Form10* first = window->Loaded();
  ASSERT_NE(first, nullptr);
  first->close();
  EXPECT_EQ(window->Loaded(), nullptr);
  Request(ObjectKind::EventTrigger, 0);
  ASSERT_NE(window->Loaded(), nullptr);
  EXPECT_TRUE(window->Loaded()->isVisible());
  // A fresh window starts on the NPC tab, so the request also has to move it to tab 3.
  EXPECT_EQ(window->Loaded()->SelectedTab(), 3);
  EXPECT_EQ(Of(window->Loaded()->Text1), "11");
  EXPECT_EQ(loads, 2);
}

TEST_F(ObjectInfoDisplay, EventEditorOpensOnlyForNpcsAndEventTriggers) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  std::vector<std::string> opened;
  // Records the script position at the moment of opening. An opening from tab 2, 4 or 5 would add
  // a further entry to the three expected below.
  f.SetEventEditorOpener([&] { opened.push_back(Of(Text36)); });
  f.Event_Editor->trigger();
  for (int tab : {2, 4, 5}) {
    f.SelectTab(tab);
    f.Event_Editor->trigger();
  }
  Request(ObjectKind::EventTrigger, 0);
  f.Event_Editor->trigger();
  // The NPC's script again, although an event trigger was shown last.
  Request(ObjectKind::Npc, 0);
  f.Event_Editor->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{"787201", "725505", "787201"}));
}

}  // namespace
}  // namespace ombrivale::testing
