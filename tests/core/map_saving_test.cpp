/*
 * Checks what saving a map writes to the image file, what it asks, and when it refuses. Tests
 * start from MapSaveFixture, which has map 5 loaded from a file on disk, change texts or layer
 * cells, and pass the current state through Inputs() to SaveMap, SaveMapAs or PrepareMapSave. They
 * then compare the file with its bytes from before the save, allowing changes only in named
 * ranges, and look at the recorded message boxes. The sequence they pin down is validation first,
 * then layers 1, 3 and 2, each with its own oversize question, and a cancel stops whatever is
 * still to come.
 */
#include "core/map_saving.h"

#include <gtest/gtest.h>

#include "core/file_changes.h"
#include "core/lzss.h"
#include "core/map_save_fixture.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::ByteRange;
using testing::ExpectChangesOnlyIn;
using testing::MapSaveFixture;
using testing::RecordingMessageBoxes;
using testing::Slice;

constexpr std::size_t kRecordAt = static_cast<std::size_t>(MapPropertiesPosition(MapSaveFixture::kMap));
// Ranges include their first byte and exclude their end, so this covers record bytes 0x00 to 0x20.
constexpr ByteRange kRecord{kRecordAt, kRecordAt + 33};

std::size_t At(ImagePosition p) { return static_cast<std::size_t>(p); }
ByteRange Block(ImagePosition p, std::size_t n) { return {At(p), At(p) + n}; }
// A pointer table entry takes three bytes.
ByteRange PointerOf(int index) { return Block(LayerPointerPosition(index), 3); }

// The expected block comes from the codec itself, so these tests settle where a block goes and
// which width and height it was made with, not the compression.
std::vector<std::uint8_t> Encoded(const MapLayer& layer, int width, int height) {
  return EncodeLayer(LayerSource(layer, width, height));
}

// A block starts with its own total length, low byte first, and that length counts the two bytes
// of the word. It can therefore be compared directly with the size of a newly encoded block.
std::size_t LoadedLength(const MapSaveFixture& f, ImagePosition at) {
  return static_cast<std::size_t>(f.before[At(at)] | f.before[At(at) + 1] << 8);
}

// The size is converted in place: 16, 32, 64 and 128 become 0, 1, 2 and 3. A rejected size stays
// as it was and brings up exactly one message.
TEST(EncodeMapSize, CodesAndMessages) {
  struct Case {
    std::int32_t size;
    bool width;
    int code;  // -1: rejected
  };
  // 128 is accepted as a width but not as a height.
  const Case cases[] = {{16, true, 0},  {32, true, 1},    {64, true, 2},   {128, true, 3}, {48, true, -1},
                        {20, true, -1}, {0, true, -1},    {256, true, -1}, {16, false, 0}, {32, false, 1},
                        {64, false, 2}, {128, false, -1}, {33, false, -1}};
  for (const Case& c : cases) {
    RecordingMessageBoxes boxes;
    std::int32_t size = c.size;
    const bool ok = c.width ? EncodeMapWidth(size, boxes) : EncodeMapHeight(size, boxes);
    EXPECT_EQ(ok, c.code >= 0) << c.size;
    EXPECT_EQ(size, c.code >= 0 ? c.code : c.size) << c.size;
    if (c.code < 0) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].prompt, c.width ? "The map width must be either 16, 32, 64, or 128"
                                               : "The map height must be either 16, 32, or 64");
      EXPECT_EQ(boxes.shown[0].title, "Error");
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
}

// The fixture fills the record with a varied byte pattern, including bits that no text shows, such
// as the low four of 0x18. Losing any of them in a save would show up as a difference in the file.
TEST(SaveMap, AnUnchangedMapLeavesTheFileAsItWas) {
  MapSaveFixture f;
  RecordingMessageBoxes boxes;
  // Copied first because SaveMap takes the record as its last argument and may change it.
  const MapPropertiesRecord loaded = f.record;
  const SaveMapResult result = SaveMap(f.image, boxes, f.Inputs(), f.record);
  EXPECT_TRUE(result.Saved());
  EXPECT_EQ(result.saveStatus, 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(f.OnDisk(), f.before);
  EXPECT_EQ(f.record, loaded);
}

// Changes one layer cell and a range of texts together, then checks each target byte and that
// nothing outside the layer block, the record and one monster-set byte has moved.
TEST(SaveMap, WritesThePaintedLayerAndEveryPropertyField) {
  MapSaveFixture f;
  f.layer2.at(3, 4) = 0x77;
  f.texts.Text44 = "99";    // song
  f.texts.Text39 = " 7f ";  // left shift, cleaned by the parser
  f.texts.Text46 = "FF";    // battle background: 7 bits
  f.texts.Text41 = "5A";    // monster set
  f.texts.Check8 = 1 - f.texts.Check8;
  f.texts.Text23 = "63";  // layer-3 graphics
  f.texts.Text13 = "4";   // palette
  f.texts.Text8 = "127";
  RecordingMessageBoxes boxes;
  // Held as the whole byte because only bit 7 follows Check8. The fixture has 0xC4 here, so
  // toggling must give 0x44 with the lower bits kept.
  const std::uint8_t battles = f.before[kRecordAt + 0x05];
  ASSERT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  for (const auto& shown : boxes.shown)
    EXPECT_EQ(shown.prompt.rfind("Layer 2 is ", 0), 0u);  // the painted cell may grow it

  const auto after = f.OnDisk();
  const auto block2 = Encoded(f.layer2, 16, 16);
  // The painted block may come out longer or shorter than the loaded one; the permitted range
  // covers the longer of the two.
  const std::size_t room2 = std::max(block2.size(), LoadedLength(f, MapSaveFixture::kLayer2At));
  ExpectChangesOnlyIn(
      f.before, after,
      {Block(MapSaveFixture::kLayer2At, room2), kRecord, Block(kMonsterSetTable + MapSaveFixture::kMap, 1)});
  EXPECT_EQ(Slice(after, At(MapSaveFixture::kLayer2At), block2.size()), block2);
  EXPECT_EQ(after[kRecordAt + 0x1C], 99);
  EXPECT_EQ(after[kRecordAt + 0x12], 0x7F);
  // Bit 7 is not part of the battle background, so FF is cut to 0x7F and the old top bit is kept.
  EXPECT_EQ(after[kRecordAt + 0x02], (f.before[kRecordAt + 0x02] & 0x80) | 0x7F);
  EXPECT_EQ(after[kRecordAt + 0x05], battles ^ 0x80);
  // The index 63 is split over two bytes: its low four bits go to the top of 0x0A, its high two to
  // the bottom of 0x0B.
  EXPECT_EQ(after[kRecordAt + 0x0A] >> 4, 0xF);
  EXPECT_EQ(after[kRecordAt + 0x0B] & 0x03, 0x03);
  EXPECT_EQ(after[kRecordAt + 0x07] & 0x7F, 127);
  EXPECT_EQ(after[kRecordAt + 0x19], 4);
  EXPECT_EQ(after[At(kMonsterSetTable) + MapSaveFixture::kMap], 0x5A);
  EXPECT_EQ(after[At(kMonsterSetTable) + MapSaveFixture::kMap + 1], 0x6F);  // the next map's set stays
  // The caller's record is brought up to date with the save and matches the file byte for byte.
  EXPECT_EQ(Slice(after, kRecordAt, 33), std::vector<std::uint8_t>(f.record.begin(), f.record.end()));
  EXPECT_EQ(f.texts.Text39, " 7f ");  // the field keeps what was typed
}

// Noise hardly compresses. 1024 cells without a match need 2 length bytes, 128 flag bytes and 1024
// literals, 1154 in all, while the fixture's long runs shrink to far less.
TEST(SaveMap, AGrownLayerAsksAndIsWrittenOnOkAndAsksAgainNextTime) {
  MapSaveFixture f;
  MapSaveFixture::FillWithNoise(f.layer1, 1);
  const auto block1 = Encoded(f.layer1, 32, 32);
  const std::size_t loaded = LoadedLength(f, MapSaveFixture::kLayer1At);
  ASSERT_GT(block1.size(), loaded);
  RecordingMessageBoxes boxes;
  // No answer is queued for the question, and the recorder's default lets the save go on.
  ASSERT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Layer 1 is " + std::to_string(block1.size() - loaded) +
                                       " bytes larger than the original map. Saving this map to the oringal memory "
                                       "location will undoubtably mess something up. Continue?");
  EXPECT_EQ(boxes.shown[0].title, std::nullopt);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  const auto after = f.OnDisk();
  // Only the layer 1 block may differ: the pointer entry, the record and the other layers are
  // rewritten with equal bytes or not at all.
  ExpectChangesOnlyIn(f.before, after, {Block(MapSaveFixture::kLayer1At, block1.size())});
  EXPECT_EQ(Slice(after, At(MapSaveFixture::kLayer1At), block1.size()), block1);

  boxes.Clear();
  EXPECT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  EXPECT_EQ(boxes.shown.size(), 1u);  // the loaded length is not updated by a save
}

// Pins down the limit of the oversize question: a block as long as the loaded one passes silently,
// and one byte more asks.
TEST(SaveMap, ABlockOfEqualLengthIsWrittenWithoutAQuestion) {
  MapSaveFixture f;
  f.layer3.at(0, 0) = 0x31;
  const auto block3 = Encoded(f.layer3, 16, 32);
  // Sets the loaded length by hand, so the comparison does not depend on how well the painted
  // layer compresses.
  f.inputs.layerDataWord3 = static_cast<std::int32_t>(block3.size());
  RecordingMessageBoxes boxes;
  EXPECT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  EXPECT_TRUE(boxes.shown.empty());

  f.inputs.layerDataWord3 = static_cast<std::int32_t>(block3.size()) - 1;
  EXPECT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("Layer 3 is 1 bytes larger than the original map.", 0), 0u);
}

// Uses a larger image because the default one ends at 0x300200, exactly where the layer is to go.
TEST(SaveMap, MovingALayerIntoTheExpansionAreaWritesItThereAndPointsItsEntryAtIt) {
  MapSaveFixture f(0x400200);
  f.texts.Text12 = "300200";
  RecordingMessageBoxes boxes;
  ASSERT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  EXPECT_TRUE(boxes.shown.empty());
  const auto after = f.OnDisk();
  const auto block2 = Encoded(f.layer2, 16, 16);
  // The old block of layer 2 is not among the permitted ranges, so it has to stay in place; only
  // the new block and the three pointer bytes change.
  ExpectChangesOnlyIn(f.before, after, {Block(0x300200, block2.size()), PointerOf(MapSaveFixture::kIndex2)});
  EXPECT_EQ(Slice(after, 0x300200, block2.size()), block2);
  EXPECT_EQ(Slice(after, At(LayerPointerPosition(MapSaveFixture::kIndex2)), 3),
            (std::vector<std::uint8_t>{0x50, 0x2E, 0x16}));  // 0x300200 - 0x19D3B0

  // Shown again, the moved location comes from the pointer table.
  MapPropertyTexts shown;
  ShowMapProperties(f.image, MapSaveFixture::kMap, f.record, true, shown);
  EXPECT_EQ(shown.Text12, "300200");
}

// The exact text 19D3B0 is a special case for layer 3: the block is encoded as 16 x 16 although
// the size fields say 16 x 32, and the pointer becomes 0.
TEST(SaveMap, Layer3At19D3B0IsSavedAs16By16AndPointsAtEntry0) {
  MapSaveFixture f;
  f.texts.Text25 = "19D3B0";
  RecordingMessageBoxes boxes;
  ASSERT_TRUE(SaveMap(f.image, boxes, f.Inputs(), f.record).Saved());
  const auto after = f.OnDisk();
  const auto block3 = Encoded(f.layer3, 16, 16);
  ExpectChangesOnlyIn(f.before, after, {Block(kLayerDataBlock, block3.size()), PointerOf(MapSaveFixture::kIndex3)});
  EXPECT_EQ(Slice(after, At(kLayerDataBlock), block3.size()), block3);
  EXPECT_EQ(Slice(after, At(LayerPointerPosition(MapSaveFixture::kIndex3)), 3), (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(after[kRecordAt + 0x18], f.before[kRecordAt + 0x18]);  // the size fields are still written

  // In lower case it is an ordinary location, saved with the sizes of its fields.
  MapSaveFixture g;
  g.texts.Text25 = "19d3b0";
  ASSERT_TRUE(SaveMap(g.image, boxes, g.Inputs(), g.record).Saved());
  const auto block3Full = Encoded(g.layer3, 16, 32);
  EXPECT_EQ(Slice(g.OnDisk(), At(kLayerDataBlock), block3Full.size()), block3Full);
}

// Layer 1 comes first, so cancelling its question leaves the file untouched, and the changed song
// in the record is not written either.
TEST(SaveMap, CancelAtTheFirstQuestionWritesNothing) {
  MapSaveFixture f;
  MapSaveFixture::FillWithNoise(f.layer1, 2);
  f.texts.Text44 = "1";
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  const SaveMapResult result = SaveMap(f.image, boxes, f.Inputs(), f.record);
  EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
  EXPECT_EQ(result.saveStatus, 2);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(f.OnDisk(), f.before);
}

// Shows the order of writing. Layer 1 is already on disk when layer 3 asks, and cancelling there
// stops the painted layer 2 and the changed song, which come later.
TEST(SaveMap, CancelAtTheSecondQuestionKeepsLayer1AndWritesNothingAfter) {
  MapSaveFixture f;
  MapSaveFixture::FillWithNoise(f.layer1, 3);
  MapSaveFixture::FillWithNoise(f.layer3, 4);
  f.layer2.at(0, 0) = 0xEE;
  f.texts.Text44 = "1";
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Ok);
  boxes.AnswerNext(MessageAnswer::Cancel);
  const SaveMapResult result = SaveMap(f.image, boxes, f.Inputs(), f.record);
  EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
  EXPECT_EQ(result.saveStatus, 2);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].prompt.rfind("Layer 3 is ", 0), 0u);
  const auto block1 = Encoded(f.layer1, 32, 32);
  const auto after = f.OnDisk();
  ExpectChangesOnlyIn(f.before, after, {Block(MapSaveFixture::kLayer1At, block1.size())});
  EXPECT_EQ(Slice(after, At(MapSaveFixture::kLayer1At), block1.size()), block1);
}

struct Refusal {
  const char* name;
  std::string MapPropertyTexts::*field;
  const char* text;
  const char* message;  // the start of the message expected among those shown
};

// Each case spoils one text and expects the save to stop before any write. The noise in layer 1
// would raise an OK/Cancel question, so finding only OK boxes shows that validation comes ahead of
// the questions.
TEST(SaveMap, EveryRefusedInputLeavesTheFileUnchangedAndAsksNothing) {
  // The locations probe the limits. 19D3AF is one below the start of the layer data, 119D3B0 needs
  // the offset 0x1000000, one more than three bytes hold, and FFFFFFFF is -1 as a signed 32-bit
  // number. 300200 is the first position after the image, while 3001FF is its last byte, so a
  // block starting there runs over the end.
  const Refusal cases[] = {
      {"width", &MapPropertyTexts::Text2, "48", "The map width must be either 16, 32, 64, or 128"},
      {"layer-3 width", &MapPropertyTexts::Text21, "20", "The map width must be either 16, 32, 64, or 128"},
      {"height", &MapPropertyTexts::Text22, "128", "The map height must be either 16, 32, or 64"},
      {"height text", &MapPropertyTexts::Text3, "abc", "The map height must be either 16, 32, or 64"},
      {"palette", &MapPropertyTexts::Text13, "256", "\"Palette\" must be a whole number from 0 to 255"},
      {"song", &MapPropertyTexts::Text44, "-1", "\"Song\" must be a whole number from 0 to 255"},
      {"scroll index", &MapPropertyTexts::Text45, "x", "\"Scoll Index\" must be a whole number"},
      {"tileset", &MapPropertyTexts::Text8, "300", "\"Tilesets (first)\" must be"},
      {"formation", &MapPropertyTexts::Text7, "", "\"Tile Formations (Layer2)\" must be"},
      {"shift", &MapPropertyTexts::Text39, "G1", "The number G1 you've entered is not valid hex"},
      {"monster set", &MapPropertyTexts::Text41, "  ", "invalid hex"},
      {"low location", &MapPropertyTexts::Text14, "19D3AF", "The Map Data Location \"19D3AF\" of Layer 1 must lie"},
      {"long offset", &MapPropertyTexts::Text12, "119D3B0", "The Map Data Location \"119D3B0\" of Layer 2 must lie"},
      {"negative", &MapPropertyTexts::Text25, "FFFFFFFF", "The Map Data Location \"FFFFFFFF\" of Layer 3"},
      {"past the end", &MapPropertyTexts::Text12, "300200", "Layer 2 ("},
      {"runs past the end", &MapPropertyTexts::Text14, "3001FF", "Layer 1 ("},
  };
  for (const Refusal& c : cases) {
    MapSaveFixture f;
    MapSaveFixture::FillWithNoise(f.layer1, 5);  // would ask, if a save got that far
    f.texts.*(c.field) = c.text;
    RecordingMessageBoxes boxes;
    const SaveMapResult result = SaveMap(f.image, boxes, f.Inputs(), f.record);
    EXPECT_EQ(result.outcome, CommandOutcome::Refused) << c.name;
    EXPECT_FALSE(result.Saved()) << c.name;
    bool found = false;
    // One bad input may bring up more than one box, so the expected text is searched for among all
    // of them.
    for (const auto& shown : boxes.shown) {
      EXPECT_EQ(shown.buttons, MessageButtons::Ok) << c.name << ": " << shown.prompt;
      found = found || shown.prompt.rfind(c.message, 0) == 0;
    }
    EXPECT_TRUE(found) << c.name;
    EXPECT_EQ(f.OnDisk(), f.before) << c.name;
    // Comparing the file alone would miss a write that is still waiting to be flushed.
    EXPECT_FALSE(f.image.HasUnflushedWrites()) << c.name;
  }
}

// Writing at the end of a file could simply extend it, so the size is checked as well as the
// refusal.
TEST(SaveMap, ABlockPastTheEndSaysSoAndTheFileDoesNotGrow) {
  MapSaveFixture f;
  f.texts.Text12 = "300200";
  RecordingMessageBoxes boxes;
  EXPECT_EQ(SaveMap(f.image, boxes, f.Inputs(), f.record).outcome, CommandOutcome::Refused);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("would run past the end of the image file"), std::string::npos);
  EXPECT_EQ(f.image.Size(), 0x300200);
}

// Map number -1 stands for no map loaded, and the save is refused although the layers and texts
// are all filled in.
TEST(SaveMap, NoMapLoadedWritesNothing) {
  MapSaveFixture f;
  f.inputs.mapNumber = -1;
  RecordingMessageBoxes boxes;
  EXPECT_EQ(SaveMap(f.image, boxes, f.Inputs(), f.record).outcome, CommandOutcome::Refused);
  EXPECT_EQ(f.OnDisk(), f.before);
}

// Save As writes the layers and only record bytes 0x07-0x0C, 0x17, 0x19,
// 0x1B, 0x1E and 0x1F, with the pointers of layers 1 and 2.
TEST(SaveMapAs, WritesOnlyItsFields) {
  // Needs the larger image, since layer 2 moves to 0x300200 further down.
  MapSaveFixture f(0x400200);
  f.texts.Text44 = "1";  // song: not written
  f.texts.Text39 = "1";  // shift: not written
  f.texts.Text46 = "1";  // battle background: not written
  f.texts.Text37 = "1";  // layer priorities: not written
  f.texts.Text41 = "1";  // monster set: not written
  f.texts.Check8 = 1 - f.texts.Check8;
  f.texts.Text8 = "3";    // tilesets
  f.texts.Text13 = "9";   // palette
  f.texts.Text16 = "1";   // viewable size
  f.texts.Text18 = "2";   // animated tileset
  f.texts.Text23 = "63";  // layer-3 graphics: only bits 4-5 of the index
  f.texts.Text2 = "64";   // layer-1 width
  f.texts.Text12 = "300200";
  RecordingMessageBoxes boxes;
  const SaveMapResult result = SaveMapAs(f.image, boxes, f.Inputs());
  ASSERT_TRUE(result.Saved());
  const auto after = f.OnDisk();
  // The widened layer is encoded with the width now in its text, 64, not the 32 it was loaded
  // with.
  const auto block1 = Encoded(f.layer1, 64, 32);
  const auto block3 = Encoded(f.layer3, 16, 32);
  const auto block2 = Encoded(f.layer2, 16, 16);
  // Ends are exclusive, so the range from 0x1B to 0x1C leaves out the song at 0x1C. The ranges say
  // what may change, not what must: the pointer of layer 1 is listed although its location stays
  // the same. Byte 0x18 and the pointer of layer 3 are absent, since Save As does not store them.
  ExpectChangesOnlyIn(f.before, after,
                      {Block(MapSaveFixture::kLayer1At, block1.size()),
                       Block(MapSaveFixture::kLayer3At, block3.size()),
                       Block(0x300200, block2.size()),
                       PointerOf(MapSaveFixture::kIndex2),
                       PointerOf(MapSaveFixture::kIndex1),
                       {kRecordAt + 0x07, kRecordAt + 0x0D},
                       {kRecordAt + 0x17, kRecordAt + 0x18},
                       {kRecordAt + 0x19, kRecordAt + 0x1A},
                       {kRecordAt + 0x1B, kRecordAt + 0x1C},
                       {kRecordAt + 0x1E, kRecordAt + 0x20}});
  EXPECT_EQ(Slice(after, At(MapSaveFixture::kLayer1At), block1.size()), block1);
  EXPECT_EQ(Slice(after, 0x300200, block2.size()), block2);
  EXPECT_EQ(Slice(after, At(LayerPointerPosition(MapSaveFixture::kIndex2)), 3),
            (std::vector<std::uint8_t>{0x50, 0x2E, 0x16}));
  EXPECT_EQ(after[kRecordAt + 0x07] & 0x7F, 3);
  EXPECT_EQ(after[kRecordAt + 0x19], 9);
  EXPECT_EQ(after[kRecordAt + 0x1E], 1);
  // The top three bits belong to another field and are kept: the fixture's 0xF2 becomes 0xE2.
  EXPECT_EQ(after[kRecordAt + 0x1B], (f.before[kRecordAt + 0x1B] & 0xE0) | 2);
  // Of the index 63 only the high two bits are stored. The fixture's 0x0A holds 0x7D, so its upper
  // half stays 7, while the low bits of 0x0B go from 2 to 3.
  EXPECT_EQ(after[kRecordAt + 0x0A] >> 4, f.before[kRecordAt + 0x0A] >> 4);  // as read at selection
  EXPECT_EQ(after[kRecordAt + 0x0B] & 0x03, 0x03);
  // Width 64 is stored as code 2 in the top two bits.
  EXPECT_EQ(after[kRecordAt + 0x17] >> 6, 2);
}

// The low two bits of 0x0B start as 2 in the fixture, so the 0 found afterwards really was
// written.
TEST(SaveMapAs, NAInTheLayer3GraphicsFieldCountsAs0) {
  MapSaveFixture f;
  f.texts.Text23 = "N/A";
  RecordingMessageBoxes boxes;
  ASSERT_TRUE(SaveMapAs(f.image, boxes, f.Inputs()).Saved());
  EXPECT_EQ(f.OnDisk()[kRecordAt + 0x0B] & 0x03, 0);
  MapSaveFixture g;
  g.texts.Text23 = "N/A";
  EXPECT_EQ(SaveMap(g.image, boxes, g.Inputs(), g.record).outcome, CommandOutcome::Refused);  // Save has no such rule
}

// The layer 3 cases use sizes that are valid in themselves, 32 wide or 16 high, but differ from
// the loaded 16 x 32; Save As refuses any such change because it does not store those fields.
TEST(SaveMapAs, RefusalsLeaveTheCopyUnchanged) {
  const Refusal cases[] = {
      {"33 wide", &MapPropertyTexts::Text2, "33", "Not a valid mapsize"},
      {"65 high", &MapPropertyTexts::Text5, "65", "Not a valid mapsize"},
      {"17", &MapPropertyTexts::Text1, "17", "Not a valid mapsize"},
      {"48", &MapPropertyTexts::Text3, "48", "Not a valid mapsize"},
      {"layer-3 width", &MapPropertyTexts::Text21, "32", "Save As keeps the layer-3 size"},
      {"layer-3 height", &MapPropertyTexts::Text22, "16", "Save As keeps the layer-3 size"},
      {"layer-3 location", &MapPropertyTexts::Text25, "1A33B0",
       "Save As keeps the layer-3 size and Map Data Location that the image holds. Set Layer 3 back to 16 x 32 with "
       "the Map Data Location \"1A23B0\", or use Save to store the changed layer-3 fields."},
      {"palette", &MapPropertyTexts::Text13, "1000", "\"Palette\" must be"},
      {"layer-1 location", &MapPropertyTexts::Text14, "G", "The number G you've entered is not valid hex"},
      {"past the end", &MapPropertyTexts::Text12, "300200", "Layer 2 ("},
  };
  for (const Refusal& c : cases) {
    MapSaveFixture f;
    f.texts.*(c.field) = c.text;
    RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveMapAs(f.image, boxes, f.Inputs()).outcome, CommandOutcome::Refused) << c.name;
    bool found = false;
    for (const auto& shown : boxes.shown) found = found || shown.prompt.rfind(c.message, 0) == 0;
    EXPECT_TRUE(found) << c.name;
    // A bad size in layer 1 or 2 shows one box and nothing else, with the title in lower case,
    // unlike the "Error" of EncodeMapWidth and EncodeMapHeight.
    if (std::string(c.message) == "Not a valid mapsize") {
      ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
      EXPECT_EQ(boxes.shown[0].title, "error");
    }
    EXPECT_EQ(f.OnDisk(), f.before) << c.name;
  }
}

// Layer 1 is the first to be written here too, so a cancel at its question leaves both the layers
// and the changed tileset out of the file.
TEST(SaveMapAs, CancelWritesNothingMore) {
  MapSaveFixture f;
  MapSaveFixture::FillWithNoise(f.layer1, 6);
  f.texts.Text8 = "1";
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  const SaveMapResult result = SaveMapAs(f.image, boxes, f.Inputs());
  EXPECT_EQ(result.outcome, CommandOutcome::Cancelled);
  EXPECT_EQ(result.saveStatus, 2);
  EXPECT_EQ(f.OnDisk(), f.before);
}

// Splits checking from writing: the plan comes back complete, even though layer 2 has outgrown its
// block, and no box is shown.
TEST(PrepareMapSave, ChecksWithoutWritingSoSaveAsCanCheckBeforeTheCopy) {
  MapSaveFixture f;
  MapSaveFixture::FillWithNoise(f.layer2, 7);
  RecordingMessageBoxes boxes;
  const auto plan = PrepareMapSave(f.image, boxes, f.Inputs(), MapSaveKind::SaveAs);
  ASSERT_TRUE(plan.has_value());
  EXPECT_TRUE(boxes.shown.empty());  // the oversize question belongs to the writing
  ASSERT_EQ(plan->layers.size(), 3u);
  // The plan lists layers 1, 3 and 2, in the order in which the save asks about and writes them;
  // the cancel tests rely on that order.
  EXPECT_EQ(plan->layers[0].layer, 1);
  EXPECT_EQ(plan->layers[1].layer, 3);
  EXPECT_EQ(plan->layers[2].layer, 2);
  EXPECT_FALSE(f.image.HasUnflushedWrites());
  EXPECT_EQ(f.OnDisk(), f.before);
}

}  // namespace
}  // namespace ombrivale
