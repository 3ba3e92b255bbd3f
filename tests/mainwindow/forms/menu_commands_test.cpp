/*
 * Triggers the main form's menu actions and compares the form, its state and the image file on
 * disk before and after. The tests for Copy, Paste and Clear start from the buildable map and a
 * second map whose fields differ from it, so a field left behind shows up. Those for Expand and
 * the dialogue patch create an image of the size they need, open it, trigger the action and read
 * the bytes back from disk. Commands that must be refused are checked by finding nothing changed.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogue_patch.h"
#include "core/patch_flags.h"
#include "core/rom_expansion.h"
#include "mainwindow/forms/built_map_fixture.h"

namespace ombrivale::testing {
namespace {

// Every property control as text, "Monster Set" (Text41) last, then
// "Enable Battles".
std::vector<std::string> PropertyFieldTexts(const Form1& f) {
  // The order matters to the callers: the 29 text boxes take indexes 0 to 28 and the check box
  // takes 29. A box added before Text41 would shift kMonsterSetField.
  std::vector<std::string> texts;
  for (const QLineEdit* field :
       {f.Text2,  f.Text1,  f.Text21, f.Text5,  f.Text3,  f.Text22, f.Text6,  f.Text7,  f.Text23, f.Text14,
        f.Text12, f.Text25, f.Text39, f.Text40, f.Text42, f.Text43, f.Text8,  f.Text9,  f.Text10, f.Text11,
        f.Text18, f.Text16, f.Text17, f.Text13, f.Text45, f.Text37, f.Text44, f.Text46, f.Text41})
    texts.push_back(field->text().toStdString());
  texts.push_back(f.Check8->isChecked() ? "ticked" : "clear");
  return texts;
}
constexpr std::size_t kMonsterSetField = 28;

// Adds a second map with its own layouts and monster set to the image that BuiltMapTest prepares.
class MenuCommands : public BuiltMapTest {
 protected:
  MenuCommands() {
    // Map 7 differs from the buildable map 5 in every field group.
    MapRecordFields f;
    // Layer 1 is 16 x 16 and the other two are 32 x 32, the other way round from the buildable
    // map's small upper layers. The LayerCells sizes below have to match these codes.
    f.layer1WidthCode = 0;
    f.layer1HeightCode = 0;
    f.layer2WidthCode = 1;
    f.layer2HeightCode = 1;
    f.layer3WidthCode = 1;
    f.layer3HeightCode = 1;
    f.layoutIndex1 = 4;
    f.layoutIndex2 = 5;
    f.layoutIndex3 = 6;
    f.tileset1 = 9;
    f.tileset2 = 10;
    f.tileset3 = 11;
    f.tileset4 = 12;
    f.layer3Graphics = 7;
    f.formation1 = 20;
    f.formation2 = 21;
    f.battleBackground = 0x15;
    f.battleFlags = 0x80;
    f.leftShift1 = 0x21;
    f.leftShift2 = 0x05;
    f.upShift1 = 0x07;
    f.upShift2 = 0x0C;
    f.scrollIndex = 4;
    f.palette = 6;
    f.animatedTileset = 3;
    f.song = 17;
    f.viewable1 = 2;
    f.viewable2 = 9;
    f.layerPriorities = 5;
    PutMapRecord(image, kOtherMap, f);
    PutLayerLayout(image, 4, 0x3000, LayerCells(1, 16, 16));
    PutLayerLayout(image, 5, 0x3400, LayerCells(2, 32, 32));
    PutLayerLayout(image, 6, 0x3C00, LayerCells(3, 32, 32));
    // The monster sets differ too, which lets the paste test tell whose set is shown: 34 belongs
    // to kOtherMap.
    image.Put(kMonsterSetTable + BuildableMap::kMap, {0x12});
    image.Put(kMonsterSetTable + kOtherMap, {0x34});
  }

  static constexpr int kOtherMap = 7;
};

TEST_F(MenuCommands, PasteShowsTheCopiedRecordWithTheSelectedMapsMonsterSet) {
  OpenAndSelect(false);
  const std::vector<std::string> shownForA = PropertyFieldTexts(*form);
  // A copy of the record, not a reference, since selecting the other map replaces
  // state().MapProps.
  const MapPropertiesRecord recordA = state().MapProps;
  form->Copy->trigger();

  SelectMap(kOtherMap);
  const std::vector<std::string> shownForB = PropertyFieldTexts(*form);
  const MapLayer layer1OfB = state().Layer1Map;
  // Guards the test itself: if a field were equal in both maps, a paste that skipped it would go
  // unnoticed.
  for (std::size_t i = 0; i < shownForA.size(); ++i) ASSERT_NE(shownForA[i], shownForB[i]) << "field " << i;
  const std::vector<std::uint8_t> fileBefore = ReadWholeFile(image.path());

  std::vector<std::string> expected = shownForA;
  // The monster set lies outside the copied record, so this one field keeps the selected map's
  // value.
  expected[kMonsterSetField] = "34";
  // Pasting again shows the same.
  for (int paste = 0; paste < 2; ++paste) {
    form->Paste->trigger();
    EXPECT_EQ(PropertyFieldTexts(*form), expected) << paste;
    EXPECT_EQ(state().MapProps, recordA) << paste;
  }
  EXPECT_EQ(state().Layer1Map.cells, layer1OfB.cells) << "the layers stay the selected map's";
  EXPECT_EQ(ReadWholeFile(image.path()), fileBefore) << "nothing written";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MenuCommands, PasteDoesNothingWithoutAnImageOrASelectedMap) {
  // A non-zero byte in the clipboard makes a wrongly accepted paste visible, because MapProps is
  // still all zero.
  state().PropsClipboard[0x19] = 9;
  const std::vector<std::string> atStart = PropertyFieldTexts(*form);
  form->Paste->trigger();
  EXPECT_EQ(state().MapProps, MapPropertiesRecord{});
  EXPECT_EQ(PropertyFieldTexts(*form), atStart);

  OpenThroughMenu(image);
  // Opening an image selects no map. Paste therefore has to check the selection as well as the
  // open image.
  ASSERT_EQ(form->Combo1->currentIndex(), -1);
  form->Paste->trigger();
  EXPECT_EQ(state().MapProps, MapPropertiesRecord{});
  EXPECT_EQ(PropertyFieldTexts(*form), atStart);
  EXPECT_TRUE(boxes.shown.empty());

  // Copy before any map was selected copies the all-zero record.
  form->Copy->trigger();
  // The 9 planted at the start is gone, so Copy did run and took the zero record over.
  EXPECT_EQ(state().PropsClipboard[0x19], 0);
}

TEST_F(MenuCommands, ClearZeroesEveryCellAndRedrawsTheTickedMarkersWithoutTheGrid) {
  OpenAndSelect();
  form->Option4->setChecked(true);  // Grid On
  form->Check1->setChecked(true);   // NPC markers
  // Cells beyond the map's 32 x 64 and 16 x 16 sizes.
  state().Layer1Map.at(120, 60) = 9;
  state().Layer2Map.at(40, 40) = 3;
  state().Layer3Map.at(128, 63) = 5;

  form->Clear->trigger();
  for (const MapLayer* layer : {&state().Layer1Map, &state().Layer2Map, &state().Layer3Map})
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < MapLayer::kColumns; ++x) ASSERT_EQ(layer->at(x, y), 0) << x << ", " << y;

  // Tile 0 is empty in every layer: the view is black but for the NPC's
  // outline around its cell (5, 6), in red.
  const int left = 32 * BuildableMap::kNpcCol, top = 32 * BuildableMap::kNpcRow;
  bool redSeen = false;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const Pixel p = picture().PixelAt(x, y);
      if (p == 0) continue;
      const bool onOutline = x >= left && x <= left + 32 && y >= top && y <= top + 32 &&
                             (x == left || x == left + 32 || y == top || y == top + 32);
      // A pixel of the grid, switched on above, would fall off the outline and fail here.
      ASSERT_TRUE(onOutline) << x << ", " << y << " shows " << std::hex << p;
      redSeen = redSeen || p == 0xFF0000u;
    }
  // Without this check an entirely black picture, with no marker drawn, would pass the loop.
  EXPECT_TRUE(redSeen);

  // Saved stays true, yet the next selection must still ask. The question therefore cannot depend
  // on that flag alone.
  EXPECT_TRUE(state().Saved) << "Clear paints nothing";
  boxes.AnswerNext(MessageAnswer::Cancel);
  SelectMap(6);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kUnsavedMapSwitchPrompt})
      << "the cleared layers are not yet saved";
  // Cancel kept the current map, so its cleared layers are still in place and not map 6's.
  EXPECT_EQ(state().Layer1Map.at(0, 0), 0);
}

TEST_F(MenuCommands, ClearDoesNothingOverAWorldMapOrWithoutALoadedMap) {
  OpenThroughMenu(image);
  SelectMap(0);
  state().Layer1Map.at(3, 3) = 9;
  form->Clear->trigger();
  EXPECT_EQ(state().Layer1Map.at(3, 3), 9) << "map 0 does not count as loaded";

  SelectMap(BuildableMap::kMap);
  form->Command3->click();
  const PixelCanvas view = picture();
  // Map 5 is loaded at this point, so the mode flag alone must be what stops Clear.
  state().WorldMapMode = true;
  form->Clear->trigger();
  EXPECT_EQ(state().Layer1Map.at(3, 3), BuildableMap::Layer1Cell(3, 3));
  EXPECT_TRUE(DifferingPixels(picture(), view).empty());
}

TEST_F(MenuCommands, MemoryManagerAndAboutShowTheirMessages) {
  form->Memory_Mng->trigger();
  form->About1->trigger();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].prompt, "Sorry, nothing here yet.");
  EXPECT_EQ(boxes.shown[0].title, std::optional<std::string>("Nothing here"));
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);

  const QStringList lines = QString::fromStdString(boxes.shown[1].prompt).split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Ombrivale Map Editor: v1.1");
  EXPECT_EQ(lines[1], "");
  // The last two lines need only have some text; their wording is not fixed by this test.
  EXPECT_FALSE(lines[2].isEmpty());
  EXPECT_FALSE(lines[3].isEmpty());
  EXPECT_EQ(boxes.shown[1].title, std::nullopt) << "the program's own title";
  EXPECT_EQ(boxes.shown[1].buttons, MessageButtons::Ok);
}

using MaintenanceCommands = Form1Test;

TEST_F(MaintenanceCommands, ExpandGrowsTheImageTo32MbitOfZeros) {
  SyntheticImage image;
  // Byte 0x2FFFFF lies below the added area, which starts at 0x300200, and must survive the
  // growth.
  image.Put(0x2FFFFF, {0x5A});
  OpenThroughMenu(image);
  form->Expand->trigger();
  const std::vector<std::uint8_t> bytes = ReadWholeFile(image.path());
  // 32 Mbit are 0x400000 bytes; the file has 0x200 more than that.
  ASSERT_EQ(bytes.size(), 0x400200u);
  EXPECT_EQ(bytes[0x2FFFFF], 0x5A);
  EXPECT_TRUE(std::all_of(bytes.begin() + 0x300200, bytes.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MaintenanceCommands, ExpandAsksBeforeErasingWhatTheExpansionAreaHolds) {
  // The image already has its full size and holds a byte within the expansion area, so expanding
  // would erase data and has to ask first.
  SyntheticImage image(0x400200);
  image.Put(0x350000, {0x77});
  OpenThroughMenu(image);
  boxes.AnswerNext(MessageAnswer::Cancel);
  form->Expand->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ReadWholeFile(image.path())[0x350000], 0x77);
}

TEST_F(MaintenanceCommands, DialoguePatchWritesTheTableAndRoutineAndClearsOnlyTheDialogueBit) {
  SyntheticImage image(0x400200);
  // 0xA7 is 1010 0111 in binary and 0xA5 is 1010 0101, so the patch clears bit 0x02 and keeps the
  // others. While that bit is set the dialogue counts as not patched.
  image.Put(kPatchFlagByteB, {0xA7});
  // Each pointer gets its own value, 3 apart, so a table entry built from the wrong pointer would
  // differ.
  for (int i = 0; i < kDialogueCount; ++i)
    image.PutWord(kDialoguePointerTable + 2 * i, static_cast<std::uint16_t>(0x1000 + 3 * i));
  OpenThroughMenu(image);
  ASSERT_FALSE(state().PatchFlags.dialoguePatched);

  form->Dialogue_Patch->trigger();
  const std::vector<std::uint8_t> once = ReadWholeFile(image.path());
  EXPECT_EQ(once[kPatchFlagByteB], 0xA5);
  EXPECT_TRUE(std::equal(kDialogueLookupPatchBytes.begin(), kDialogueLookupPatchBytes.end(), once.begin() + 0x81BF));
  // An entry of the new table has 3 bytes: the pointer, low byte first, then one more. That third
  // byte of entry 1591 is at 0x300200 + 3 * 1591 + 2 = 0x3014A7, and the next entry's is 3 further
  // on. Entry 0 holds 0x1000, hence 00 and 10 below.
  EXPECT_EQ(once[0x3014A7], 0xCD) << "entry 1591";
  EXPECT_EQ(once[0x3014AA], 0xCE) << "entry 1592";
  EXPECT_EQ(once[0x300200], 0x00);
  EXPECT_EQ(once[0x300201], 0x10);
  EXPECT_TRUE(state().PatchFlags.dialoguePatched);
  EXPECT_TRUE(boxes.shown.empty());

  form->Dialogue_Patch->trigger();
  EXPECT_EQ(ReadWholeFile(image.path()), once) << "a second patch writes the same bytes";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MaintenanceCommands, DialoguePatchOnAnUnexpandedImageIsRefusedAndSetsNoFlag) {
  SyntheticImage image;
  // With every bit set, a flag cleared in spite of the refusal would show in the file comparison.
  image.Put(kPatchFlagByteB, {0xFF});
  OpenThroughMenu(image);
  const std::vector<std::uint8_t> before = ReadWholeFile(image.path());
  form->Dialogue_Patch->trigger();
  // The refusal is announced by a single message, and the file must be the same to the byte
  // afterwards.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(state().PatchFlags.dialoguePatched);
  EXPECT_EQ(ReadWholeFile(image.path()), before);
}

TEST_F(MaintenanceCommands, NothingIsTouchedBeforeAnImageIsOpen) {
  form->Expand->trigger();
  form->Dialogue_Patch->trigger();
  EXPECT_FALSE(state().PatchFlags.dialoguePatched);
  EXPECT_FALSE(state().Image.IsOpen());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ombrivale::testing
