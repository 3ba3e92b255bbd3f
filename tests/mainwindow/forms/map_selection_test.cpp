/*
 * Runs the main form against a synthetic image and checks what choosing a map in Combo1 does to
 * the text boxes, the layer arrays, the object counts and the mode flags. The fixture's
 * constructor fills the image with records, layer layouts and object lists; each test built on it
 * then opens that image through the menu and calls SelectMap, and reads the result from the form's
 * widgets and from state(). Message boxes are scripted: an answer is queued before the selection
 * that should raise the question, and boxes.shown tells afterwards what was asked. The last test
 * needs no form and calls CopyDecodedLayer directly with a buffer of known bytes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/forms/form1_fixture.h"
#include "mainwindow/view/map_layer_loading.h"
#include "mainwindow/forms/map_image_builder.h"

namespace ombrivale::testing {
namespace {

// Map 5: layer 1 32 x 32, layers 2 and 3 16 x 16, every shown field set.
MapRecordFields MapFive() {
  // A size code c stands for 16 << c cells: 1 gives 32, 2 gives 64 and 3 gives 128. Layers 2 and 3
  // keep code 0 here, so they are 16 x 16.
  MapRecordFields f;
  f.layer1WidthCode = 1;
  f.layer1HeightCode = 1;
  f.layoutIndex1 = 1;
  f.layoutIndex2 = 2;
  f.layoutIndex3 = 3;
  f.tileset1 = 10;
  f.tileset2 = 20;
  f.tileset3 = 30;
  f.tileset4 = 40;
  f.layer3Graphics = 37;
  f.formation1 = 12;
  f.formation2 = 34;
  // The high bits of this value and of animatedTileset below must not reach the text boxes: the
  // test expects 5 for 0x85 and 3 for 0xE3.
  f.battleBackground = 0x85;
  f.battleFlags = 0x80;
  f.leftShift1 = 0x0A;
  f.leftShift2 = 0x1B;
  f.upShift1 = 0x2C;
  f.upShift2 = 0x3D;
  f.scrollIndex = 77;
  f.palette = 9;
  f.animatedTileset = 0xE3;
  f.song = 42;
  f.viewable1 = 16;
  f.viewable2 = 14;
  f.layerPriorities = 5;
  return f;
}

// Map 6: layer 1 64 x 64, layer 2 32 x 16, layer 3 16 x 32.
MapRecordFields MapSix() {
  // Each layer has a different shape, and layers 2 and 3 are not square, so a loader that swapped
  // width and height or mixed up the layers would fail.
  MapRecordFields f;
  f.layer1WidthCode = 2;
  f.layer1HeightCode = 2;
  f.layer2WidthCode = 1;
  f.layer3HeightCode = 1;
  f.layoutIndex1 = 4;
  f.layoutIndex2 = 5;
  f.layoutIndex3 = 6;
  f.tileset1 = 3;
  f.palette = 2;
  return f;
}

// Holds the image that the selection tests share. Tests that need a further map add it to the
// image before calling Open().
class Form1MapSelection : public Form1Test {
 protected:
  Form1MapSelection() {
    PutMapRecord(image, 5, MapFive());
    // The monster set is not part of the map record. It is one byte per map in a table of its own,
    // indexed by the map number.
    image.Put(kMonsterSetTable + 5, {0xAB});
    // The length returned for each layer of map 5 is kept, because the form is expected to store
    // the same numbers in LayerDataWord1 to LayerDataWord3.
    layer1Length = PutLayerLayout(image, 1, 0x0800, LayerCells(1, 32, 32));
    layer2Length = PutLayerLayout(image, 2, 0x1000, LayerCells(2, 16, 16));
    layer3Length = PutLayerLayout(image, 3, 0x1800, LayerCells(3, 16, 16));

    PutMapRecord(image, 6, MapSix());
    // 64 x 64 cells are 0x1000 bytes, so this data ends by 0x3000 even when stored byte for byte,
    // well before the next layout at 0x4000.
    PutLayerLayout(image, 4, 0x2000, LayerCells(4, 64, 64));
    PutLayerLayout(image, 5, 0x4000, LayerCells(5, 32, 16));
    PutLayerLayout(image, 6, 0x4800, LayerCells(6, 16, 32));

    // Map 0 has a 16 x 16 map of its own record; map 1 another.
    MapRecordFields zero;
    // Palettes 100 and 101 are there to tell maps 0 and 1 apart in Text13.
    zero.palette = 100;
    PutMapRecord(image, 0, zero);
    MapRecordFields one;
    one.palette = 101;
    PutMapRecord(image, 1, one);

    // Object lists of maps 5, 6 and 7 (byte lengths).
    PutObjectListLengths(image, ObjectKind::Npc, 5, 0x100, {14, 13});
    // Record sizes are 9 bytes for NPCs, 5 for chests and event triggers, 7 for long entrances and
    // 6 for short ones. The lengths are for maps 5 and 6 in turn: 10 / 5 gives map 5 two chests,
    // and 0 gives map 6 none.
    PutObjectListLengths(image, ObjectKind::Chest, 5, 0x40, {10, 0});
    PutObjectListLengths(image, ObjectKind::EventTrigger, 5, 0x80, {15, 3});
    // 7 * 200 bytes are 200 long entrances and 6 * 60 below are 60 short ones, which takes their
    // sum past what one byte can hold.
    PutObjectListLengths(image, ObjectKind::LongEntrance, 5, 0x20, {21, 7 * 200});
    PutObjectListLengths(image, ObjectKind::ShortEntrance, 5, 0x30, {15, 6 * 60});
    // Map 7's NPC list (from 0x11B) "ends" before it begins.
    image.PutWord(kNpcTable + 2 * 8, 0x100);
  }

  void Open() { OpenThroughMenu(image); }

  SyntheticImage image;
  std::size_t layer1Length = 0, layer2Length = 0, layer3Length = 0;
};

TEST_F(Form1MapSelection, ShowsTheMapsPropertiesInEveryField) {
  Open();
  SelectMap(5);
  // The three addresses are the layout positions plus 0x19D3B0, in hex: 0x0800 gives 19DBB0,
  // 0x1000 gives 19E3B0 and 0x1800 gives 19EBB0. Shifts and the monster set are hex too, without
  // leading zeros (0x0A shows as A), while tilesets, formations and the song are decimal.
  const std::vector<std::pair<QLineEdit*, const char*>> expected = {
      {form->Text2, "32"},      {form->Text5, "32"},      {form->Text1, "16"},      {form->Text3, "16"},
      {form->Text21, "16"},     {form->Text22, "16"},     {form->Text6, "12"},      {form->Text7, "34"},
      {form->Text23, "37"},     {form->Text14, "19DBB0"}, {form->Text12, "19E3B0"}, {form->Text25, "19EBB0"},
      {form->Text39, "A"},      {form->Text40, "1B"},     {form->Text42, "2C"},     {form->Text43, "3D"},
      {form->Text8, "10"},      {form->Text9, "20"},      {form->Text10, "30"},     {form->Text11, "40"},
      {form->Text18, "3"},      {form->Text16, "16"},     {form->Text17, "14"},     {form->Text13, "9"},
      {form->Text45, "77"},     {form->Text37, "5"},      {form->Text44, "42"},     {form->Text46, "5"},
      {form->Text41, "AB"},
  };
  for (const auto& [field, text] : expected) EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
  EXPECT_TRUE(form->Check8->isChecked());
  EXPECT_EQ(form->ReadPropertyFields().Text14, "19DBB0");

  const EditorState& s = state();
  EXPECT_EQ(s.MapNumber, 5);
  EXPECT_TRUE(s.MapLoaded);
  // Compares the whole packed record, so bits that the text boxes mask off, such as the high bit
  // of 0x85, must still be kept in the state.
  EXPECT_EQ(s.MapProps, PackRecord(MapFive()));
  EXPECT_EQ(s.Selection.Layer1LayoutPos, 0x0800);
  EXPECT_EQ(s.Selection.Layer3LayoutPos, 0x1800);
  EXPECT_TRUE(s.Selection.Layer3Enabled);
  EXPECT_EQ(s.LayerDataWord1, static_cast<std::int32_t>(layer1Length));
  EXPECT_EQ(s.LayerDataWord2, static_cast<std::int32_t>(layer2Length));
  EXPECT_EQ(s.LayerDataWord3, static_cast<std::int32_t>(layer3Length));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(form->Text24->isHidden());
}

TEST_F(Form1MapSelection, CopiesEachLayerRowByRowWithinItsSize) {
  Open();
  SelectMap(5);
  // This is a reference, not a copy, so the checks after each later SelectMap see the newly loaded
  // layers.
  const EditorState& s = state();
  EXPECT_EQ(s.Layer1Map.at(0, 0), CellPattern(1, 0, 0));
  EXPECT_EQ(s.Layer1Map.at(31, 0), CellPattern(1, 31, 0));
  EXPECT_EQ(s.Layer1Map.at(0, 1), CellPattern(1, 0, 1));
  EXPECT_EQ(s.Layer1Map.at(31, 31), CellPattern(1, 31, 31));
  // Column 32 and row 32 lie just outside the 32 x 32 layer. They are still 0 here because no
  // larger map has been loaded before.
  EXPECT_EQ(s.Layer1Map.at(32, 0), 0);
  EXPECT_EQ(s.Layer1Map.at(0, 32), 0);
  EXPECT_EQ(s.Layer2Map.at(15, 15), CellPattern(2, 15, 15));
  EXPECT_EQ(s.Layer2Map.at(16, 0), 0);
  EXPECT_EQ(s.Layer3Map.at(3, 9), CellPattern(3, 3, 9));

  // A smaller map after a larger one leaves the larger one's outer cells.
  SelectMap(6);
  EXPECT_EQ(s.Layer1Map.at(63, 63), CellPattern(4, 63, 63));
  EXPECT_EQ(s.Layer2Map.at(31, 15), CellPattern(5, 31, 15));
  EXPECT_EQ(s.Layer3Map.at(15, 31), CellPattern(6, 15, 31));
  SelectMap(5);
  EXPECT_EQ(s.Layer1Map.at(31, 31), CellPattern(1, 31, 31));
  // These two cells still hold map 6's pattern: loading writes the cells within the new size and
  // does not clear the array first. Cell (32, 0) is the one right after the first row, so a row
  // that ran on too far would show there.
  EXPECT_EQ(s.Layer1Map.at(40, 40), CellPattern(4, 40, 40));
  EXPECT_EQ(s.Layer1Map.at(32, 0), CellPattern(4, 32, 0));
}

TEST_F(Form1MapSelection, ShowsTheObjectCountsBesideTheOverlayBoxes) {
  Open();
  struct Case {
    int map;
    int npcs, chests, eventTriggers, longEntrances, shortEntrances;
    const char* entranceLabel;
  };
  // For map 6, 13 / 9 = 1.44 rounds to 1 NPC and 3 / 5 = 0.6 rounds to 1 event trigger, so a
  // partial record can count as a whole one.
  const Case cases[] = {
      // 14 / 9 rounds to 2; short entrances 15 / 6 = 2.5 go to the even 2.
      {5, 2, 2, 3, 3, 2, "5"},
      // 200 long and 60 short entrances show 260 modulo 256 in one label.
      {6, 1, 0, 1, 200, 60, "4"},
      // A list that ends before it begins counts as empty.
      {7, 0, 0, 0, 0, 0, "0"},
  };
  for (const Case& c : cases) {
    SelectMap(c.map);
    const MapObjects& o = state().Objects;
    EXPECT_EQ(o.NpcRecords.count, c.npcs) << c.map;
    EXPECT_EQ(o.ChestRecords.count, c.chests) << c.map;
    EXPECT_EQ(o.EventTriggerRecords.count, c.eventTriggers) << c.map;
    EXPECT_EQ(o.LongEntranceRecords.count, c.longEntrances) << c.map;
    EXPECT_EQ(o.ShortEntranceRecords.count, c.shortEntrances) << c.map;
    EXPECT_EQ(o.MapNpcCount, c.npcs) << c.map;
    EXPECT_EQ(o.MapChestCount, c.chests) << c.map;
    EXPECT_EQ(o.MapEventTriggerCount, c.eventTriggers) << c.map;
    EXPECT_EQ(o.MapLongEntranceCount, c.longEntrances) << c.map;
    EXPECT_EQ(o.MapShortEntranceCount, c.shortEntrances) << c.map;
    EXPECT_EQ(form->Label27->text(), QString::number(c.npcs)) << c.map;
    EXPECT_EQ(form->Label28->text(), QString::number(c.chests)) << c.map;
    EXPECT_EQ(form->Label29->text(), QString::number(c.eventTriggers)) << c.map;
    EXPECT_EQ(form->Label30->text(), c.entranceLabel) << c.map;
  }
}

// Selecting map 0 shows its record but leaves MapLoaded as it was: false at the start, true once
// map 1 has set it.
TEST_F(Form1MapSelection, MapZeroLoadsButDoesNotCountAsALoadedMap) {
  Open();
  SelectMap(0);
  EXPECT_EQ(state().MapNumber, 0);
  EXPECT_EQ(form->Text13->text(), "100");
  EXPECT_FALSE(state().MapLoaded);
  SelectMap(1);
  EXPECT_EQ(form->Text13->text(), "101");
  EXPECT_TRUE(state().MapLoaded);
  SelectMap(0);
  EXPECT_TRUE(state().MapLoaded) << "the flag is never cleared";
}

TEST_F(Form1MapSelection, SelectingClearsTheTilePreviewAndLeavesWorldMapMode) {
  Open();
  // Filled with a colour first, so that the black pixel checked below can only come from the
  // selection.
  form->Picture3->Canvas().Fill(0x123456);
  // The world map mode is set up by hand: flags, hidden and shown scroll bars, Text24 and disabled
  // map controls. Selecting a map has to undo each of these.
  state().WorldMapMode = true;
  state().WorldMapSave = true;
  form->HideMapControls();
  form->Text24->show();
  form->HScroll1->hide();
  form->VScroll1->hide();
  form->HScroll2->show();
  form->VScroll2->show();
  form->Option6->setChecked(true);

  SelectMap(5);
  EXPECT_EQ(form->Picture3->Canvas().PixelAt(10, 10), 0u);
  EXPECT_FALSE(state().WorldMapMode);
  EXPECT_FALSE(state().WorldMapSave);
  EXPECT_TRUE(form->Text24->isHidden());
  EXPECT_FALSE(form->HScroll1->isHidden());
  EXPECT_FALSE(form->VScroll1->isHidden());
  EXPECT_TRUE(form->HScroll2->isHidden());
  EXPECT_TRUE(form->VScroll2->isHidden());
  EXPECT_FALSE(form->Option6->isChecked());
  for (QWidget* control : form->MapControlGroup()) EXPECT_TRUE(control->isEnabled());
}

TEST_F(Form1MapSelection, AsksNothingWhenNothingWasPainted) {
  Open();
  SelectMap(5);
  SelectMap(6);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(state().MapNumber, 6);
}

TEST_F(Form1MapSelection, UnsavedEditsAreLostOnlyAfterOk) {
  Open();
  SelectMap(5);
  // XOR with 0xFF changes the cell whatever it held, so the layer surely differs from the one that
  // was loaded.
  state().Layer1Map.at(3, 3) ^= 0xFF;  // a painted tile
  state().Saved = false;
  boxes.AnswerNext(MessageAnswer::Ok);
  SelectMap(6);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Selecting another map without saving will erase your changes, continue?");
  EXPECT_EQ(boxes.shown[0].title, std::nullopt);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(state().MapNumber, 6);
  // Map 6 is 64 wide and map 5 is 32, so this text proves that the new map was really shown after
  // OK.
  EXPECT_EQ(form->Text2->text(), "64");
}

TEST_F(Form1MapSelection, CancelKeepsTheLoadedMapListAndWorldMapAsTheyWere) {
  Open();
  SelectMap(5);
  // A world map was shown over map 5, and a chunk was painted.
  state().WorldMap.WorldTiles.at(4, 4) = 0x99;
  state().Saved = false;
  state().WorldMapMode = true;
  state().WorldMapSave = true;
  form->HideMapControls();
  form->Text24->show();
  form->HScroll1->hide();
  form->HScroll2->show();
  // Taken after the world map state is set up and before the refused selection, so it is what
  // Cancel has to leave in place.
  const MapPropertyTexts before = form->ReadPropertyFields();
  const MapLayer layerBefore = state().Layer1Map;

  boxes.AnswerNext(MessageAnswer::Cancel);
  SelectMap(6);
  ASSERT_EQ(boxes.shown.size(), 1u) << "setting the list back raises no second selection";
  // SelectMap has already moved the list to 6 when the question appears, so Cancel must set it
  // back to 5.
  EXPECT_EQ(form->Combo1->currentIndex(), 5);
  EXPECT_EQ(state().MapNumber, 5);
  EXPECT_FALSE(state().Saved);
  EXPECT_TRUE(state().WorldMapMode);
  EXPECT_TRUE(state().WorldMapSave);
  EXPECT_FALSE(form->Text24->isHidden());
  EXPECT_TRUE(form->HScroll1->isHidden());
  EXPECT_FALSE(form->HScroll2->isHidden());
  EXPECT_FALSE(form->Text2->isEnabled());
  EXPECT_EQ(form->Text2->text().toStdString(), before.Text2);
  EXPECT_EQ(form->Text14->text().toStdString(), before.Text14);
  EXPECT_EQ(state().Layer1Map.cells, layerBefore.cells);
  // Map 5 has two NPCs and map 6 has one, so a 1 here would mean that the object lists had been
  // reloaded despite Cancel.
  EXPECT_EQ(form->Label27->text(), "2");
}

// Painting before any map was chosen is nothing a Save could write.
TEST_F(Form1MapSelection, PaintingBeforeAnyMapWasLoadedIsNotAskedAbout) {
  Open();
  state().Layer1Map.at(3, 3) = 0x99;  // painted on the view before choosing a map
  state().Saved = false;
  SelectMap(5);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form->Combo1->currentIndex(), 5);
  EXPECT_EQ(form->Text2->text(), "32");
  EXPECT_TRUE(state().MapLoaded);
  // The selection also sets the flag again, so the stray change made before it raises no question
  // later.
  EXPECT_TRUE(state().Saved);
}

TEST_F(Form1MapSelection, ALayerTallerThanTheArrayCopiesTheRowsThatExist) {
  MapRecordFields tall;
  tall.layer1HeightCode = 3;  // 16 x 128
  tall.layoutIndex1 = 7;
  PutMapRecord(image, 9, tall);
  PutLayerLayout(image, 7, 0x6000, LayerCells(7, 16, 128));
  Open();
  SelectMap(9);
  EXPECT_EQ(form->Text5->text(), "128");
  EXPECT_EQ(state().Layer1Map.at(15, 0), CellPattern(7, 15, 0));
  // The array has 65 rows, so the last one filled is row 64 of the layer's 128. Its cell (15, 64)
  // comes from byte 64 * 16 + 15 = 1039 of the decoded data.
  EXPECT_EQ(state().Layer1Map.at(15, MapLayer::kRows - 1), CellPattern(7, 15, MapLayer::kRows - 1));
}

TEST(CopyDecodedLayer, CopiesOnlyCellsTheArrayAndBufferHold) {
  DecompBuffer buffer{};
  // The values run from 1 to 251 and are never 0, so a cell left untouched cannot pass for a
  // copied one. The period of 251 shares no factor with the widths 16, 64 and 128, so neighbouring
  // rows differ as well.
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i % 251 + 1);
  struct Case {
    int width, height;
    int lastX, lastY;  // the last cell that receives a byte
    std::size_t lastIndex;
  };
  // A cell (x, y) reads byte y * width + x. For 64 x 128 the last cell (63, 64) reads byte 4159.
  // For 128 x 128, row 64 starts at byte 8192, so just its first cell is filled.
  const Case cases[] = {
      {16, 16, 15, 15, 255},
      // 64 x 128: rows 0 to 64 exist.
      {64, 128, 63, 64, 64 * 64 + 63},
      // 128 x 128 passes the buffer's 8193 bytes: byte 8192 is the last.
      {128, 128, 0, 64, 8192},
  };
  for (const Case& c : cases) {
    MapLayer layer{};
    CopyDecodedLayer(buffer, c.width, c.height, layer);
    EXPECT_EQ(layer.at(c.lastX, c.lastY), buffer[c.lastIndex]) << c.width << "x" << c.height;
    // Looks at the next cell only where the layer is wide enough to have one in that row. Of these
    // cases that is the last: (1, 64) would need byte 8193, past the end of the buffer, and must
    // stay 0.
    if (c.lastX + 1 < MapLayer::kColumns && c.lastX + 1 < c.width) {
      EXPECT_EQ(layer.at(c.lastX + 1, c.lastY), 0) << c.width << "x" << c.height;
    }
  }

  // Sizes that name no cells copy nothing.
  MapLayer untouched{};
  untouched.at(0, 0) = 9;
  CopyDecodedLayer(buffer, 0, 16, untouched);
  CopyDecodedLayer(buffer, 16, -1, untouched);
  EXPECT_EQ(untouched.at(0, 0), 9);
}

}  // namespace
}  // namespace ombrivale::testing
