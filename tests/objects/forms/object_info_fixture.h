#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "objects/data/chest_item_names.h"
#include "objects/data/npc_sprite.h"
#include "objects/data/object_tables.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {

// Where each kind's records of the test maps begin, counted from its record
// base (past the pointer table, where it shares the base).
constexpr std::uint16_t kListStart = 0x400;

// The maps of the test image: map 1 holds two or three objects of every
// kind, map 2 one of every kind, map 3 none; on map 4 the NPC table word
// difference of 14 bytes counts two NPCs although only one fits.
constexpr int kMap1 = 1, kMap2 = 2, kEmptyMap = 3, kShortListMap = 4;

// The records of maps 1 and 2, per kind.
struct TestRecords {
  std::vector<ObjectRecord> map1, map2;
};

inline const TestRecords& RecordsOf(ObjectKind kind) {
  static const TestRecords npcs = {{// Script C0300, palette 1 with bit 5 set, flag 1EE1:4, X A, Y 5 slow,
                                    // sprite 10, movement 3 walking over on vehicle 2, facing Right, not
                                    // turning, bits 3-7 of byte 8 set.
                                    {0x00, 0x01, 0x26, 0x03, 0x0A, 0x45, 0x10, 0x93, 0xFD},
                                    {0xFF, 0xFF, 0xC3, 0xFF, 0x20, 0xFF, 0x57, 0x6F, 0x02}},
                                   {{0x34, 0x12, 0x08, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00}}};
  static const TestRecords chests = {
      {{0x0C, 0x0D, 0x2B, 0x46, 0x0A}, {0x20, 0x21, 0xFF, 0x19, 0x00}, {0x30, 0x31, 0x00, 0x00, 0x05}},
      {{0x40, 0x41, 0x08, 0x80, 0xFF}}};
  static const TestRecords eventTriggers = {{{0x11, 0x12, 0x00, 0x10, 0x01}, {0x50, 0x51, 0xFF, 0xFF, 0xFF}},
                                            {{0x60, 0x61, 0x00, 0x00, 0x00}}};
  static const TestRecords shortEntrances = {
      {{0x13, 0x14, 0xFF, 0x01, 0x15, 0x16}, {0x70, 0x71, 0x02, 0x00, 0x72, 0x73}},
      {{0x80, 0x81, 0x03, 0x00, 0x82, 0x83}}};
  static const TestRecords longEntrances = {
      {{0x17, 0x18, 0x83, 0x34, 0x12, 0x19, 0x1A}, {0x90, 0x91, 0x05, 0x01, 0x00, 0x92, 0x93}},
      {{0xA0, 0xA1, 0x00, 0x02, 0x00, 0xA2, 0xA3}}};
  static const TestRecords* const all[] = {&npcs, &chests, &eventTriggers, &shortEntrances, &longEntrances};
  return *all[static_cast<int>(kind) - 1];
}

// Image position of byte 0 of record `index` of `map` (1 or 2) in the test image.
inline ImagePosition TestRecordPosition(ObjectKind kind, int map, int index) {
  const int firstOfMap = map == kMap1 ? 0 : static_cast<int>(RecordsOf(kind).map1.size());
  return ObjectRecordPosition(kind, kListStart, firstOfMap + index);
}

// Names of items 0 to 15: "Item" and the number's letter ("ItemA" for 10).
inline std::vector<std::uint8_t> ItemNameBytes(int item) {
  std::vector<std::uint8_t> name = {136, 173, 158, 166};  // "Item"
  name.push_back(static_cast<std::uint8_t>(item < 10 ? 180 + item : 128 + item - 10));
  name.resize(kItemNameLength, 255);
  return name;
}

// The test image: the five object tables with the lists above, item names,
// and sprite graphics and colours for the preview.
inline void PutObjectTables(SyntheticImage& image) {
  for (ObjectKind kind : kObjectKinds) {
    const ObjectTable& table = ObjectTableOf(kind);
    const TestRecords& records = RecordsOf(kind);
    std::vector<std::uint8_t> bytes;
    for (const auto* list : {&records.map1, &records.map2})
      for (const ObjectRecord& r : *list) bytes.insert(bytes.end(), r.begin(), r.begin() + table.recordSize);
    image.Put(table.recordBase + kListStart, std::span<const std::uint8_t>(bytes));
    const int size = table.recordSize;
    const int map1 = static_cast<int>(records.map1.size()) * size;
    const int map2 = static_cast<int>(records.map2.size()) * size;
    const std::uint16_t words[] = {kListStart, kListStart, static_cast<std::uint16_t>(kListStart + map1),
                                   static_cast<std::uint16_t>(kListStart + map1 + map2),
                                   static_cast<std::uint16_t>(kListStart + map1 + map2)};
    for (int m = 0; m < 5; ++m) image.PutWord(table.pointerTable + 2 * m, words[m]);
    // Maps 4 on: 14 bytes for map 4's NPCs, nothing for the others.
    const std::uint16_t end = static_cast<std::uint16_t>(words[4] + (kind == ObjectKind::Npc ? 14 : 0));
    for (int m = 5; m <= kMapCount; ++m) image.PutWord(table.pointerTable + 2 * m, end);
  }
  for (int item = 0; item < 16; ++item) {
    const std::vector<std::uint8_t> name = ItemNameBytes(item);
    image.Put(kItemNameTable + kItemNameLength * item, std::span<const std::uint8_t>(name));
  }
}

// The main window's hand-over fields, object lists and map list, without the
// main window: the request field raises the window's handler as the main
// window's does.
class ObjectInfoTest : public ::testing::Test {
 public:
  ObjectInfoTest() {
    auto field = [this](const char* name) {
      auto* f = new QLineEdit(&fields);
      f->setObjectName(QString::fromLatin1(name));
      return f;
    };
    Text19 = field("Text19");
    Text27 = field("Text27");
    Text28 = field("Text28");
    Text29 = field("Text29");
    Text30 = field("Text30");
    Text31 = field("Text31");
    Text32 = field("Text32");
    Text33 = field("Text33");
    Text34 = field("Text34");
    Text35 = field("Text35");
    Text36 = field("Text36");
    Text38 = field("Text38");
    Text20 = new QPlainTextEdit(&fields);
    Text20->setPlainText(QStringLiteral(" "));
    window = std::make_unique<ObjectInfoWindow>(ObjectInfoLinks{Text38, Text34, Text33, Text32, Text31, Text30, Text29,
                                                                Text28, Text27, Text19, Text35, Text36, Text20, image,
                                                                objects, boxes, [this] { return selectedMap; }});
    QObject::connect(Text38, &QLineEdit::textChanged, [this](const QString& text) {
      requests.push_back(text.toStdString());
      window->Text38_Change();
    });
    PutObjectTables(synthetic);
  }

  // Opens the test image as the main window does.
  void OpenImage() {
    const std::string path = synthetic.path().empty() ? synthetic.WriteToTempFile() : synthetic.path();
    ASSERT_TRUE(image.Open(path));
    objects.ForgetLoadedMaps();
  }
  // Selects a map in the list: the counts are taken, no record is loaded.
  void SelectMap(int map) {
    selectedMap = map;
    const auto count = [&](ObjectKind kind) { return CountObjects(image, kind, map); };
    for (ObjectKind kind : kObjectKinds) objects.Records(kind).count = count(kind);
    SetObjectCounts(objects, count(ObjectKind::Npc), count(ObjectKind::Chest), count(ObjectKind::EventTrigger),
                    count(ObjectKind::LongEntrance), count(ObjectKind::ShortEntrance));
  }
  // What a redraw does: every kind's records of the selected map are loaded.
  void LoadObjects() {
    for (ObjectKind kind : kObjectKinds) LoadObjectRecords(image, kind, selectedMap, objects);
  }
  void OpenAndLoadMap(int map) {
    OpenImage();
    SelectMap(map);
    LoadObjects();
  }

  // The objects tool's request for one object.
  void Request(ObjectKind kind, int index) { window->RequestObject({kind, index}); }
  Form10& form() { return window->Load(); }

  std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(synthetic.path()); }

  SyntheticImage synthetic;
  ImageFile image;
  MapObjects objects;
  RecordingMessageBoxes boxes;
  int selectedMap = -1;

  QWidget fields;
  QLineEdit *Text19, *Text27, *Text28, *Text29, *Text30, *Text31, *Text32, *Text33, *Text34, *Text35, *Text36, *Text38;
  QPlainTextEdit* Text20;
  // Every text the request field took, in order.
  std::vector<std::string> requests;
  std::unique_ptr<ObjectInfoWindow> window;
};

}  // namespace ombrivale::testing
