/*
 * These tests edit an object's fields in the window, trigger the Save menu action and compare the
 * file's bytes before and after. The fixture opens a synthetic image and loads a map, Request
 * shows one record, an edit changes a field, and SaveThroughMenu returns the file positions that
 * differ. Successful saves must touch exactly the expected record bytes and raise no message box;
 * refused saves must change nothing and show the expected message. The window, image and message
 * recorder are shared by all steps of a test, so table-driven tests show a record again for each
 * case, and those that alter the image also restore it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "objects/forms/object_info_fixture.h"

namespace ombrivale::testing {
namespace {

// Compared with the shown prompt character by character, so the \r\n line breaks and the wording
// have to match exactly.
constexpr const char* kChestFlagMessage =
    "Your byte:bit is in an incorrect format. The format must be x:y and your\r\n"
    "byte must be no greater than 1F and your bit must be no greater than 7";
// The two limits span 0xE01FF - 0xA0200 + 1 = 0x40000 positions, which is just what 18 bits can
// count.
constexpr const char* kNpcRangeMessage = "The event address must lie between 0xA0200 and 0xE01FF";

using Boxes = std::vector<std::pair<std::string, std::string>>;
using Edit = std::function<void(Form10&)>;

class ObjectInfoSaving : public ObjectInfoTest {
 protected:
  // Saves through the window's menu; the file positions that changed.
  std::vector<std::size_t> SaveThroughMenu() {
    // The snapshot is taken after the edit and just before the save, so the result holds only what
    // this one save changed, not what earlier saves in the same test wrote.
    const std::vector<std::uint8_t> before = FileBytes();
    // Drops boxes raised while the record was loaded or edited, so that callers judge only those
    // of the save itself.
    boxes.Clear();
    form().Save->trigger();
    return DifferingPositions(before, FileBytes());
  }
  Boxes Shown() const {
    Boxes out;
    for (const auto& s : boxes.shown) out.emplace_back(s.prompt, s.title.value_or("<none>"));
    return out;
  }
  std::uint8_t FileByte(ImagePosition position) const { return FileBytes().at(static_cast<std::size_t>(position)); }
};

// Returns the edit instead of performing it, because the case tables are built before any record
// is shown. The lambda keeps only the text pointer, so the text must outlive the table; string
// literals do.
Edit SetText(QLineEdit* Form10::*field, const char* text) {
  return [field, text](Form10& f) { (f.*field)->setText(QString::fromLatin1(text)); };
}
// Puts text into the edit line of an editable combo box without choosing an entry, so the save has
// to match the text against the list itself.
Edit TypeInList(QComboBox* Form10::*list, const char* text) {
  return [list, text](Form10& f) { (f.*list)->setEditText(QString::fromLatin1(text)); };
}

TEST_F(ObjectInfoSaving, SavingAnUneditedObjectWritesItsOwnBytes) {
  OpenAndLoadMap(kMap1);
  for (ObjectKind kind : kObjectKinds)
    for (int index = 0; index < static_cast<int>(RecordsOf(kind).map1.size()); ++index) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " object " + std::to_string(index));
      Request(kind, index);
      // Each save is compared with its own snapshot, so the byte rewritten for chest 1 does not
      // count as a change for the objects after it.
      const std::vector<std::size_t> changed = SaveThroughMenu();
      EXPECT_TRUE(boxes.shown.empty());
      if (kind == ObjectKind::Chest && index == 1) {
        // Two kind bits: the window shows the lowest, and a save keeps that one.
        const ImagePosition kindByte = TestRecordPosition(kind, kMap1, index) + 3;
        EXPECT_EQ(changed, (std::vector<std::size_t>{static_cast<std::size_t>(kindByte)}));
        EXPECT_EQ(FileByte(kindByte), 0x09);
      } else {
        EXPECT_TRUE(changed.empty());
      }
    }
}

TEST_F(ObjectInfoSaving, AnEditedFieldChangesExactlyItsBytes) {
  struct Case {
    // Goes into the failure trace, which is what tells the cases of one loop apart.
    const char* what;
    ObjectKind kind;
    int map, index;
    Edit edit;
    std::vector<std::pair<int, std::uint8_t>> changed;  // byte of the record, new value
  };
  // NPC 0 of map 1 starts with script C0300 and byte 2 = 0x26: bit 5, palette 1 in bits 2-4 and
  // the script's top two bits, 2. Palette 7 gives 0x20 + 0x1C + 2 = 0x3E. Flag 1EE0:1 adds bit 6,
  // giving 0x66. Scripts are stored relative to A0200, so typing A0200 clears the low bits to 0x24
  // and byte 1 to 0; byte 0 is already 0 and is not listed as changed. Y 40 loses its bit 6 to the
  // mask, and the 0x40 that remains is the speed.
  const Case cases[] = {
      {"NPC X typed as 1FF keeps 8 bits", ObjectKind::Npc, kMap1, 0, SetText(&Form10::Text5, "1FF"), {{4, 0xFF}}},
      {"NPC palette keeps bit 5 of byte 2", ObjectKind::Npc, kMap1, 0, SetText(&Form10::Text2, "7"), {{2, 0x3E}}},
      {"NPC flag 1EE0:1", ObjectKind::Npc, kMap1, 0, SetText(&Form10::Text4, "1EE0:1"), {{2, 0x66}, {3, 0x00}}},
      {"NPC script at the bank start",
       ObjectKind::Npc,
       kMap1,
       0,
       SetText(&Form10::Text1, "A0200"),
       {{1, 0x00}, {2, 0x24}}},
      {"NPC Y typed as 40 keeps 6 bits and the speed",
       ObjectKind::Npc,
       kMap1,
       0,
       SetText(&Form10::Text6, "40"),
       {{5, 0x40}}},
      {"NPC turning keeps bits 3-7 of byte 8",
       ObjectKind::Npc,
       kMap1,
       0,
       [](Form10& f) { f.Check3->setChecked(true); },
       {{8, 0xF9}}},
      {"NPC movement typed as an entry, on map 2",
       ObjectKind::Npc,
       kMap2,
       0,
       TypeInList(&Form10::Combo4, "12"),
       {{7, 0x0C}}},
      {"chest flag with blanks, another kind",
       ObjectKind::Chest,
       kMap1,
       0,
       [](Form10& f) {
         // Blanks are dropped before the flag is read: byte 1F and bit 7 become 0x1F * 8 + 7 =
         // 0xFF in byte 2. The chosen kind goes into byte 3.
         f.Text4->setText("1F : 7");
         f.Option2->setChecked(true);
       },
       {{2, 0xFF}, {3, 0x16}}},
      {"chest contents typed as an entry",
       ObjectKind::Chest,
       kMap1,
       2,
       TypeInList(&Form10::Combo2, "F ItemF        "),
       {{4, 0x0F}}},
      {"chest contents chosen",
       ObjectKind::Chest,
       kMap1,
       2,
       [](Form10& f) { f.Combo2->setCurrentIndex(200); },
       {{4, 200}}},
      {"event trigger script keeps 24 bits",
       ObjectKind::EventTrigger,
       kMap1,
       0,
       SetText(&Form10::Text4, "A0200"),
       {{3, 0x00}, {4, 0x00}}},
      {"entrance ignores its width field",
       ObjectKind::ShortEntrance,
       kMap1,
       0,
       [](Form10& f) {
         // The destination is stored low byte first, so 203 becomes 03 then 02. A short entrance
         // does not use Text6, so the unreadable ZZ must neither raise a warning nor stop the
         // save.
         f.Text4->setText("203");
         f.Text6->setText("ZZ");
       },
       {{2, 0x03}, {3, 0x02}}},
      {"long entrance width", ObjectKind::LongEntrance, kMap1, 1, SetText(&Form10::Text6, "85"), {{2, 0x85}}},
      {"long entrance destination on map 2",
       ObjectKind::LongEntrance,
       kMap2,
       0,
       SetText(&Form10::Text5, "7"),
       {{6, 0x07}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAndLoadMap(c.map);
    Request(c.kind, c.index);
    // The edit comes after Request, which fills the fields from the record and would otherwise
    // overwrite the typed text.
    c.edit(form());
    const ImagePosition record = TestRecordPosition(c.kind, c.map, c.index);
    std::vector<std::size_t> expected;
    // The comparison below depends on order, so a case lists its bytes from the lowest offset
    // upwards.
    for (const auto& [byte, value] : c.changed) expected.push_back(static_cast<std::size_t>(record + byte));
    // Comparing the whole list also catches a stray write anywhere else in the file, including
    // neighbouring records.
    EXPECT_EQ(SaveThroughMenu(), expected);
    EXPECT_TRUE(boxes.shown.empty());
    for (const auto& [byte, value] : c.changed) EXPECT_EQ(FileByte(record + byte), value) << "byte " << byte;
    // Put the test image back for the next case.
    image.Close();
    synthetic.WriteToTempFile();
  }
}

TEST_F(ObjectInfoSaving, EveryFailedCheckShowsItsMessageAndNothingIsWritten) {
  struct Case {
    const char* what;
    ObjectKind kind;
    Edit edit;
    // Several boxes are possible, in the order shown, because some checks carry on after a first
    // message.
    Boxes expected;
  };
  // The script length is judged by characters, so 0A0200 is refused although its value would fit.
  // In "1EE0 :4" the fifth character is no colon, and the sixth, the colon itself, is then read as
  // the bit number, hence the second box; in "1EE0-4" the sixth is a valid 4, so one box is
  // enough. E0200 lies 0x40000 past A0200 and would need a nineteenth bit.
  const Case cases[] = {
      {"six-character script position",
       ObjectKind::Npc,
       SetText(&Form10::Text1, "0A0200"),
       {{"The event address you've entered is too large", "Error"}}},
      {"flag bit 8", ObjectKind::Npc, SetText(&Form10::Text4, "1EE0:8"), {{"Your flag bit must 0 - 7", "Error"}}},
      {"blank inside the flag",
       ObjectKind::Npc,
       SetText(&Form10::Text4, "1EE0 :4"),
       {{"Your input must be in the following format xxxx:y", "error"},
        {"The number : you've entered is not valid hex", "Warning"}}},
      {"no colon in the fifth place",
       ObjectKind::Npc,
       SetText(&Form10::Text4, "1EE0-4"),
       {{"Your input must be in the following format xxxx:y", "error"}}},
      {"no hex digit in X",
       ObjectKind::Npc,
       SetText(&Form10::Text5, "G"),
       {{"The number G you've entered is not valid hex", "Warning"}}},
      {"chest flag byte 20", ObjectKind::Chest, SetText(&Form10::Text4, "20:0"), {{kChestFlagMessage, "Error"}}},
      {"chest flag bit 8", ObjectKind::Chest, SetText(&Form10::Text4, "1F:8"), {{kChestFlagMessage, "Error"}}},
      {"chest flag of five characters",
       ObjectKind::Chest,
       SetText(&Form10::Text4, "1F:07"),
       {{kChestFlagMessage, "Error"}}},
      {"chest flag without a colon",
       ObjectKind::Chest,
       SetText(&Form10::Text4, "5"),
       {{kChestFlagMessage, "Error"}, {"invalid hex", "I Pity The Fool"}}},
      {"empty X", ObjectKind::Chest, SetText(&Form10::Text1, ""), {{"invalid hex", "I Pity The Fool"}}},
      {"empty destination",
       ObjectKind::LongEntrance,
       SetText(&Form10::Text7, " "),
       {{"invalid hex", "I Pity The Fool"}}},
      {"event pointer not hex",
       ObjectKind::EventTrigger,
       SetText(&Form10::Text4, "B12X0"),
       {{"The number B12X0 you've entered is not valid hex", "Warning"}}},
      // The NPC's 18 bits hold script positions A0200 to E01FF only.
      {"empty script position", ObjectKind::Npc, SetText(&Form10::Text1, ""), {{kNpcRangeMessage, "Error"}}},
      {"script position below the bank",
       ObjectKind::Npc,
       SetText(&Form10::Text1, "A01FF"),
       {{kNpcRangeMessage, "Error"}}},
      {"script position past 18 bits",
       ObjectKind::Npc,
       SetText(&Form10::Text1, "E0200"),
       {{kNpcRangeMessage, "Error"}}},
      // Typed text that is no entry of its list.
      {"speed not in the list",
       ObjectKind::Npc,
       TypeInList(&Form10::Combo3, "Medium"),
       {{"The Speed you've entered is not in the list", "Error"}}},
      {"facing in other case",
       ObjectKind::Npc,
       TypeInList(&Form10::Combo2, "up"),
       {{"The Facing you've entered is not in the list", "Error"}}},
      {"contents typed as a number",
       ObjectKind::Chest,
       TypeInList(&Form10::Combo2, "A"),
       {{"The Contents you've entered is not in the list", "Error"}}},
  };
  // Opening once is enough: no case may write, so the file stays the same for all of them.
  OpenAndLoadMap(kMap1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Showing the record again replaces the bad text of the case before, which would otherwise add
    // its own message.
    Request(c.kind, 0);
    c.edit(form());
    EXPECT_TRUE(SaveThroughMenu().empty());
    // Order, number and titles must all match, including the difference between "Error" and
    // "error".
    EXPECT_EQ(Shown(), c.expected);
  }
}

TEST_F(ObjectInfoSaving, ARecordThatIsNotOnTheSelectedMapIsNotWritten) {
  struct Case {
    const char* what;
    // Receives the fixture so that a case can leave the image, map selection and loaded lists in a
    // state of its own.
    std::function<void(ObjectInfoSaving&)> arrange;
    ObjectKind kind;
    int index;
    // Only the beginning is fixed; the loop separately looks for the sentence saying that nothing
    // was saved.
    const char* messageStart;
  };
  const Case cases[] = {
      {"no object of the kind on the map", [](ObjectInfoSaving& t) { t.OpenAndLoadMap(kEmptyMap); }, ObjectKind::Chest,
       0, "This map has no chests."},
      {"an index past the count shows an earlier map's record",
       [](ObjectInfoSaving& t) {
         // Map 2 has a single chest, so index 2 (chest number 3) lies past its count while the
         // lists still hold a record from map 1.
         t.OpenAndLoadMap(kMap1);
         t.SelectMap(kMap2);
         t.LoadObjects();
       },
       ObjectKind::Chest, 2, "There is no chest number 3 on this map; its chests are numbered 1 to 1."},
      {"objects of another map",
       [](ObjectInfoSaving& t) {
         // There is no LoadObjects after the new selection, so the window still shows map 1's
         // triggers while map 2 is selected.
         t.OpenAndLoadMap(kMap1);
         t.SelectMap(kMap2);
       },
       ObjectKind::EventTrigger, 0, "The event triggers shown were not loaded for the map selected"},
      {"objects of an image opened before",
       [](ObjectInfoSaving& t) {
         t.OpenAndLoadMap(kMap1);
         t.OpenImage();
       },
       ObjectKind::Npc, 0, "The NPCs shown were not loaded for the map selected"},
      {"no map selected", [](ObjectInfoSaving& t) { t.OpenImage(); }, ObjectKind::LongEntrance, 0,
       "The long entrances shown were not loaded"},
      {"no image open", [](ObjectInfoSaving&) {}, ObjectKind::Npc, 0, "No image is open."},
      {"a record reaching into the next map's list", [](ObjectInfoSaving& t) { t.OpenAndLoadMap(kShortListMap); },
       ObjectKind::Npc, 1, "This record would reach into the NPCs of the next map."},
      {"a table changed since the load",
       [](ObjectInfoSaving& t) {
         t.OpenAndLoadMap(kMap1);
         // The table holds one two-byte word per map, so this moves the start of map 1's list
         // after its records were loaded.
         t.image.WriteWord(kShortEntranceTable + 2 * kMap1, 0x406);
         // The new word has to be in the file before SaveThroughMenu takes its snapshot, or it
         // could be counted as a change made by the save.
         t.image.Flush();
       },
       ObjectKind::ShortEntrance, 0, "The object table of this map has changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange(*this);
    Request(c.kind, c.index);
    // With no image open there is no file to compare. This branch does not clear the recorder
    // either, so a box raised by Request would also count against the single one expected below.
    if (!image.IsOpen()) {
      form().Save->trigger();
    } else {
      EXPECT_TRUE(SaveThroughMenu().empty());
    }
    // An assertion rather than an expectation, because the lines below index the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(boxes.shown[0].prompt.rfind(c.messageStart, 0), 0u) << boxes.shown[0].prompt;
    EXPECT_NE(boxes.shown[0].prompt.find("Nothing was saved."), std::string::npos);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    image.Close();
    synthetic.WriteToTempFile();
    boxes.Clear();
  }
}

TEST_F(ObjectInfoSaving, TheFirstRecordOfAShortListCanStillBeSaved) {
  OpenAndLoadMap(kShortListMap);
  // The count includes the second record, which reaches into the next map's list and is refused
  // when saved; the first lies wholly inside its own list.
  ASSERT_EQ(objects.NpcRecords.count, 2);
  Request(ObjectKind::Npc, 0);
  form().Text5->setText("5");
  const ImagePosition record =
      ObjectRecordPosition(ObjectKind::Npc, ObjectListStart(image, ObjectKind::Npc, kShortListMap), 0);
  // X is byte 4 of an NPC record, the only one that may change.
  EXPECT_EQ(SaveThroughMenu(), (std::vector<std::size_t>{static_cast<std::size_t>(record + 4)}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ObjectInfoSaving, AfterASaveTheWindowAndTheListHoldTheWrittenRecord) {
  OpenAndLoadMap(kMap1);
  Request(ObjectKind::Npc, 0);
  Form10& f = form();
  f.Text5->setText("1FF");
  // This is the script the record already holds, typed with blanks. They must be ignored, so only
  // the X byte differs in the save below.
  f.Text1->setText(" C 0300 ");
  ASSERT_EQ(SaveThroughMenu().size(), 1u);
  // Shown as written, from the list.
  EXPECT_EQ(f.Text5->text(), "FF");
  EXPECT_EQ(f.Text1->text(), "C0300");
  EXPECT_EQ(objects.NpcRecords.records[0][4], 0xFF);
  // The handed-over X is shown in decimal: 0xFF is 255.
  EXPECT_EQ(Text30->text(), "255");

  // Shown again before any redraw: the written X, so that a save of another
  // field does not put the old X back.
  Request(ObjectKind::Chest, 0);
  Request(ObjectKind::Npc, 0);
  EXPECT_EQ(f.Text5->text(), "FF");
  // Only Y is edited now. If the window had brought back the X from before the first save, byte 4
  // would turn up among the changed positions as well.
  f.Text6->setText("9");
  const ImagePosition record = TestRecordPosition(ObjectKind::Npc, kMap1, 0);
  EXPECT_EQ(SaveThroughMenu(), (std::vector<std::size_t>{static_cast<std::size_t>(record + 5)}));
  EXPECT_EQ(FileByte(record + 4), 0xFF);
  // Saved twice in a row: the same bytes.
  EXPECT_TRUE(SaveThroughMenu().empty());
}

TEST_F(ObjectInfoSaving, ANewPaletteKeepsTheLoadedFlagAndBitFive) {
  OpenAndLoadMap(kMap1);
  // Shown first so that its flag could linger in the window; the save of NPC 0 must use NPC 0's
  // own flag.
  Request(ObjectKind::Npc, 1);  // palette 0, flag 1F5F:7
  Request(ObjectKind::Npc, 0);  // palette 1, bit 5 set, flag 1EE1:4
  Form10& f = form();
  EXPECT_EQ(f.Text4->text(), "1EE1:4");
  f.Text2->setText("2");
  // Byte 2 goes from 0x26 to 0x20 + (2 << 2) + 2 = 0x2A, which is 42 in decimal.
  EXPECT_EQ(Text32->text(), "42") << "the palette goes into bits 2-4 of the handed-over byte 2";
  const ImagePosition record = TestRecordPosition(ObjectKind::Npc, kMap1, 0);
  // A flag left over from NPC 1 would also change byte 3 and so add a second position.
  EXPECT_EQ(SaveThroughMenu(), (std::vector<std::size_t>{static_cast<std::size_t>(record + 2)}));
  EXPECT_EQ(FileByte(record + 2), 0x2A);
}

}  // namespace
}  // namespace ombrivale::testing
