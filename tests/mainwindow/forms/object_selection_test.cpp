#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/forms/event_script_window.h"
#include "events/forms/form9.h"
#include "mainwindow/forms/built_map_fixture.h"
#include "mainwindow/forms/world_map_image.h"
#include "objects/data/object_records.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"

namespace ombrivale::testing {
namespace {

// The maps of the test image: 5 and 6 draw the same layers and carry
// objects of every kind, map 7 has none. Maps 0 and 1 carry the objects of
// the two world maps.
constexpr int kMap5 = BuildableMap::kMap, kMap6 = 6, kEmptyMap = 7;

// One object of the test image: its map, kind, index within the kind and
// record bytes, and whether no other object lies on the cell it is clicked
// at (its first cell).
struct PlacedObject {
  int map;
  ObjectKind kind;
  int index;
  ObjectRecord bytes;
  bool alone;
};

// Where the records of maps 5 and 6 begin, counted from each kind's record
// base (chests have an area of their own).
std::uint16_t ListStart(ObjectKind kind) { return kind == ObjectKind::Chest ? 0x10 : 0x400; }

const std::vector<PlacedObject>& Objects() {
  using K = ObjectKind;
  static const std::vector<PlacedObject> objects = {
      // Map 5. NPC 0: script C0300, palette 1 (bit 5 set), flag 1EE1:4, at
      // (5, 6) slow, sprite 10, vehicle 2 walking over with movement 3,
      // facing Right, not turning.
      {kMap5, K::Npc, 0, {0x00, 0x01, 0x26, 0x03, 0x05, 0x46, 0x10, 0x93, 0xFD}, true},
      // NPC 1 stands on chest 0.
      {kMap5, K::Npc, 1, {0x34, 0x12, 0x08, 0x00, 0x07, 0x02, 0x03, 0x00, 0x00}, false},
      // Chest 0: flag 5:3, bits 1 and 2, "Item", contents A.
      {kMap5, K::Chest, 0, {0x07, 0x02, 0x2B, 0x46, 0x0A}, false},
      {kMap5, K::Chest, 1, {0x0E, 0x09, 0xFF, 0x11, 0x05}, true},
      // Column 255, one cell left of the view's first column.
      {kMap5, K::Chest, 2, {0xFF, 0x0A, 0x00, 0x00, 0x00}, true},
      // Event trigger 0: script B1200. Trigger 1 lies on short entrance 0.
      {kMap5, K::EventTrigger, 0, {0x09, 0x03, 0x00, 0x10, 0x01}, true},
      {kMap5, K::EventTrigger, 1, {0x0B, 0x04, 0x50, 0x00, 0x00}, false},
      // Short entrance 0: to map 1FF at (15, 16).
      {kMap5, K::ShortEntrance, 0, {0x0B, 0x04, 0xFF, 0x01, 0x15, 0x16}, false},
      // Long entrance 0: three cells to the right of (10, 5), to map 1234.
      {kMap5, K::LongEntrance, 0, {0x0A, 0x05, 0x03, 0x34, 0x12, 0x19, 0x1A}, true},

      // Map 6.
      {kMap6, K::Npc, 0, {0xFF, 0xFF, 0xC3, 0xFF, 0x02, 0xC3, 0x57, 0x6F, 0x02}, true},
      {kMap6, K::Chest, 0, {0x0C, 0x0D, 0x07, 0x80, 0xFF}, true},
      {kMap6, K::EventTrigger, 0, {0x03, 0x0C, 0xFF, 0xFF, 0xFF}, true},
      {kMap6, K::ShortEntrance, 0, {0x04, 0x0E, 0x02, 0x00, 0x72, 0x73}, true},
      // Long entrance 0: three cells down from (10, 5).
      {kMap6, K::LongEntrance, 0, {0x0A, 0x05, 0x83, 0x01, 0x00, 0x92, 0x93}, true},
  };
  return objects;
}

const PlacedObject& ObjectOf(int map, ObjectKind kind, int index) {
  for (const PlacedObject& o : Objects())
    if (o.map == map && o.kind == kind && o.index == index) return o;
  throw std::logic_error("no such object");
}

// The cell an object is clicked at: an NPC's column byte 4 and row byte 5
// bits 0-5, the others' bytes 0 and 1.
QPoint CellOf(const PlacedObject& o) {
  if (o.kind == ObjectKind::Npc) return {o.bytes[4], o.bytes[5] & 0x3F};
  return {o.bytes[0], o.bytes[1]};
}

// The script of NPC 0 on map 5: a lone end command.
constexpr ImagePosition kNpcScript = 0x0C0300;
constexpr std::uint8_t kEndCommand = 0xFE;

std::string Describe(const PlacedObject& o) {
  return "map " + std::to_string(o.map) + " kind " + std::to_string(static_cast<int>(o.kind)) + " object " +
         std::to_string(o.index);
}

class ObjectSelection : public BuiltMapTest {
 protected:
  ObjectSelection() : worlds(image) {
    // Maps 6 and 7 draw as map 5 does.
    const MapPropertiesRecord record = [this] {
      MapPropertiesRecord r{};
      for (std::size_t j = 0; j < r.size(); ++j) r[j] = image.At(MapPropertiesPosition(kMap5) + static_cast<int>(j));
      return r;
    }();
    for (int m : {kMap6, kEmptyMap}) image.Put(MapPropertiesPosition(m), std::span<const std::uint8_t>(record));

    // The lists of maps 5 and 6, one after the other; map 7's list is empty.
    for (ObjectKind kind : kObjectKinds) {
      const ObjectTable& table = ObjectTableOf(kind);
      std::vector<std::uint8_t> bytes;
      int lengths[2] = {0, 0};
      for (int m : {kMap5, kMap6})
        for (const PlacedObject& o : Objects())
          if (o.map == m && o.kind == kind) {
            bytes.insert(bytes.end(), o.bytes.begin(), o.bytes.begin() + table.recordSize);
            lengths[m - kMap5] += table.recordSize;
          }
      PutObjectListLengths(image, kind, kMap5, ListStart(kind), {lengths[0], lengths[1], 0});
      image.Put(table.recordBase + ListStart(kind), std::span<const std::uint8_t>(bytes));
    }

    // World 1 (map 0): a second event trigger on its short entrance's cell.
    PutObjectListLengths(image, ObjectKind::EventTrigger, 0, 0x380, {10, 5});
    const auto e = TwoWorldMaps::kEntrance[0];
    const auto t = TwoWorldMaps::kEvent[0];
    const auto t1 = TwoWorldMaps::kEvent[1];
    image.Put(kEventTriggerTable + 0x380, {static_cast<std::uint8_t>(t.x), static_cast<std::uint8_t>(t.y), 0, 0, 0,
                                           static_cast<std::uint8_t>(e.x), static_cast<std::uint8_t>(e.y), 0x20, 0, 0,
                                           static_cast<std::uint8_t>(t1.x), static_cast<std::uint8_t>(t1.y), 0, 0, 0});

    // World 1 counts an NPC, a chest and a long entrance too, which are
    // never searched there.
    PutObjectListLengths(image, ObjectKind::Npc, 0, 0x380, {9});
    PutObjectListLengths(image, ObjectKind::Chest, 0, 0, {5});
    PutObjectListLengths(image, ObjectKind::LongEntrance, 0, 0x380, {7});

    EXPECT_EQ(image.At(kNpcScript), 0);
    image.Put(kNpcScript, {kEndCommand});

    QObject::connect(form->Text38, &QLineEdit::textChanged,
                     [this](const QString& text) { requests.push_back(text.toStdString()); });
  }

  void TickOverlayBoxes(bool npcs, bool chests, bool events, bool entrances) {
    form->Check1->setChecked(npcs);
    form->Check2->setChecked(chests);
    form->Check3->setChecked(events);
    form->Check4->setChecked(entrances);
  }
  // Opens the image with every overlay box ticked and shows map 5 (selected
  // and built, the markers drawn), the objects tool selected.
  void OpenWithObjects(int map = kMap5) {
    TickOverlayBoxes(true, true, true, true);
    OpenThroughMenu(image);
    ShowMap(map);
    form->Option12->setChecked(true);
  }
  void ShowMap(int map) {
    SelectMap(map);
    form->Command3->click();
  }

  // A left click with the objects tool on map cell `cell` of the view as it
  // is scrolled now.
  void ClickCell(QPoint cell) {
    const bool world = state().WorldMapMode;
    const int h = (world ? form->HScroll2 : form->HScroll1)->value();
    const int v = (world ? form->VScroll2 : form->VScroll1)->value();
    ClickAt(CellPoint(cell.x() - h, cell.y() - v));
  }

  Form10* shown() { return form->ObjectInfo().Loaded(); }

  // The window shows object `index` of `kind`, on its tab, with the record
  // bytes handed over and every field the tab fills taken from them.
  ::testing::AssertionResult Shows(ObjectKind kind, int index, const ObjectRecord& bytes) {
    Form10* f = shown();
    if (f == nullptr || !f->isVisible()) return ::testing::AssertionFailure() << "the window is not shown";
    auto fail = [](const std::string& what, const QString& is, const std::string& shouldBe) {
      return ::testing::AssertionFailure() << what << " is \"" << is.toStdString() << "\", not \"" << shouldBe << "\"";
    };
    if (f->SelectedTab() != static_cast<int>(kind))
      return ::testing::AssertionFailure() << "tab " << f->SelectedTab() << " is selected";
    if (form->Text38->text() != QString::number(index))
      return fail("Text38", form->Text38->text(), std::to_string(index));
    const std::array<QLineEdit*, 9> handOver = {form->Text34, form->Text33, form->Text32, form->Text31, form->Text30,
                                                form->Text29, form->Text28, form->Text27, form->Text19};
    // (The palette field's rewrite of an NPC's byte 2 leaves it as loaded.)
    for (int j = 0; j < RecordSize(kind); ++j)
      if (handOver[static_cast<std::size_t>(j)]->text() != QString::number(bytes[static_cast<std::size_t>(j)]))
        return fail("hand-over byte " + std::to_string(j), handOver[static_cast<std::size_t>(j)]->text(),
                    std::to_string(bytes[static_cast<std::size_t>(j)]));

    const ObjectInfoDisplay d = DecodeObjectFields(kind, bytes);
    const std::pair<QLineEdit*, const std::optional<std::string>*> texts[] = {{f->Text1, &d.Text1},
                                                                              {f->Text2, &d.Text2},
                                                                              {f->Text4, &d.Text4},
                                                                              {f->Text5, &d.Text5},
                                                                              {f->Text6, &d.Text6},
                                                                              {f->Text7, &d.Text7},
                                                                              {form->Text36, &d.scriptPositionText}};
    for (const auto& [field, text] : texts)
      if (*text && field->text().toStdString() != **text)
        return fail(field->objectName().toStdString(), field->text(), **text);
    if (d.notesText && form->Text20->toPlainText().toStdString() != *d.notesText)
      return fail("Text20", form->Text20->toPlainText(), *d.notesText);
    const std::pair<QComboBox*, const std::optional<int>*> lists[] = {
        {f->Combo1, &d.Combo1}, {f->Combo2, &d.Combo2}, {f->Combo3, &d.Combo3}, {f->Combo4, &d.Combo4}};
    for (const auto& [list, entry] : lists)
      if (*entry && list->currentIndex() != **entry)
        return ::testing::AssertionFailure()
               << list->objectName().toStdString() << " shows entry " << list->currentIndex() << ", not " << **entry;
    const std::pair<QCheckBox*, const std::optional<bool>*> boxes[] = {
        {f->Check1, &d.Check1}, {f->Check2, &d.Check2}, {f->Check3, &d.Check3}};
    for (const auto& [box, checked] : boxes)
      if (*checked && box->isChecked() != **checked)
        return ::testing::AssertionFailure() << box->objectName().toStdString() << " is " << box->isChecked();
    if (d.Option) {
      const QRadioButton* options[] = {f->Option1, f->Option2, f->Option3, f->Option4, f->Option5};
      for (int k = 1; k <= 5; ++k)
        if (options[k - 1]->isChecked() != (k == *d.Option))
          return ::testing::AssertionFailure() << "option " << k << " is " << options[k - 1]->isChecked();
    }
    if (f->HScroll1->value() != index + 1 || f->Label10->text() != QString::number(index + 1))
      return ::testing::AssertionFailure() << "the scroll bar stands at " << f->HScroll1->value();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Shows(const PlacedObject& o) { return Shows(o.kind, o.index, o.bytes); }

  TwoWorldMaps worlds;
  // Every text the request field took, in order.
  std::vector<std::string> requests;
};

TEST_F(ObjectSelection, ClickingAnObjectShowsItsTabAndEveryFieldOfItsRecord) {
  OpenWithObjects();
  for (int map : {kMap5, kMap6}) {
    if (map != kMap5) ShowMap(map);
    for (const PlacedObject& o : Objects()) {
      // Column 255 lies outside the view.
      if (o.map != map || !o.alone || CellOf(o).x() > 15) continue;
      SCOPED_TRACE(Describe(o));
      ClickCell(CellOf(o));
      EXPECT_TRUE(Shows(o));
      EXPECT_EQ(shown()->HScroll1->maximum(), state().Objects.MapCount(o.kind));
    }
  }
}

TEST_F(ObjectSelection, TheFieldsShowTheRecordsInTheWindowsTextForms) {
  OpenWithObjects();
  struct Case {
    ObjectKind kind;
    int index;
    std::vector<std::pair<QLineEdit * Form10::*, const char*>> fields;
    const char* Text36;  // nullptr: left as it was
    const char* Text20;
  };
  using F = Form10;
  const std::vector<Case> cases = {
      {ObjectKind::Npc,
       0,
       {{&F::Text1, "C0300"},
        {&F::Text2, "1"},
        {&F::Text4, "1EE1:4"},
        {&F::Text5, "5"},
        {&F::Text6, "6"},
        {&F::Text7, "10"}},
       "787201",
       nullptr},
      {ObjectKind::Chest, 1, {{&F::Text1, "E"}, {&F::Text2, "9"}, {&F::Text4, "1F:7"}}, nullptr, "5"},
      {ObjectKind::EventTrigger, 0, {{&F::Text1, "9"}, {&F::Text2, "3"}, {&F::Text4, "B1200"}}, "725505", nullptr},
      {ObjectKind::LongEntrance,
       0,
       {{&F::Text1, "A"},
        {&F::Text2, "5"},
        {&F::Text4, "1234"},
        {&F::Text7, "19"},
        {&F::Text5, "1A"},
        {&F::Text6, "3"}},
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    const PlacedObject& o = ObjectOf(kMap5, c.kind, c.index);
    SCOPED_TRACE(Describe(o));
    form->Text36->setText(QStringLiteral("1"));
    form->Text20->setPlainText(QStringLiteral(" "));
    ClickCell(CellOf(o));
    ASSERT_NE(shown(), nullptr);
    for (const auto& [field, text] : c.fields)
      EXPECT_EQ((shown()->*field)->text().toStdString(), text) << (shown()->*field)->objectName().toStdString();
    EXPECT_EQ(form->Text36->text().toStdString(), c.Text36 ? c.Text36 : "1");
    EXPECT_EQ(form->Text20->toPlainText().toStdString(), c.Text20 ? c.Text20 : " ");
  }
  // The NPC's lists and boxes.
  ClickCell(CellOf(ObjectOf(kMap5, ObjectKind::Npc, 0)));
  Form10& f = *shown();
  EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Arcanix Armor"));
  EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("Right"));
  EXPECT_EQ(f.Combo3->currentText(), QStringLiteral("Slow"));
  EXPECT_EQ(f.Combo4->currentText(), QStringLiteral("3"));
  EXPECT_TRUE(f.Check1->isChecked());
  EXPECT_FALSE(f.Check2->isChecked());
  EXPECT_FALSE(f.Check3->isChecked()) << "the NPC does not turn when spoken to";
}

TEST_F(ObjectSelection, WhereObjectsOverlapEachIsRequestedAndTheLastStaysShown) {
  OpenWithObjects();
  using K = ObjectKind;

  // An NPC on a chest: the chest.
  requests.clear();
  ClickCell(CellOf(ObjectOf(kMap5, K::Chest, 0)));
  EXPECT_TRUE(Shows(ObjectOf(kMap5, K::Chest, 0)));
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 2), (std::vector<std::string>{" ", "1"}))
      << "NPC 1 is requested first";
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()), (std::vector<std::string>{" ", "0"}));

  // On a map, an event trigger on a short entrance: the entrance.
  ClickCell(CellOf(ObjectOf(kMap5, K::ShortEntrance, 0)));
  EXPECT_TRUE(Shows(ObjectOf(kMap5, K::ShortEntrance, 0)));

  // On a world map the entrance is tested first: the event trigger.
  form->Verdance->trigger();
  ASSERT_TRUE(state().WorldMapMode);
  const auto cell = TwoWorldMaps::kEntrance[0];
  ClickCell({cell.x, cell.y});
  EXPECT_TRUE(
      Shows(K::EventTrigger, 1, {static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(cell.y), 0x20, 0, 0}));
  EXPECT_EQ(form->Text36->text(), QString::number(0x0A0200 + 0x20 + 1));
}

TEST_F(ObjectSelection, ALongEntranceIsHitOnTheCellsOfItsMarkerOnly) {
  OpenWithObjects();
  struct Case {
    int map;
    int col, row;
    bool hit;
  };
  const std::vector<Case> cases = {
      // W = 3 at (10, 5): columns 10 to 13 of row 5.
      {kMap5, 9, 5, false},
      {kMap5, 10, 5, true},
      {kMap5, 12, 5, true},
      {kMap5, 13, 5, true},
      {kMap5, 14, 5, false},
      {kMap5, 10, 6, false},
      // W = 0x83 at (10, 5): rows 5 to 7 of column 10.
      {kMap6, 10, 4, false},
      {kMap6, 10, 5, true},
      {kMap6, 10, 7, true},
      {kMap6, 10, 8, false},
      {kMap6, 11, 5, false},
  };
  int shownMap = kMap5;
  for (const Case& c : cases) {
    if (c.map != shownMap) {
      ShowMap(c.map);
      shownMap = c.map;
    }
    SCOPED_TRACE("map " + std::to_string(c.map) + " cell (" + std::to_string(c.col) + ", " + std::to_string(c.row) +
                 ")");
    requests.clear();
    ClickCell({c.col, c.row});
    if (c.hit) {
      EXPECT_TRUE(Shows(ObjectOf(c.map, ObjectKind::LongEntrance, 0)));
    } else {
      EXPECT_TRUE(requests.empty());
    }
  }
}

TEST_F(ObjectSelection, OnlyTickedKindsWithObjectsOnTheMapAreSearched) {
  OpenWithObjects();
  const PlacedObject& chest = ObjectOf(kMap5, ObjectKind::Chest, 1);

  // The "Treasure" box cleared: its chests are not hit.
  form->Check2->setChecked(false);
  ClickCell(CellOf(chest));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(shown(), nullptr);
  form->Check2->setChecked(true);

  // A map without objects keeps map 5's records behind counts of 0: every
  // box ticked, nothing is hit.
  SelectMap(kEmptyMap);
  for (ObjectKind kind : kObjectKinds) ASSERT_EQ(state().Objects.Records(kind).count, 0);
  for (const PlacedObject& o : Objects()) {
    if (o.map != kMap5 || CellOf(o).x() > 15) continue;
    SCOPED_TRACE(Describe(o));
    ClickCell(CellOf(o));
  }
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(ObjectSelection, NpcsAreFoundWhereTheirMarkersWereLastDrawn) {
  TickOverlayBoxes(false, true, true, true);
  OpenThroughMenu(image);
  ShowMap(kMap5);
  form->Option12->setChecked(true);
  const PlacedObject& npc = ObjectOf(kMap5, ObjectKind::Npc, 0);

  // Ticked after the drawing: no NPC marker has been drawn there yet.
  form->Check1->setChecked(true);
  ClickCell(CellOf(npc));
  EXPECT_TRUE(requests.empty());

  form->Command2->click();
  ClickCell(CellOf(npc));
  EXPECT_TRUE(Shows(npc));
}

TEST_F(ObjectSelection, ClickingTheSameObjectAgainRequestsAndShowsItAgain) {
  OpenWithObjects();
  const PlacedObject& npc = ObjectOf(kMap5, ObjectKind::Npc, 0);
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE("click " + std::to_string(click));
    requests.clear();
    ClickCell(CellOf(npc));
    EXPECT_EQ(requests, (std::vector<std::string>{" ", "0"}));
    EXPECT_TRUE(Shows(npc));
    // An edit that was not saved is dropped by the next display.
    shown()->Text5->setText(QStringLiteral("33"));
  }
}

TEST_F(ObjectSelection, TheCellIsComparedAsBytes) {
  OpenWithObjects();
  // A release one cell left of the view's first column: column -1, that is 255.
  const PlacedObject& chest = ObjectOf(kMap5, ObjectKind::Chest, 2);
  const int y = CellPoint(0, chest.bytes[1]).y();
  form->Picture1_MouseUp(kLeftButton, 0, -40, y);
  form->Picture1_Click();
  EXPECT_EQ(state().PickCol, 255);
  EXPECT_TRUE(Shows(chest));
}

TEST_F(ObjectSelection, OnAWorldMapTheColumnGoesToTheNotesAndTheWorldScrollBarsPlaceTheCell) {
  OpenWithObjects();
  // The map scroll bars stand elsewhere; the world's are used.
  form->HScroll1->setValue(4);
  form->VScroll1->setValue(3);
  form->Verdance->trigger();
  ASSERT_TRUE(state().WorldMapMode);

  // No object there: only the notes.
  ClickAt(CellPoint(10, 7));
  EXPECT_EQ(form->Text20->toPlainText(), QStringLiteral("10"));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(shown(), nullptr);

  // Scrolled by (2, 1): view cell (1, 1) is the event trigger at (5, 4)...
  form->HScroll2->setValue(2);
  form->VScroll2->setValue(1);
  const auto event = TwoWorldMaps::kEvent[0];
  ClickAt(CellPoint(event.x - 2, event.y - 1));
  EXPECT_EQ(form->Text20->toPlainText(), QString::number(event.x));
  EXPECT_TRUE(Shows(ObjectKind::EventTrigger, 0,
                    {static_cast<std::uint8_t>(event.x), static_cast<std::uint8_t>(event.y), 0, 0, 0}));

  // ... and NPCs, chests and long entrances are not searched there: the
  // lists still hold map 5's, behind world 1's counts.
  for (ObjectKind kind : {ObjectKind::Npc, ObjectKind::Chest, ObjectKind::LongEntrance})
    ASSERT_EQ(state().Objects.Records(kind).count, 1);
  requests.clear();
  for (const PlacedObject& o : Objects()) {
    if (o.map != kMap5 || o.kind == ObjectKind::EventTrigger || o.kind == ObjectKind::ShortEntrance) continue;
    if (CellOf(o).x() > 15) continue;
    SCOPED_TRACE(Describe(o));
    ClickCell(CellOf(o));
  }
  EXPECT_TRUE(requests.empty());
}

TEST_F(ObjectSelection, TheWindowsScrollBarStepsThroughTheKind) {
  OpenWithObjects();
  ClickCell(CellOf(ObjectOf(kMap5, ObjectKind::Chest, 1)));
  ASSERT_TRUE(Shows(ObjectOf(kMap5, ObjectKind::Chest, 1)));
  Form10& f = *shown();
  EXPECT_EQ(f.HScroll1->maximum(), 3);
  for (int value : {3, 1}) {
    f.HScroll1->setValue(value);
    EXPECT_TRUE(Shows(ObjectOf(kMap5, ObjectKind::Chest, value - 1)));
  }
  // Another tab shows object 0 of its kind.
  f.TabStrip1->setCurrentIndex(4);
  EXPECT_TRUE(Shows(ObjectOf(kMap5, ObjectKind::LongEntrance, 0)));
}

TEST_F(ObjectSelection, SavingAnObjectWritesItsRecordOnlyAndLeavesTheMapsSavedStateAlone) {
  OpenWithObjects();
  std::vector<std::uint8_t> expected = image.bytes();

  struct Case {
    ObjectKind kind;
    int index;
    QLineEdit* Form10::*field;
    const char* typed;
    int byte;  // of the record, and what it becomes
    std::uint8_t written;
    bool painted;  // a tile painted before the object is saved
  };
  const Case cases[] = {
      {ObjectKind::Chest, 1, &Form10::Text1, "15", 0, 0x15, false},
      {ObjectKind::LongEntrance, 0, &Form10::Text7, "2B", 5, 0x2B, true},
  };
  for (const Case& c : cases) {
    const PlacedObject& o = ObjectOf(kMap5, c.kind, c.index);
    SCOPED_TRACE(Describe(o));
    if (c.painted) {
      form->Option10->setChecked(true);
      ClickAt(CellPoint(0, 15));
      ASSERT_FALSE(state().Saved);
      form->Option12->setChecked(true);
    }
    ClickCell(CellOf(o));
    ASSERT_TRUE(Shows(o));
    (shown()->*c.field)->setText(QString::fromLatin1(c.typed));
    shown()->Save->trigger();

    EXPECT_TRUE(boxes.shown.empty());
    const ImagePosition at = ObjectRecordPosition(c.kind, ListStart(c.kind), c.index) + c.byte;
    expected[static_cast<std::size_t>(at)] = c.written;
    EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), expected), std::vector<std::size_t>{});
    EXPECT_EQ(state().Saved, !c.painted) << "an object's save is not the map's";
    EXPECT_EQ(
        state().Objects.Records(c.kind).records[static_cast<std::size_t>(c.index)][static_cast<std::size_t>(c.byte)],
        c.written);
  }
}

TEST_F(ObjectSelection, EventEditorListsTheShownScriptAndTheWindowsCloseWithTheMainWindow) {
  OpenWithObjects();
  const PlacedObject& npc = ObjectOf(kMap5, ObjectKind::Npc, 0);
  ClickCell(CellOf(npc));
  ASSERT_TRUE(Shows(npc));
  QPointer<Form10> first(shown());

  // Closed by the user, the window is loaded afresh at the next click, with
  // its menu working.
  first->close();
  ClickCell(CellOf(npc));
  ASSERT_TRUE(Shows(npc));
  QPointer<Form10> second(shown());
  EXPECT_NE(second.data(), first.data());

  second->Event_Editor->trigger();
  Form9* script = LoadedEventScriptWindow(*form);
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->isVisible());
  EXPECT_EQ(script->Text3->text(), QStringLiteral("C0300"));

  form->close();
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(second->Unloaded());
  EXPECT_FALSE(script->isVisible());
}

}  // namespace
}  // namespace ombrivale::testing
