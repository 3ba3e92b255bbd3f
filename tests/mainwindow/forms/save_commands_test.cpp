/*
 * Drives the main window's Save and Save As commands against a synthetic image on disk and
 * compares the resulting files byte by byte. A typical test opens the image, selects map 5, edits
 * through the form's fields or the state, snapshots the file, triggers the command, then patches
 * the snapshot into the expected bytes. Message boxes and file dialogs are scripted: an answer has
 * to be queued before the command that asks for it, and the questions shown are logged until
 * cleared. The later fixture adds ready-made snapshots for cases that concern the file Save As
 * writes to.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/lzss.h"
#include "core/map_saving.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "mainwindow/forms/map_image_builder.h"

namespace ombrivale::testing {
namespace {

// Base of map 5's property record in the image. Tests add a field's byte offset to it, so kRecord5
// + 0x1C is the song.
constexpr std::size_t kRecord5 = static_cast<std::size_t>(MapPropertiesPosition(BuildableMap::kMap));
// Map 7: all three layers 16 x 16 in layouts 4, 5 and 6.
constexpr int kOtherMap = 7;
constexpr ImagePosition kLayer2At = kLayerDataBlock + 0x1800;  // map 5's layer 2

// A main window with the buildable map 5 and map 7 in an image on disk.
class Form1Save : public Form1Test {
 protected:
  // The base fixture comes first, then image, then map, which is built on image; only after that
  // is map 7 put into the same image.
  Form1Save() : map(image) { PutSixteenSquareMap(image, kOtherMap, 3); }

  void OpenAndSelect() {
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
  }
  // Reads the file anew at each call, so a snapshot taken before a command is not altered by it
  // and edits still held in memory do not show.
  std::vector<std::uint8_t> OnDisk() const { return ReadWholeFile(image.path()); }

  // Paints one cell of layer 2, as the Draw tool does.
  void PaintLayer2(int x, int y, std::uint8_t tile) {
    state().Layer2Map.at(x, y) = tile;
    // Writing to the state directly bypasses the form, so the unsaved mark has to be set by hand;
    // otherwise the later check that Saved became true would prove nothing.
    state().Saved = false;
  }
  // The block map 5's layer 2 (16 x 16) is saved as.
  std::vector<std::uint8_t> Layer2Block() const {
    // Encodes the layer as it stands now, so call it after painting. The expected block comes from
    // EncodeLayer itself: these tests check where the block lands and what surrounds it, not the
    // encoding.
    return EncodeLayer(LayerSource(form->State().Layer2Map, BuildableMap::kSide23, BuildableMap::kSide23));
  }
  // Overwrites in place and never grows bytes, so at plus the block's length must stay within the
  // vector.
  static void Put(std::vector<std::uint8_t>& bytes, ImagePosition at, const std::vector<std::uint8_t>& block) {
    std::copy(block.begin(), block.end(), bytes.begin() + at);
  }

  // Only the OK/Cancel questions about a grown block, if any, were asked.
  ::testing::AssertionResult AskedNothingButSizeWarnings() const {
    // Also succeeds when no box was shown, because whether a painted layer outgrows its old block
    // depends on how well it encodes.
    for (const auto& shown : boxes.shown)
      if (shown.prompt.find("larger than the original map") == std::string::npos)
        return ::testing::AssertionFailure() << "asked: " << shown.prompt;
    return ::testing::AssertionSuccess();
  }

  // Must stay declared before map: members are initialised in declaration order, and map's
  // constructor is given this image.
  SyntheticImage image;
  BuildableMap map;
};

TEST_F(Form1Save, SaveOfAnUnchangedMapWritesTheBytesItFound) {
  OpenAndSelect();
  const std::vector<std::uint8_t> before = OnDisk();
  form->Save->trigger();
  // The streamed text is evaluated only when the check fails, and then shown holds at least one
  // entry, so indexing [0] is in range.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});
  EXPECT_TRUE(state().Saved);
  // 1 marks a save that went through; a save cancelled at a size warning ends with 2.
  EXPECT_EQ(state().SaveStatus, 1);
}

TEST_F(Form1Save, SaveWritesThePaintedLayerAndTheChangedFieldsOnly) {
  OpenAndSelect();
  PaintLayer2(3, 4, 0xEE);
  form->Text44->setText("42");  // song, record byte 0x1C
  form->Text8->setText("7");    // first tileset, record byte 0x07 (was 1)
  // Snapshot before the trigger: any byte written outside the layer block and the two record bytes
  // will show up as a difference.
  std::vector<std::uint8_t> expected = OnDisk();

  form->Save->trigger();

  // If the new block is shorter than the one it replaces, the old bytes behind it are still in
  // expected, so Save must leave them alone.
  Put(expected, kLayer2At, Layer2Block());
  expected[kRecord5 + 0x1C] = 42;
  expected[kRecord5 + 0x07] = 7;
  EXPECT_EQ(DifferingPositions(OnDisk(), expected), std::vector<std::size_t>{});
  EXPECT_TRUE(AskedNothingButSizeWarnings());
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(state().MapProps[0x1C], 42);
}

// Changes one field Save As writes (the tileset) and one it leaves out (the song). The song edit
// must survive in the form, so that the Save that follows writes it into the copy.
TEST_F(Form1Save, SaveAsCopiesTheImageAndWritesItsSubsetIntoTheCopy) {
  OpenAndSelect();
  PaintLayer2(3, 4, 0xEE);
  form->Text44->setText("42");
  form->Text8->setText("7");
  const std::vector<std::uint8_t> original = OnDisk();
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string copyPath = (dir / "copy.smc").string();
  dialogs.ChooseNext(copyPath);

  form->SaveAs->trigger();

  ASSERT_FALSE(dialogs.asked.empty());
  EXPECT_EQ(dialogs.asked.back().kind, FileDialogKind::Save);
  EXPECT_EQ(dialogs.asked.back().fileName, image.path()) << "the name Open left in the dialog";
  EXPECT_EQ(dialogs.asked.back().filter, kImageFileFilter);
  std::vector<std::uint8_t> expected = original;
  Put(expected, kLayer2At, Layer2Block());
  expected[kRecord5 + 0x07] = 7;  // the song is not among Save As's fields
  EXPECT_EQ(DifferingPositions(ReadWholeFile(copyPath), expected), std::vector<std::size_t>{});
  EXPECT_EQ(DifferingPositions(OnDisk(), original), std::vector<std::size_t>{}) << "the copied file is untouched";
  EXPECT_EQ(state().FilePath, copyPath);
  EXPECT_EQ(form->Label20->text().toStdString(), copyPath);
  // The path is held in the state, the label and the open image; all three must move to the copy
  // together, or later commands would write to a different file than the one displayed.
  EXPECT_EQ(state().Image.Path(), copyPath);
  EXPECT_TRUE(state().Saved);
  EXPECT_TRUE(AskedNothingButSizeWarnings());

  // Later commands write into the copy.
  boxes.Clear();
  form->Save->trigger();
  // Builds on the bytes expected after Save As, so the song is the one new difference this Save
  // may make.
  expected[kRecord5 + 0x1C] = 42;
  EXPECT_EQ(DifferingPositions(ReadWholeFile(copyPath), expected), std::vector<std::size_t>{});
  EXPECT_EQ(DifferingPositions(OnDisk(), original), std::vector<std::size_t>{});
  // The grown layer is still compared with the length it was loaded with.
  EXPECT_TRUE(AskedNothingButSizeWarnings());
  std::filesystem::remove_all(dir);
}

TEST_F(Form1Save, ASaveThatDoesNotGoThroughLeavesTheMapUnsaved) {
  struct Case {
    const char* name;
    // A pointer to member rather than a widget pointer, because each case runs on a new form and a
    // plain pointer would refer to a destroyed one.
    QLineEdit* Form1::*field;
    const char* text;
    const char* message;  // the first message, when it is fixed
  };
  // Each text breaks one rule: 48 is not an allowed width, XYZ is not a hexadecimal number, 300
  // does not fit the song's single byte (at most 255), and 1000 lies below the start of the layer
  // data.
  const Case cases[] = {
      {"width", &Form1::Text2, "48", "The map width must be either 16, 32, 64, or 128"},
      {"data location", &Form1::Text14, "XYZ", nullptr},
      {"song", &Form1::Text44, "300", nullptr},
      {"location before the layer data", &Form1::Text12, "1000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form per case keeps the previous case's bad text from causing the refusal.
    form = std::make_unique<Form1>(boxes, dialogs);
    OpenAndSelect();
    // Gives Save a changed layer to write, so an unchanged file shows that one bad field also
    // holds back the layer data.
    PaintLayer2(1, 1, 0x33);
    (form.get()->*c.field)->setText(c.text);
    const std::vector<std::uint8_t> before = OnDisk();
    boxes.Clear();
    form->Save->trigger();
    ASSERT_FALSE(boxes.shown.empty());
    if (c.message) {
      EXPECT_EQ(boxes.shown[0].prompt, c.message);
    }
    EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});
    EXPECT_FALSE(state().Saved);
  }

  // Cancel at a size warning: nothing more is written and the map stays unsaved.
  form = std::make_unique<Form1>(boxes, dialogs);
  OpenAndSelect();
  // Fills the layer with values that repeat little, so its encoded block outgrows the original and
  // the warning appears. The cast keeps the low 8 bits: x = 1, y = 2 gives 131 + 142 + 2 = 275,
  // stored as 19.
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 64; ++y) state().Layer1Map.at(x, y) = static_cast<std::uint8_t>(x * 131 + y * 71 + x * y);
  state().Saved = false;
  const std::vector<std::uint8_t> before = OnDisk();
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);
  form->Save->trigger();
  // Exactly one box: Cancel ends the whole save, with no further question about the other layers.
  ASSERT_EQ(boxes.shown.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests that the prompt begins with
  // the layer's name.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("Layer 1 is ", 0), 0u) << boxes.shown[0].prompt;
  EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});
  EXPECT_FALSE(state().Saved);
  EXPECT_EQ(state().SaveStatus, 2);
}

TEST_F(Form1Save, BeforeAnyMapIsLoadedSaveAndSaveAsRefuse) {
  OpenThroughMenu(image);
  const std::vector<std::uint8_t> before = OnDisk();
  // Opening the image has already used a file dialog, so the check below compares with this count
  // instead of zero.
  const std::size_t dialogsBefore = dialogs.asked.size();
  for (QAction* command : {form->Save, form->SaveAs}) {
    boxes.Clear();
    command->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    EXPECT_NE(boxes.shown[0].prompt.find("No map has been loaded"), std::string::npos);
  }
  EXPECT_EQ(dialogs.asked.size(), dialogsBefore) << "Save As asks for no name";
  EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});
  // Without an image nothing happens at all.
  form = std::make_unique<Form1>(boxes, dialogs);
  boxes.Clear();
  form->Save->trigger();
  form->SaveAs->trigger();
  EXPECT_TRUE(boxes.shown.empty());
}

// Opening another image without selecting a map leaves the earlier map in the form, and saving
// would then put it into a file it was not loaded from.
TEST_F(Form1Save, AMapLoadedFromAnEarlierImageIsWrittenOnlyAfterOk) {
  SyntheticImage second;
  // Both images hold the same bytes, so the question cannot come from differing contents; it has
  // to rest on which file the map was loaded from.
  second.bytes() = image.bytes();
  const std::string secondPath = second.WriteToTempFile();
  OpenAndSelect();
  form->Text44->setText("42");
  dialogs.ChooseNext(secondPath);
  form->Open->trigger();
  const std::vector<std::uint8_t> first = OnDisk();
  const std::vector<std::uint8_t> before = ReadWholeFile(secondPath);

  for (QAction* command : {form->Save, form->SaveAs}) {
    boxes.Clear();
    boxes.AnswerNext(MessageAnswer::Cancel);
    command->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_NE(boxes.shown[0].prompt.find(image.path()), std::string::npos) << boxes.shown[0].prompt;
    EXPECT_NE(boxes.shown[0].prompt.find(secondPath), std::string::npos) << boxes.shown[0].prompt;
    EXPECT_EQ(DifferingPositions(ReadWholeFile(secondPath), before), std::vector<std::size_t>{});
  }
  EXPECT_EQ(state().FilePath, secondPath);

  // No answer is queued here: a question without a scripted answer gets OK, so the save proceeds.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_EQ(boxes.shown.size(), 1u);
  std::vector<std::uint8_t> expected = before;
  expected[kRecord5 + 0x1C] = 42;
  EXPECT_EQ(DifferingPositions(ReadWholeFile(secondPath), expected), std::vector<std::size_t>{});
  EXPECT_EQ(DifferingPositions(OnDisk(), first), std::vector<std::size_t>{});
  // The map is now in the open image.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form1Save, AfterPasteSaveAsksBeforeWritingOverTheCopiedMapsLayers) {
  OpenThroughMenu(image);
  SelectMap(kOtherMap);
  form->Copy->trigger();
  SelectMap(BuildableMap::kMap);
  form->Paste->trigger();
  // Confirms that Paste brought over map 7's location; without that, the save below would have no
  // reason to ask.
  ASSERT_EQ(form->Text12->text(), "1A0BB0") << "the copied map's layer-2 location is shown";
  const std::vector<std::uint8_t> before = OnDisk();

  boxes.AnswerNext(MessageAnswer::Cancel);
  form->Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // A copy, not a reference, because boxes.Clear() empties the log before this text is compared
  // with the second question.
  const std::string prompt = boxes.shown[0].prompt;
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_NE(prompt.find("Layer 1: layout 4 (loaded with 1), Map Data Location 0x1A03B0 (loaded with 0x19DBB0)"),
            std::string::npos)
      << prompt;
  EXPECT_NE(prompt.find("Layer 2: layout 5 (loaded with 2), Map Data Location 0x1A0BB0 (loaded with 0x19EBB0)"),
            std::string::npos)
      << prompt;
  EXPECT_NE(prompt.find("Layer 3: layout 6 (loaded with 3)"), std::string::npos) << prompt;
  EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});

  // OK writes the map's layers over the copied map's and points the pasted
  // layouts at them, as asked.
  boxes.Clear();
  form->Save->trigger();
  ASSERT_FALSE(boxes.shown.empty());
  // The cancelled save must not have recorded the new locations as accepted, so the same question
  // comes back word for word.
  EXPECT_EQ(boxes.shown[0].prompt, prompt);
  EXPECT_NE(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{});
  EXPECT_TRUE(state().Saved);
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(AskedNothingButSizeWarnings()) << "the map now lies where its record points";
}

TEST_F(Form1Save, AMovedLayerIsWrittenAtItsNewPlaceAfterOk) {
  for (const bool saveAs : {false, true}) {
    SCOPED_TRACE(saveAs ? "Save As" : "Save");
    form = std::make_unique<Form1>(boxes, dialogs);
    // Writes the image's bytes out afresh, since the Save pass has already moved layer 2 in its
    // file.
    image.WriteToTempFile();
    OpenAndSelect();
    QAction* command = saveAs ? form->SaveAs : form->Save;
    PaintLayer2(0, 0, 0x44);
    form->Text12->setText("2A0000");
    // Serves both passes: Save changes this file itself, while Save As starts from a copy of the
    // same bytes.
    std::vector<std::uint8_t> expected = OnDisk();
    const std::filesystem::path dir = MakeTempDirectory();
    const std::string target = saveAs ? (dir / "copy.smc").string() : image.path();
    if (saveAs) dialogs.ChooseNext(target);
    boxes.Clear();

    command->trigger();

    ASSERT_FALSE(boxes.shown.empty());
    const std::string& prompt = boxes.shown[0].prompt;
    EXPECT_NE(prompt.find("Layer 2: Map Data Location 0x2A0000 (loaded with 0x19EBB0)"), std::string::npos) << prompt;
    EXPECT_EQ(prompt.find("Layer 1"), std::string::npos) << prompt;
    // Only the location changed, so the question must not mention a layout.
    EXPECT_EQ(prompt.find("layout "), std::string::npos) << prompt;
    // The block's former place at 0x19EBB0 is not touched in expected, so moving a layer must
    // leave the old bytes there.
    Put(expected, 0x2A0000, Layer2Block());
    const auto entry = static_cast<std::size_t>(LayerPointerPosition(2));
    // The pointer table holds offsets from kLayerDataBlock, as three bytes with the lowest first.
    // With the block at 0x19D3B0, 0x2A0000 gives 0x102C50, stored as 50 2C 10.
    const std::uint32_t offset = 0x2A0000 - kLayerDataBlock;
    expected[entry] = offset & 0xFF;
    expected[entry + 1] = (offset >> 8) & 0xFF;
    expected[entry + 2] = (offset >> 16) & 0xFF;
    EXPECT_EQ(DifferingPositions(ReadWholeFile(target), expected), std::vector<std::size_t>{});
    EXPECT_TRUE(state().Saved);

    // The layer now lives there: the next save asks nothing.
    boxes.Clear();
    form->Save->trigger();
    EXPECT_TRUE(AskedNothingButSizeWarnings());
    std::filesystem::remove_all(dir);
  }
}

// Each test calls Prepare first; until then both snapshots are empty. original is the open file
// before the command, expected what a successful Save As must produce.
class Form1SaveAsTarget : public Form1Save {
 protected:
  // Map 5 with its first tileset changed, as Save As writes it: byte 0x07 = 7.
  void Prepare() {
    OpenAndSelect();
    form->Text8->setText("7");
    original = OnDisk();
    expected = original;
    expected[kRecord5 + 0x07] = 7;
  }
  std::vector<std::uint8_t> original, expected;
};

TEST_F(Form1SaveAsTarget, AFailedCopyLeavesTheOpenImageAsItWas) {
  Prepare();
  const std::filesystem::path dir = MakeTempDirectory();
  // The parent folder does not exist, so the copy cannot be created there.
  const std::string target = (dir / "no such folder" / "copy.smc").string();
  dialogs.ChooseNext(target);
  form->SaveAs->trigger();

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(image.path() + " is still the open image"), std::string::npos)
      << boxes.shown[0].prompt;
  EXPECT_EQ(state().FilePath, image.path());
  EXPECT_EQ(state().Image.Path(), image.path());
  EXPECT_EQ(form->Label20->text().toStdString(), image.path());
  EXPECT_EQ(DifferingPositions(OnDisk(), original), std::vector<std::size_t>{});
  EXPECT_FALSE(std::filesystem::exists(target));
  // Neither the missing folder nor a partly written copy may be left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  // Cancel in the dialog changes nothing either.
  boxes.Clear();
  dialogs.CancelNext();
  form->SaveAs->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(state().FilePath, image.path());
  EXPECT_EQ(DifferingPositions(OnDisk(), original), std::vector<std::size_t>{});
  std::filesystem::remove_all(dir);
}

// Here source and target are one file: opening the target for a fresh copy would empty it before
// it was read, so Save As has to write in place.
TEST_F(Form1SaveAsTarget, TheOpenImagesOwnNameIsWrittenInPlaceNotTruncated) {
  Prepare();
  dialogs.ChooseNext(image.path());
  form->SaveAs->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(DifferingPositions(OnDisk(), expected), std::vector<std::size_t>{});
  EXPECT_EQ(state().Image.Path(), image.path());
  EXPECT_TRUE(state().Saved);
}

TEST_F(Form1SaveAsTarget, AFileOfTheChosenNameIsReplacedByTheCopy) {
  Prepare();
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string target = (dir / "old.smc").string();
  // The temporary stream is closed at the end of this statement, so the old file is complete
  // before Save As meets it.
  std::ofstream(target) << "an older file";
  dialogs.ChooseNext(target);
  form->SaveAs->trigger();
  EXPECT_EQ(DifferingPositions(ReadWholeFile(target), expected), std::vector<std::size_t>{});
  EXPECT_EQ(state().Image.Path(), target);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(dir);
}

TEST_F(Form1SaveAsTarget, WritesNotYetOnDiskAreInTheCopy) {
  Prepare();
  // A write that no command has flushed yet.
  ASSERT_TRUE(state().Image.WriteByte(0x123456, 0x5A));
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string target = (dir / "copy.smc").string();
  dialogs.ChooseNext(target);
  form->SaveAs->trigger();
  // Prepare took its snapshots before this write, so the byte is added here. A copy made from the
  // file on disk without the pending write would lack it.
  expected[0x123456] = 0x5A;
  EXPECT_EQ(DifferingPositions(ReadWholeFile(target), expected), std::vector<std::size_t>{});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ombrivale::testing
