/*
 * Checks the conversion between raw object records and the text, list and check values of an edit
 * window, in both directions. DecodeObjectFields turns a record into display values, EntriesOf
 * makes entries of them, a test edits some, and EncodeObjectFields builds a record again or shows
 * messages and returns nothing. The encoder is also handed a loaded record, from which it keeps
 * NPC bits that no control shows. RecordingMessageBoxes gathers the messages over successive
 * saves, so a test that reuses one also sees those of its earlier saves.
 */
#include "objects/data/object_records.h"

#include <gtest/gtest.h>

#include <functional>

#include "objects/data/shown_entries.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::EntriesOf;
using testing::RecordingMessageBoxes;

constexpr const char* kChestFlagMessage =
    "Your byte:bit is in an incorrect format. The format must be x:y and your\r\n"
    "byte must be no greater than 1F and your bit must be no greater than 7";

using Shown = std::vector<std::pair<std::string, std::string>>;

Shown ShownBoxes(const RecordingMessageBoxes& boxes) {
  Shown out;
  for (const auto& s : boxes.shown) out.emplace_back(s.prompt, s.title.value_or("<none>"));
  return out;
}

// Bytes left out are zero. The list must not be longer than a record, since std::copy does not
// check the destination.
ObjectRecord Record(std::initializer_list<std::uint8_t> bytes) {
  ObjectRecord r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

// An NPC as its window shows it, ready to be edited.
ObjectInfoEntries NpcEntries(const ObjectRecord& record) {
  // Going through the decoder fills the controls with texts the encoder accepts, so a test that
  // edits one field gets messages about that field alone.
  return EntriesOf(DecodeObjectFields(ObjectKind::Npc, record));
}

TEST(ObjectRecords, NpcFieldsAreShownInTheirTextForms) {
  // Script 0x20100, palette 5, bit 5 set, flag 1EE0 + 0x2A bit 3 + 4 = 7,
  // X 0x1F, Y 5 at speed 3, sprite 0xA, movement 9 walking over, vehicle 2,
  // facing Left and not turning.
  const ObjectRecord record = Record({0x00, 0x01, 0xF6, 0x55, 0x1F, 0xC5, 0x0A, 0x99, 0x07});
  // The address is byte 0, byte 1 and the low two bits of byte 2, lowest first: 0x20100, shown as
  // C0300 after adding 0xA0200.
  const ObjectInfoDisplay d = DecodeObjectFields(ObjectKind::Npc, record);
  EXPECT_EQ(d.Text1, "C0300");
  // Decimal, unlike the other texts: 0xC0300 is 787200, and the text is one higher.
  EXPECT_EQ(d.scriptPositionText, "787201");
  EXPECT_EQ(d.Text2, "5");
  EXPECT_EQ(d.Text4, "1F0A:7");
  EXPECT_EQ(d.Text5, "1F");
  EXPECT_EQ(d.Text6, "5");
  EXPECT_EQ(d.Text7, "A");
  // Byte 7 is 0x99: its top two bits give 2 here, bit 4 sets Check1, bit 5 leaves Check2 clear and
  // the low nibble gives 9 for Combo4.
  EXPECT_EQ(d.Combo1, 2);
  EXPECT_EQ(d.Combo2, 3);
  EXPECT_EQ(d.Combo3, 3);
  EXPECT_EQ(d.Combo4, 9);
  EXPECT_EQ(d.Check1, true);
  EXPECT_EQ(d.Check2, false);
  EXPECT_EQ(d.Check3, false);
  // The NPC tab has no option buttons and does not touch the notes.
  EXPECT_FALSE(d.Option.has_value());
  EXPECT_FALSE(d.notesText.has_value());
}

// A control that a tab does not use must stay without a value rather than become zero or empty.
// The zero record makes clear that presence depends on the kind, not on the data.
TEST(ObjectRecords, EachTabFillsOnlyItsOwnControls) {
  const ObjectRecord record{};
  struct Case {
    ObjectKind kind;
    const char* filled;  // one letter per control: 1 2 4 5 6 7 Text, a b c d Combo, x y z Check, o Option, s n
  };
  // The letters must follow the order of the controls table below, because the strings are
  // compared as built.
  const Case cases[] = {
      {ObjectKind::Npc, "124567abcdxyzs"},
      {ObjectKind::Chest, "124bxyzon"},
      {ObjectKind::EventTrigger, "124s"},
      {ObjectKind::ShortEntrance, "124567"},
      {ObjectKind::LongEntrance, "124567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const ObjectInfoDisplay d = DecodeObjectFields(c.kind, record);
    std::string filled;
    const std::pair<char, bool> controls[] = {
        {'1', d.Text1.has_value()},  {'2', d.Text2.has_value()},  {'4', d.Text4.has_value()},
        {'5', d.Text5.has_value()},  {'6', d.Text6.has_value()},  {'7', d.Text7.has_value()},
        {'a', d.Combo1.has_value()}, {'b', d.Combo2.has_value()}, {'c', d.Combo3.has_value()},
        {'d', d.Combo4.has_value()}, {'x', d.Check1.has_value()}, {'y', d.Check2.has_value()},
        {'z', d.Check3.has_value()}, {'o', d.Option.has_value()}, {'s', d.scriptPositionText.has_value()},
        {'n', d.notesText.has_value()},
    };
    for (const auto& [letter, set] : controls)
      if (set) filled.push_back(letter);
    EXPECT_EQ(filled, c.filled);
  }
}

// The flag number is byte 3 times four plus the top two bits of byte 2. Its low three bits are the
// bit, and the rest is added to 0x1EE0. For 0xC0 and 0xFF the number is 0x3FF, which splits into
// 0x7F and 7: 1F5F:7.
TEST(ObjectRecords, NpcEventFlagRoundTrips) {
  struct Case {
    std::uint8_t byte2, byte3;
    const char* text;
  };
  const Case cases[] = {
      {0x00, 0x01, "1EE0:4"}, {0xC0, 0xFF, "1F5F:7"}, {0x40, 0x00, "1EE0:1"}, {0x00, 0x00, "1EE0:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ObjectRecord record = Record({0, 0, c.byte2, c.byte3, 0, 0, 0, 0, 0});
    EXPECT_EQ(DecodeObjectFields(ObjectKind::Npc, record).Text4, c.text);
    // Entries and hand-over both come from a zero record, so the flag bits checked below can come
    // only from the typed text.
    ObjectInfoEntries entries = NpcEntries(ObjectRecord{});
    entries.Text4 = c.text;
    RecordingMessageBoxes boxes;
    const auto saved = EncodeObjectFields(ObjectKind::Npc, entries, ObjectRecord{}, boxes);
    ASSERT_TRUE(saved.has_value()) << ::testing::PrintToString(boxes.Prompts());
    EXPECT_EQ((*saved)[3], c.byte3);
    EXPECT_EQ((*saved)[2] & 0xC0, c.byte2 & 0xC0);
  }
}

TEST(ObjectRecords, NpcBitsNoControlShowsComeFromTheHandOver) {
  // 0x20 in byte 2 and the top five bits of byte 8 have no control, so they survive a save only
  // through the record passed as hand-over.
  const ObjectRecord loaded = Record({0x00, 0x00, 0x20, 0x00, 0, 0, 0, 0, 0xF8});
  ObjectInfoEntries entries = NpcEntries(loaded);
  entries.Text2 = "6";  // another palette
  entries.Check3 = true;
  RecordingMessageBoxes boxes;
  auto saved = EncodeObjectFields(ObjectKind::Npc, entries, loaded, boxes);
  ASSERT_TRUE(saved.has_value());
  // The palette sits in bits 2 to 4: 6 becomes 0x18, and the kept bit makes it 0x38.
  EXPECT_EQ((*saved)[2], 0x20 | (6 << 2));
  EXPECT_EQ((*saved)[8], 0xF8);
  // The same entries over a hand-over without those bits store none of them.
  saved = EncodeObjectFields(ObjectKind::Npc, entries, ObjectRecord{}, boxes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[2], 6 << 2);
  EXPECT_EQ((*saved)[8], 0x00);
}

TEST(ObjectRecords, NpcTurnToTalkIsTheInverseOfItsBit) {
  // With 0x04 set the check is off. Ticking it must clear the bit even though the hand-over still
  // has it: bits that have a control come from the entries.
  const ObjectRecord loaded = Record({0, 0, 0, 0, 0, 0, 0, 0, 0x04});
  const ObjectInfoDisplay d = DecodeObjectFields(ObjectKind::Npc, loaded);
  EXPECT_EQ(d.Check3, false);
  EXPECT_EQ(d.Combo2, 0);
  ObjectInfoEntries entries = EntriesOf(d);
  entries.Check3 = true;
  RecordingMessageBoxes boxes;
  const auto saved = EncodeObjectFields(ObjectKind::Npc, entries, loaded, boxes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[8], 0x00);
}

// Decoding a record and saving the unedited window gives the record back, for
// every value of every byte of every kind (the other bytes held at a mixed
// pattern).
TEST(ObjectRecords, EveryByteOfEveryKindRoundTrips) {
  const ObjectRecord pattern = Record({0x5A, 0xA5, 0x3C, 0xC3, 0x96, 0x69, 0x0F, 0xF0, 0x81});
  for (ObjectKind kind : kObjectKinds) {
    const int size = RecordSize(kind);
    for (int byte = 0; byte < size; ++byte) {
      for (int value = 0; value < 256; ++value) {
        ObjectRecord record = pattern;
        // Zeros past the record size let whole arrays be compared, for example bytes 5 to 8 of a
        // chest.
        for (int j = size; j < 9; ++j) record[static_cast<std::size_t>(j)] = 0;
        record[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(value);
        ObjectRecord expected = record;
        // A chest keeps the lowest of its kind bits only.
        if (kind == ObjectKind::Chest) {
          // kinds & -kinds isolates the lowest set bit: 0x48 becomes 0x08, and 0 stays 0. The low
          // three bits belong to the checks and are kept.
          const int kinds = expected[3] & 0xF8;
          expected[3] = static_cast<std::uint8_t>((expected[3] & 0x07) | (kinds & -kinds));
        }
        RecordingMessageBoxes boxes;
        // The record is its own hand-over, so NPC bits without a control come back and equality
        // can hold for all 256 values.
        const auto saved = EncodeObjectFields(kind, EntriesOf(DecodeObjectFields(kind, record)), record, boxes);
        ASSERT_TRUE(saved.has_value()) << "kind " << static_cast<int>(kind) << " byte " << byte << " value " << value
                                       << ::testing::PrintToString(boxes.Prompts());
        ASSERT_EQ(*saved, expected) << "kind " << static_cast<int>(kind) << " byte " << byte << " value " << value;
      }
    }
  }
}

// One save of the NPC tab with one field changed from a plain NPC: the
// messages it shows, and the bytes it builds when it shows none.
struct NpcSaveCase {
  const char* name;
  std::function<void(ObjectInfoEntries&)> edit;
  Shown messages;
  // Null in the cases that expect messages, since there is no record to look at then.
  std::function<void(const ObjectRecord&)> check;
};

// Bad addresses, flags, empty numbers and unlisted entries show a message and stop the save, while
// numbers too wide for their bits are cut down silently. A record must come back exactly when no
// message was shown.
TEST(ObjectRecords, NpcSaveChecksItsFields) {
  // Builds a check of one byte. The mask narrows it to one field where several share the byte.
  const auto bytes = [](std::size_t index, std::uint8_t value, std::uint8_t mask = 0xFF) {
    return [=](const ObjectRecord& r) { EXPECT_EQ(r[index] & mask, value) << "byte " << index; };
  };
  // The returned lambda outlives this call, so it has to hold the list by copy.
  const auto all = [](std::vector<std::function<void(const ObjectRecord&)>> checks) {
    return [=](const ObjectRecord& r) {
      for (const auto& check : checks) check(r);
    };
  };
  // Length alone draws this message: 0A0200 equals the lowest position, yet its six characters are
  // refused. Spaces are not counted.
  const std::pair<std::string, std::string> tooLarge{"The event address you've entered is too large", "Error"};
  // A0200 is address 0 and E01FF is 0x3FFFF, the largest that 18 bits hold. An empty position gets
  // this message too, not the hex one.
  const std::pair<std::string, std::string> outOfRange{"The event address must lie between A0200 and E01FF", "Error"};
  const std::pair<std::string, std::string> format{"Your input must be in the following format xxxx:y", "error"};
  const std::pair<std::string, std::string> flagBit{"Your flag bit must 0 - 7", "Error"};
  const std::pair<std::string, std::string> invalidHex{"invalid hex", "I Pity The Fool"};
  // The quoted text is what the converter received, not what was typed: A02G0 is reported as
  // 0A02G0. In "1EE0 :4" the bit is read at a fixed place, to which the space has pushed the
  // colon.
  const auto warning = [](const std::string& text) {
    return std::pair<std::string, std::string>{"The number " + text + " you've entered is not valid hex", "Warning"};
  };
  // In the third case, 0xB1234 - 0xA0200 = 0x11034 gives the bytes 0x34 and 0x10 and the low bits
  // 1. The flag byte 1FE0 lies 0x100 above 1EE0, but just seven bits of that offset are stored, so
  // byte 3 becomes 0.
  const NpcSaveCase cases[] = {
      {"lowest position", [](auto& e) { e.Text1 = "A0200"; }, {},
       all({bytes(0, 0), bytes(1, 0), bytes(2, 0, 3)})},
      {"highest position", [](auto& e) { e.Text1 = "e01ff"; }, {},
       all({bytes(0, 0xFF), bytes(1, 0xFF), bytes(2, 3, 3)})},
      {"spaces in the position", [](auto& e) { e.Text1 = " B 1234 "; }, {},
       all({bytes(0, 0x34), bytes(1, 0x10), bytes(2, 1, 3)})},
      {"six characters", [](auto& e) { e.Text1 = "0A0200"; }, {tooLarge}, nullptr},
      {"empty position", [](auto& e) { e.Text1 = ""; }, {outOfRange}, nullptr},
      {"below the bank", [](auto& e) { e.Text1 = "9FFFF"; }, {outOfRange}, nullptr},
      {"beyond 18 bits", [](auto& e) { e.Text1 = "E0200"; }, {outOfRange}, nullptr},
      {"bad digit in the position", [](auto& e) { e.Text1 = "A02G0"; }, {warning("0A02G0")}, nullptr},
      {"flag bit 8", [](auto& e) { e.Text4 = "1EE0:8"; }, {flagBit}, nullptr},
      {"space in the flag", [](auto& e) { e.Text4 = "1EE0 :4"; }, {format, warning(":")}, nullptr},
      {"flag without bit", [](auto& e) { e.Text4 = "1EE0:"; }, {format, invalidHex}, nullptr},
      {"highest flag", [](auto& e) { e.Text4 = "1F5F:7"; }, {}, all({bytes(3, 0xFF), bytes(2, 0xC0, 0xC0)})},
      {"flag byte beyond the range", [](auto& e) { e.Text4 = "1FE0:0"; }, {}, bytes(3, 0x00)},
      {"Y beyond 6 bits", [](auto& e) {
         // 0x40 has none of the six bits kept for Y, so byte 5 holds just the speed: 2 in the top
         // two bits is 0x80.
         e.Text6 = "40";
         e.Combo3 = 2;
       }, {}, bytes(5, 0x80)},
      {"one-byte field typed wider", [](auto& e) { e.Text5 = "1FF"; }, {}, bytes(4, 0xFF)},
      {"empty X", [](auto& e) { e.Text5 = ""; }, {invalidHex}, nullptr},
      {"palette beyond 3 bits", [](auto& e) { e.Text2 = "F"; }, {}, bytes(2, 7 << 2, 0x1C)},
      {"speed typed", [](auto& e) { e.Combo3 = -1; },
       {{"The Speed you've entered is not in the list", "Error"}}, nullptr},
      {"movement typed", [](auto& e) { e.Combo4 = -1; },
       {{"The Movement you've entered is not in the list", "Error"}}, nullptr},
      {"facing typed", [](auto& e) { e.Combo2 = -1; },
       {{"The Facing you've entered is not in the list", "Error"}}, nullptr},
      {"every list and check", [](auto& e) {
         // Byte 7 becomes 0xC0 + 0x20 + 0x10 + 0x0F = 0xFF. In byte 8 the unticked Check3 adds
         // 0x04 to the facing 2, which gives 6.
         e.Combo1 = 3;
         e.Combo2 = 2;
         e.Combo3 = 1;
         e.Combo4 = 15;
         e.Check1 = true;
         e.Check2 = true;
         e.Check3 = false;
       }, {}, all({bytes(5, 0x40, 0xC0), bytes(7, 0xFF), bytes(8, 0x06)})},
      {"every failing field, in field order", [](auto& e) {
         // A failing field does not stop the checks after it, so one save reports all four.
         e.Text1 = "0A0200";
         e.Text4 = "1EE0:9";
         e.Text7 = "";
         e.Combo2 = -1;
       }, {tooLarge, flagBit, invalidHex, {"The Facing you've entered is not in the list", "Error"}}, nullptr},
  };
  const ObjectRecord plain = Record({0x10, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00});
  for (const NpcSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectInfoEntries entries = NpcEntries(plain);
    c.edit(entries);
    RecordingMessageBoxes boxes;
    const auto saved = EncodeObjectFields(ObjectKind::Npc, entries, plain, boxes);
    EXPECT_EQ(ShownBoxes(boxes), c.messages);
    EXPECT_EQ(saved.has_value(), c.messages.empty());
    if (saved && c.check) c.check(*saved);
  }
}

TEST(ObjectRecords, ChestFieldsAreShownInTheirTextForms) {
  struct Case {
    std::uint8_t byte2, byte3;
    const char* flag;
    int option;
    bool check1, check2, check3;
  };
  // The flag's byte is the upper five bits and its bit the lower three: 0x2B is 5 * 8 + 3, shown
  // as 5:3. In byte 3, 0x08, 0x20 and 0x80 are options 1, 3 and 5, and no kind bit is option 0.
  // Check1, Check2 and Check3 are 0x02, 0x01 and 0x04.
  const Case cases[] = {
      {0x07, 0x00, "0:7", 0, false, false, false},
      {0xFF, 0x48, "1F:7", 1, false, false, false},  // several kind bits: the lowest is shown
      {0x2B, 0x80, "5:3", 5, false, false, false},
      {0x00, 0x27, "0:0", 3, true, true, true},
      {0x00, 0x01, "0:0", 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    const ObjectInfoDisplay d = DecodeObjectFields(ObjectKind::Chest, Record({0x0C, 0x3A, c.byte2, c.byte3, 0xB4}));
    EXPECT_EQ(d.Text1, "C");
    EXPECT_EQ(d.Text2, "3A");
    EXPECT_EQ(d.Text4, c.flag);
    EXPECT_EQ(d.Option, c.option);
    EXPECT_EQ(d.Check1, c.check1);
    EXPECT_EQ(d.Check2, c.check2);
    EXPECT_EQ(d.Check3, c.check3);
    EXPECT_EQ(d.Combo2, 0xB4);
    EXPECT_EQ(d.notesText, "B4");
  }
}

TEST(ObjectRecords, ChestSaveChecksItsFlag) {
  const std::pair<std::string, std::string> chest{kChestFlagMessage, "Error"};
  const std::pair<std::string, std::string> invalidHex{"invalid hex", "I Pity The Fool"};
  struct Case {
    const char* flag;
    Shown messages;
    std::uint8_t byte2;
  };
  // A part out of range shows the format message alone, while a missing part also fails its hex
  // conversion: "5" lacks the bit and adds one "invalid hex", the empty text lacks both and adds
  // two. Spaces around the colon are accepted.
  const Case cases[] = {
      {"5:3", {}, 0x2B},
      {"1F : 7", {}, 0xFF},
      {"0:0", {}, 0x00},
      {"20:0", {chest}, 0},
      {"1F:8", {chest}, 0},
      {"1F:77", {chest}, 0},
      {"5", {chest, invalidHex}, 0},
      {"", {chest, invalidHex, invalidHex}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    ObjectInfoEntries entries = EntriesOf(DecodeObjectFields(ObjectKind::Chest, ObjectRecord{}));
    entries.Text4 = c.flag;
    RecordingMessageBoxes boxes;
    const auto saved = EncodeObjectFields(ObjectKind::Chest, entries, ObjectRecord{}, boxes);
    EXPECT_EQ(ShownBoxes(boxes), c.messages);
    ASSERT_EQ(saved.has_value(), c.messages.empty());
    if (saved) {
      EXPECT_EQ((*saved)[2], c.byte2);
    }
  }
}

TEST(ObjectRecords, ChestKindAndContentsComeFromTheirControls) {
  // Byte 3 holds two kind bits, 0x40 and 0x08. Decoding picks the lower one as option 1, so the
  // save writes 0x08 alone.
  ObjectInfoEntries entries = EntriesOf(DecodeObjectFields(ObjectKind::Chest, Record({1, 2, 3, 0x48, 9})));
  RecordingMessageBoxes boxes;
  auto saved = EncodeObjectFields(ObjectKind::Chest, entries, ObjectRecord{}, boxes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[3], 0x08);
  EXPECT_EQ((*saved)[4], 9);

  entries.Option = 0;
  entries.Check1 = true;
  saved = EncodeObjectFields(ObjectKind::Chest, entries, ObjectRecord{}, boxes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[3], 0x02);

  // Check1 is still ticked from the step above, hence 0x40 + 0x02 in byte 3.
  entries.Option = 4;
  entries.Combo2 = 255;
  saved = EncodeObjectFields(ObjectKind::Chest, entries, ObjectRecord{}, boxes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[3], 0x42);
  EXPECT_EQ((*saved)[4], 0xFF);
  EXPECT_TRUE(boxes.shown.empty());

  entries.Combo2 = -1;  // a name typed that is in no entry
  saved = EncodeObjectFields(ObjectKind::Chest, entries, ObjectRecord{}, boxes);
  EXPECT_FALSE(saved.has_value());
  EXPECT_EQ(ShownBoxes(boxes), (Shown{{"The Contents you've entered is not in the list", "Error"}}));
}

TEST(ObjectRecords, EventTriggerScriptPositionKeeps24Bits) {
  // Bytes 2 to 4 hold the address, lowest first: 0x011000 + 0xA0200 = 0xB1200.
  const ObjectInfoDisplay d = DecodeObjectFields(ObjectKind::EventTrigger, Record({3, 4, 0x00, 0x10, 0x01}));
  EXPECT_EQ(d.Text4, "B1200");
  EXPECT_EQ(d.scriptPositionText, "725505");
  EXPECT_EQ(d.Text1, "3");
  EXPECT_EQ(d.Text2, "4");

  struct Case {
    const char* typed;
    ObjectRecord bytes;
  };
  // Unlike the NPC address, this one has no range check: the difference to 0xA0200 is kept modulo
  // 2^24. 9FFFF lies 0x201 below, stored as 0xFFFDFF, and 10A01FF is the highest value that does
  // not wrap.
  const Case cases[] = {
      {"A0200", Record({3, 4, 0x00, 0x00, 0x00})},
      {"9FFFF", Record({3, 4, 0xFF, 0xFD, 0xFF})},
      {"10A01FF", Record({3, 4, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ObjectInfoEntries entries = EntriesOf(d);
    entries.Text4 = c.typed;
    RecordingMessageBoxes boxes;
    EXPECT_EQ(EncodeObjectFields(ObjectKind::EventTrigger, entries, ObjectRecord{}, boxes), c.bytes);
  }
}

TEST(ObjectRecords, EntrancesPlaceDestinationAndWidth) {
  // The destination is two bytes, lowest first: 0x34 and 0x01 read as 134. It starts at byte 2
  // here but at byte 3 in a long entrance, whose byte 2 is the width.
  const ObjectRecord shortEntrance = Record({1, 2, 0x34, 0x01, 5, 6});
  const ObjectInfoDisplay s = DecodeObjectFields(ObjectKind::ShortEntrance, shortEntrance);
  EXPECT_EQ(s.Text4, "134");
  EXPECT_EQ(s.Text7, "5");
  EXPECT_EQ(s.Text5, "6");
  EXPECT_EQ(s.Text6, "0");  // no width, whatever the record holds
  ObjectInfoEntries entries = EntriesOf(s);
  entries.Text4 = "1FF";
  // This is not hex, so reading it would show a message; the empty box list below proves it is
  // ignored.
  entries.Text6 = "not read";
  RecordingMessageBoxes boxes;
  EXPECT_EQ(EncodeObjectFields(ObjectKind::ShortEntrance, entries, ObjectRecord{}, boxes),
            Record({1, 2, 0xFF, 0x01, 5, 6}));
  EXPECT_TRUE(boxes.shown.empty());

  const ObjectRecord longEntrance = Record({1, 2, 0x83, 0x9D, 0x01, 7, 8});
  const ObjectInfoDisplay l = DecodeObjectFields(ObjectKind::LongEntrance, longEntrance);
  EXPECT_EQ(l.Text4, "19D");
  EXPECT_EQ(l.Text6, "83");
  EXPECT_EQ(l.Text7, "7");
  EXPECT_EQ(l.Text5, "8");
  entries = EntriesOf(l);
  // The width byte is replaced whole: 0x83 becomes 0x04, not 0x84, because its top bit has no
  // control of its own.
  entries.Text6 = "4";
  EXPECT_EQ(EncodeObjectFields(ObjectKind::LongEntrance, entries, ObjectRecord{}, boxes),
            Record({1, 2, 0x04, 0x9D, 0x01, 7, 8}));
  // The destination is read before the width: their messages come in that order.
  entries.Text7 = "";
  entries.Text6 = "";
  EXPECT_FALSE(EncodeObjectFields(ObjectKind::LongEntrance, entries, ObjectRecord{}, boxes).has_value());
  // The recorder also covered the save before this one, so a count of two proves that save silent
  // as well.
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(ObjectRecords, ScriptPositionTextIsTheImagePositionPlusOne) {
  EXPECT_EQ(ScriptPositionText(0), "655873");
  EXPECT_EQ(ScriptPositionText(0x3FFFF), std::to_string(0xE01FF + 1));
  // Just the low two bits of byte 2 belong to an NPC's address, so 0xFF there still gives 18 bits.
  // A trigger's address uses all of its three bytes.
  EXPECT_EQ(NpcScriptAddress(Record({0xFF, 0xFF, 0xFF})), 0x3FFFF);
  EXPECT_EQ(EventTriggerScriptAddress(Record({0, 0, 0x01, 0x02, 0x03})), 0x030201);
}

}  // namespace
}  // namespace ombrivale
