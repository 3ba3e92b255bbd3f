/*
 * Checks how a 33-byte map record becomes the texts and selection fields shown for a map. The
 * image-based tests fill a synthetic image, open it through InMemoryImage, call ShowMapProperties
 * or ReadMapProperties and compare the results with literals. DistinctRecord supplies one packed
 * record together with the layer pointers and the monster-set byte that belong to it. The other
 * tests isolate fields that share a byte, the reload flag, and the layer-3 priority lookup, whose
 * byte index wraps at 256.
 */
#include "core/map_properties.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/animated_tiles.h"
#include "core/in_memory_image.h"
#include "support/image/synthetic_image.h"

namespace ombrivale {
namespace {

using testing::InMemoryImage;
using testing::SyntheticImage;

constexpr int kMap = 413;  // the last record, which ends at 0x2DC65D

// One record in which every shown field holds a value of its own.
struct DistinctRecord {
  // Seven bits each, so 127 is the largest value that fits; together they fill bits 0-27 of the
  // word at 0x07.
  static constexpr std::uint32_t t1 = 5, t2 = 17, t3 = 99, t4 = 126;
  static constexpr std::uint32_t g = 45;  // bits 0-3 = 0xD share byte 0x0A with T bits 28-31
  // Also seven bits each, at bits 2-8 and 9-15 of the word at 0x0B, above the two high bits of g.
  static constexpr std::uint32_t f1 = 77, f2 = 100;
  // Ten bits each, so an index must stay below 1024.
  static constexpr int index1 = 3, index2 = 500, index3 = 1000;  // 1000 lies in the layer data area

  // Packs the fields with its own shifts, so the expected texts do not depend on the code under
  // test. Words go in low byte first, and bytes not assigned here stay 0.
  static MapPropertiesRecord Bytes() {
    MapPropertiesRecord r{};
    r[0x00] = 0x11;
    r[0x01] = 0x22;
    r[0x02] = 0xA5;
    r[0x05] = 0x80;
    const std::uint32_t t = t1 | t2 << 7 | t3 << 14 | t4 << 21 | (g & 0xF) << 28;
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(0x07 + i)] = static_cast<std::uint8_t>(t >> (8 * i));
    // g = 45 is 0x2D: its low four bits went into t, and the remaining 2 lands here. The sum 2 +
    // 308 + 51200 is 0xC936, so 0x0B holds 0x36 and 0x0C holds 0xC9.
    const std::uint32_t f = (g >> 4) | f1 << 2 | f2 << 9;
    r[0x0B] = static_cast<std::uint8_t>(f);
    r[0x0C] = static_cast<std::uint8_t>(f >> 8);
    // Three 10-bit indexes fill bits 0-29; the 1 in bits 30-31 belongs to none of them.
    const std::uint32_t d = index1 | index2 << 10 | static_cast<std::uint32_t>(index3) << 20 | 1u << 30;
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(0x0D + i)] = static_cast<std::uint8_t>(d >> (8 * i));
    r[0x12] = 0x0A;
    r[0x13] = 0x1F;
    r[0x14] = 0x00;
    r[0x15] = 0xF0;
    r[0x16] = 200;
    // 0xE4 is 11 10 01 00 in binary: size codes 3, 2, 1 and 0, shown as 128 x 64 for layer 1 and
    // 32 x 16 for layer 2.
    r[0x17] = 0xE4;
    // The top codes 10 and 01 give 64 x 32 for layer 3; the low four bits, 0xA, are no part of the
    // size.
    r[0x18] = 0x9A;
    r[0x19] = 7;
    // 0xBF is 101 11111: the low five bits give animated tileset 31, the top three come back as
    // Props1BBits.
    r[0x1B] = 0xBF;
    r[0x1C] = 42;
    r[0x1E] = 17;
    r[0x1F] = 33;
    r[0x20] = 86;
    return r;
  }

  // The pointers are stored by index and not by map, so any map whose record holds these indexes
  // resolves to the same layers. The monster set is one byte per map, outside the record.
  static void PutInto(SyntheticImage& s, int map) {
    const MapPropertiesRecord r = Bytes();
    s.Put(kMapPropertiesTable + 33 * map, r);
    s.Put24(LayerPointerPosition(index1), 0x000123);
    s.Put24(LayerPointerPosition(index2), 0x0ABCDE);
    s.Put24(LayerPointerPosition(index3), 0);
    s.Put(kMonsterSetTable + map, {0xC3});
  }
};

// The member pointer picks the text to compare; the control name only labels a failure.
struct TextCase {
  const char* control;
  std::string MapPropertyTexts::*member;
  const char* expected;
};

void ExpectTexts(const MapPropertyTexts& texts, const std::vector<TextCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(texts.*(c.member), c.expected) << c.control;
}

// Locations are pointer plus 0x19D3B0: 0x000123 gives 19D4D3, 0x0ABCDE gives 24908E and 0 gives
// 19D3B0. Some fields appear in hex without leading zeros (0x0A as A), others in decimal.
const std::vector<TextCase> kDistinctTexts = {
    {"Text2", &MapPropertyTexts::Text2, "128"},      {"Text5", &MapPropertyTexts::Text5, "64"},
    {"Text1", &MapPropertyTexts::Text1, "32"},       {"Text3", &MapPropertyTexts::Text3, "16"},
    {"Text21", &MapPropertyTexts::Text21, "64"},     {"Text22", &MapPropertyTexts::Text22, "32"},
    {"Text6", &MapPropertyTexts::Text6, "77"},       {"Text7", &MapPropertyTexts::Text7, "100"},
    {"Text23", &MapPropertyTexts::Text23, "45"},     {"Text14", &MapPropertyTexts::Text14, "19D4D3"},
    {"Text12", &MapPropertyTexts::Text12, "24908E"}, {"Text25", &MapPropertyTexts::Text25, "19D3B0"},
    {"Text39", &MapPropertyTexts::Text39, "A"},      {"Text40", &MapPropertyTexts::Text40, "1F"},
    {"Text42", &MapPropertyTexts::Text42, "0"},      {"Text43", &MapPropertyTexts::Text43, "F0"},
    {"Text8", &MapPropertyTexts::Text8, "5"},        {"Text9", &MapPropertyTexts::Text9, "17"},
    {"Text10", &MapPropertyTexts::Text10, "99"},     {"Text11", &MapPropertyTexts::Text11, "126"},
    {"Text46", &MapPropertyTexts::Text46, "25"},     {"Text16", &MapPropertyTexts::Text16, "17"},
    {"Text17", &MapPropertyTexts::Text17, "33"},     {"Text44", &MapPropertyTexts::Text44, "42"},
    {"Text13", &MapPropertyTexts::Text13, "7"},      {"Text37", &MapPropertyTexts::Text37, "86"},
    {"Text45", &MapPropertyTexts::Text45, "200"},    {"Text18", &MapPropertyTexts::Text18, "31"},
    {"Text41", &MapPropertyTexts::Text41, "C3"},
};

// The record starts zeroed and reload is true, so its contents afterwards must have come from the
// image.
TEST(ShowMapProperties, ShowsEveryFieldOfTheRecordInItsTextForm) {
  SyntheticImage s;
  DistinctRecord::PutInto(s, kMap);
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  MapPropertiesRecord record{};
  MapPropertyTexts texts;
  ShowMapProperties(image, kMap, record, true, texts);
  EXPECT_EQ(record, DistinctRecord::Bytes());
  ExpectTexts(texts, kDistinctTexts);
  EXPECT_EQ(texts.Check8, 1);
}

// Sets one byte of an otherwise zero record, to show which of its bits reach the text: seven at
// 0x02, five at 0x1B, and only bit 7 at 0x05.
TEST(ShowMapProperties, SingleByteEdgeCases) {
  struct Case {
    std::size_t offset;
    std::uint8_t value;
    const char* control;
    std::string MapPropertyTexts::*member;
    const char* expected;
  };
  const Case cases[] = {
      {0x02, 0xFF, "Text46", &MapPropertyTexts::Text46, "7F"}, {0x02, 0x80, "Text46", &MapPropertyTexts::Text46, "0"},
      {0x12, 0x0A, "Text39", &MapPropertyTexts::Text39, "A"},  {0x1B, 0xFF, "Text18", &MapPropertyTexts::Text18, "31"},
      {0x1B, 0xE0, "Text18", &MapPropertyTexts::Text18, "0"},
  };
  SyntheticImage s;
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  for (const auto& c : cases) {
    MapPropertiesRecord record{};
    record[c.offset] = c.value;
    MapPropertyTexts texts;
    ShowMapProperties(image, 0, record, false, texts);
    EXPECT_EQ(texts.*(c.member), c.expected) << c.control << " from " << int{c.value};
  }
  MapPropertiesRecord record{};
  MapPropertyTexts texts;
  record[0x05] = 0x7F;
  ShowMapProperties(image, 0, record, false, texts);
  EXPECT_EQ(texts.Check8, 0);
  record[0x05] = 0x80;
  ShowMapProperties(image, 0, record, false, texts);
  EXPECT_EQ(texts.Check8, 1);
}

TEST(ShowMapProperties, SharedBytesOfTilesetsLayer3GraphicsAndFormations) {
  SyntheticImage s;
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  MapPropertyTexts texts;

  MapPropertiesRecord tilesets{};
  // 24 bits here and four in 0x0A make 28, exactly four 7-bit fields, each at its maximum of 127.
  tilesets[0x07] = tilesets[0x08] = tilesets[0x09] = 0xFF;
  tilesets[0x0A] = 0x0F;
  ShowMapProperties(image, 0, tilesets, false, texts);
  EXPECT_EQ(texts.Text8, "127");
  EXPECT_EQ(texts.Text9, "127");
  EXPECT_EQ(texts.Text10, "127");
  EXPECT_EQ(texts.Text11, "127");
  tilesets[0x0A] = 0xFF;  // bits 4-7 belong to the layer-3 graphics index
  ShowMapProperties(image, 0, tilesets, false, texts);
  EXPECT_EQ(texts.Text11, "127");

  MapPropertiesRecord layer3{};
  // Four bits here and two in 0x0B form the 6-bit index 63; the formation fields start at bit 2 of
  // 0x0B and must stay 0.
  layer3[0x0A] = 0xF0;
  layer3[0x0B] = 0x03;
  ShowMapProperties(image, 0, layer3, false, texts);
  EXPECT_EQ(texts.Text23, "63");
  EXPECT_EQ(texts.Text6, "0");
  EXPECT_EQ(texts.Text7, "0");
}

// With reload false the record passed in is kept, while the monster set still follows the map
// number. Had map 8 been reloaded, Text8 would show 85, the low seven bits of 0x55.
TEST(ShowMapProperties, WithoutReloadShowsTheGivenRecordAndTheSelectedMapsMonsterSet) {
  SyntheticImage s;
  DistinctRecord::PutInto(s, 7);                                             // map A
  s.Put(kMapPropertiesTable + 33 * 8, std::vector<std::uint8_t>(33, 0x55));  // map B
  s.Put(kMonsterSetTable + 8, {0x3C});
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  MapPropertiesRecord record = DistinctRecord::Bytes();  // pasted from map A
  MapPropertyTexts texts;
  ShowMapProperties(image, 8, record, false, texts);
  EXPECT_EQ(record, DistinctRecord::Bytes());
  EXPECT_EQ(texts.Text8, "5");
  EXPECT_EQ(texts.Text14, "19D4D3");
  EXPECT_EQ(texts.Text41, "3C");
}

TEST(ReadMapProperties, SetsTheSelectionFieldsAndTheSixSizes) {
  SyntheticImage s;
  DistinctRecord::PutInto(s, kMap);
  // The entry read gives priority 0. The third byte of entry 0 is 0x03 and would give 2, so a
  // lookup that ignored p fails the check.
  s.Put(kLayerPriorityTable, {0xFF, 0xFF, 0x03, 0xFF, 0x01});  // p = 86 reads 0x10004
  // Indexed by the 31 from record byte 0x1B. The word found, 0x10, is the offset of the entry
  // whose first word, 0x40, leads to position 0x260240.
  s.PutWord(kAnimatedTilesetTable + 2 * 31, 0x0010);
  s.PutWord(kAnimatedTileEntries + 0x10, 0x0040);  // word 0 of entry 0
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  MapSelectionFields fields;
  MapPropertyTexts texts;
  // A marker: only the six size texts may be filled in here, so this one has to survive the call.
  texts.Text8 = "untouched";
  ReadMapProperties(image, kMap, fields, texts);

  EXPECT_EQ(fields.Layer1LayoutPos, 0x000123);
  EXPECT_EQ(fields.Layer2LayoutPos, 0x0ABCDE);
  EXPECT_EQ(fields.Layer3LayoutPos, 0);
  EXPECT_EQ(fields.Layer1DataIndex, DistinctRecord::index1);
  EXPECT_EQ(fields.Layer2DataIndex, DistinctRecord::index2);
  EXPECT_EQ(fields.Props0ABits, "1101");
  EXPECT_EQ(fields.Props1BBits, "101");
  EXPECT_EQ(fields.AnimTilePos[0], 0x260240);
  EXPECT_EQ(fields.AnimTilePos[3], 0x2602A0);
  EXPECT_TRUE(fields.Layer3Enabled);
  EXPECT_EQ(fields.Layer3Priority, 0);  // entry byte 0x01 at 0x10004

  EXPECT_EQ(texts.Text2, "128");
  EXPECT_EQ(texts.Text5, "64");
  EXPECT_EQ(texts.Text1, "32");
  EXPECT_EQ(texts.Text3, "16");
  EXPECT_EQ(texts.Text21, "64");
  EXPECT_EQ(texts.Text22, "32");
  EXPECT_EQ(texts.Text8, "untouched");
}

TEST(ReadMapProperties, Layer3IsEnabledEvenWithoutLayer3Data) {
  SyntheticImage s;
  InMemoryImage opened(s);
  const ImageFile& image = opened.image;
  MapSelectionFields fields;
  MapPropertyTexts texts;
  ReadMapProperties(image, 1, fields, texts);
  EXPECT_TRUE(fields.Layer3Enabled);
  EXPECT_EQ(fields.Layer3LayoutPos, 0);
  EXPECT_EQ(texts.Text2, "16");
}

// Bit 2 set gives 1, whatever the other bits are. Otherwise the low two bits decide: 1 or 2 gives
// 0, while 0 or 3 gives 2, so 0x08 counts as 0x00.
TEST(Layer3Priority, FromTheThirdByteOfThePriorityEntry) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0x04, 1}, {0x07, 1}, {0x03, 2}, {0x00, 2},
                                                         {0x08, 2}, {0x01, 0}, {0x02, 0}, {0xFC, 1}};
  for (const auto& [entry, priority] : cases) EXPECT_EQ(Layer3PriorityOfEntry(entry), priority) << int{entry};
  EXPECT_EQ(LayerPriorityEntryPosition(0), 0x10002);
  EXPECT_EQ(LayerPriorityEntryPosition(1), 0x10005);
  EXPECT_EQ(LayerPriorityEntryPosition(85), 0x10101);
  EXPECT_EQ(LayerPriorityEntryPosition(86), 0x10004);  // 3 x 86 = 258 taken modulo 256
}

TEST(ReadMapProperties, ReadsThePriorityEntryThatTheLayerPrioritiesName) {
  // The byte read is 3 x p modulo 256, plus 2: p = 10 gives 32, hence 0x10020, and p = 86 gives 2
  // + 2, hence 0x10004.
  for (const auto& [p, position] : {std::pair{0, 0x10002}, std::pair{86, 0x10004}, std::pair{10, 0x10020}}) {
    SyntheticImage s;
    s.Put(kMapPropertiesTable + 33 * 2 + 0x20, {static_cast<std::uint8_t>(p)});
    s.Put(kLayerPriorityTable, std::vector<std::uint8_t>(0x30, 0x01));  // 0 everywhere else
    // Only this byte has bit 2 set, so priority 1 proves that exactly this position was read.
    s.Put(position, {0x04});
    InMemoryImage opened(s);
    const ImageFile& image = opened.image;
    MapSelectionFields fields;
    MapPropertyTexts texts;
    ReadMapProperties(image, 2, fields, texts);
    EXPECT_EQ(fields.Layer3Priority, 1) << "p = " << p;
  }
}

// Size code c stands for 16 shifted left by c, and a location is the offset plus 0x19D3B0:
// 0x162E50 gives 300200.
TEST(MapPropertiesRecord, TextHelpers) {
  EXPECT_EQ(SizeText(0), "16");
  EXPECT_EQ(SizeText(3), "128");
  EXPECT_EQ(DataLocationText(0), "19D3B0");
  EXPECT_EQ(DataLocationText(0x162E50), "300200");
}

}  // namespace
}  // namespace ombrivale
