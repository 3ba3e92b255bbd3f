#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/forms/all_windows_fixture.h"
#include "mainwindow/forms/map_image_builder.h"
#include "mainwindow/forms/world_map_image.h"
#include "support/asked_once.h"

// Every edit of the map shown that a Save writes (a property field typed, a
// pasted record, Clear Map, painting) is work that a map switch, a world-map
// command, File > Exit and the close button ask about; what a Save would
// write as the image holds it already (or could not write at all) is not.
// Cancel keeps the edit and every window; OK drops it without writing.

namespace ombrivale::testing {
namespace {

constexpr int kPaintedTile = 37;
// Map 7: its own layouts 4, 5 and 6, palette 3.
constexpr int kOtherMap = 7;
constexpr int kOtherPalette = 3;
constexpr int kSwitchedTo = 6;

// The ways the map shown goes.
enum class Path { MapSwitch, WorldMapCommand, Exit, Close };
constexpr Path kPaths[] = {Path::MapSwitch, Path::WorldMapCommand, Path::Exit, Path::Close};

const char* NameOf(Path path) {
  switch (path) {
    case Path::MapSwitch:
      return "another map selected";
    case Path::WorldMapCommand:
      return "World of Verdance";
    case Path::Exit:
      return "File > Exit";
    case Path::Close:
      return "close button";
  }
  return "";
}

std::string PromptOf(Path path) {
  return path == Path::Exit || path == Path::Close ? kUnsavedExitPrompt : kUnsavedMapSwitchPrompt;
}

class UnsavedMapEdits : public AllWindowsTest {
 protected:
  UnsavedMapEdits() : worlds(image) { PutSixteenSquareMap(image, kOtherMap, kOtherPalette); }

  // A fresh main window with map 5 built and "Object Info" showing its NPC.
  void OpenWindows() {
    form = std::make_unique<Form1>(boxes, dialogs);
    form->show();
    info = &ObjectInfoOnTheNpc();
  }
  // A fresh main window with the image open and no map selected yet.
  void OpenImageOnly() {
    form = std::make_unique<Form1>(boxes, dialogs);
    form->show();
    OpenThroughMenu(image);
    info = nullptr;
  }

  // A property field cleared and typed as the user types it.
  static void TypeField(QLineEdit* field, const std::string& text) {
    field->clear();
    Type(field, text);
  }
  void PaintACell() {
    form->Option10->setChecked(true);
    form->Text15->setText(QString::number(kPaintedTile));
    ClickAt(CellPoint(5, 5));
    ASSERT_FALSE(state().Saved);
  }

  void Take(Path path) {
    switch (path) {
      case Path::MapSwitch:
        SelectMap(kSwitchedTo);
        return;
      case Path::WorldMapCommand:
        form->Verdance->trigger();
        return;
      case Path::Exit:
        form->Exit->trigger();
        return;
      case Path::Close:
        form->close();
        return;
    }
  }
  // The path went through: the other map, the world map, or no window.
  ::testing::AssertionResult WentThrough(Path path) {
    switch (path) {
      case Path::MapSwitch:
        if (form->Combo1->currentIndex() != kSwitchedTo)
          return ::testing::AssertionFailure() << "the list shows " << form->Combo1->currentIndex();
        break;
      case Path::WorldMapCommand:
        if (!state().WorldMapMode) return ::testing::AssertionFailure() << "no world map is shown";
        break;
      case Path::Exit:
      case Path::Close:
        if (form->isVisible()) return ::testing::AssertionFailure() << "the main window is still shown";
        if (info != nullptr && info->isVisible()) return ::testing::AssertionFailure() << "Object Info is shown";
        break;
    }
    return ::testing::AssertionSuccess();
  }

  TwoWorldMaps worlds;
  Form10* info = nullptr;
};

TEST_F(UnsavedMapEdits, EveryEditASaveWritesIsAskedAboutAndKeptByCancel) {
  // An edit, and whether the map shown holds it.
  struct Edit {
    const char* name;
    std::function<void()> make;
    std::function<bool()> held;
  };
  const Edit edits[] = {
      {"the Song field typed", [this] { TypeField(form->Text44, "5"); },
       [this] { return form->Text44->text() == "5"; }},
      {"another map's record pasted",
       [this] {
         SelectMap(kOtherMap);
         form->Copy->trigger();
         SelectMap(BuildableMap::kMap);
         form->Paste->trigger();
       },
       [this] { return form->Text13->text() == QString::number(kOtherPalette); }},
      {"Clear Map", [this] { form->Clear->trigger(); },
       [this] { return state().Layer1Map.at(0, 0) == 0 && state().Layer2Map.at(0, 0) == 0; }},
      {"a cell painted", [this] { PaintACell(); }, [this] { return state().Layer1Map.at(5, 5) == kPaintedTile; }},
  };
  for (const Edit& edit : edits) {
    for (const Path path : kPaths) {
      for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        SCOPED_TRACE(std::string(edit.name) + ", " + NameOf(path) +
                     (answer == MessageAnswer::Ok ? ", OK" : ", Cancel"));
        OpenWindows();
        edit.make();
        ASSERT_TRUE(edit.held());
        const std::vector<std::uint8_t> before = OnDisk();
        boxes.Clear();
        boxes.AnswerNext(answer);

        Take(path);

        ASSERT_TRUE(AskedOnce(boxes, PromptOf(path)));
        EXPECT_TRUE(OnDisk() == before) << "nothing is written";
        if (answer == MessageAnswer::Ok) {
          EXPECT_TRUE(WentThrough(path));
          if (path == Path::MapSwitch) {
            // The edit went with the map: map 5 comes back as the image holds it.
            boxes.Clear();
            SelectMap(BuildableMap::kMap);
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_FALSE(edit.held());
          }
          continue;
        }
        // Cancel: the map shown, its edit and every window stay.
        EXPECT_EQ(form->Combo1->currentIndex(), BuildableMap::kMap);
        EXPECT_FALSE(state().WorldMapMode);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(info->isVisible());
        EXPECT_TRUE(edit.held());

        // A Save writes the edit kept (OK at any question it asks), after
        // which map 5 loaded afresh from the image holds it.
        boxes.Clear();
        form->Save->trigger();
        EXPECT_TRUE(state().Saved);
        EXPECT_FALSE(OnDisk() == before) << "the edit was written";
        SelectMap(kSwitchedTo);
        SelectMap(BuildableMap::kMap);
        EXPECT_EQ(form->Combo1->currentIndex(), BuildableMap::kMap);
        EXPECT_TRUE(edit.held()) << "map 5 as loaded from the file";
        boxes.Clear();
        SelectMap(kSwitchedTo);
        EXPECT_TRUE(boxes.shown.empty()) << "what was saved is no work";
      }
    }
  }
}

TEST_F(UnsavedMapEdits, NothingIsAskedWhereNoSaveWouldWriteAnythingNew) {
  struct Case {
    const char* name;
    bool selectMap;
    std::function<void()> steps;
  };
  const Case cases[] = {
      {"nothing edited", true, [] {}},
      {"the Song field typed back to its loaded value", true,
       [this] {
         const std::string loaded = form->Text44->text().toStdString();
         TypeField(form->Text44, "5");
         ASSERT_NE(loaded, "5");
         TypeField(form->Text44, loaded);
       }},
      {"the map's own record pasted", true,
       [this] {
         form->Copy->trigger();
         form->Paste->trigger();
       }},
      {"a cell painted and painted back", true,
       [this] {
         PaintACell();
         form->Text15->setText(QString::number(BuildableMap::Layer1Cell(5, 5)));
         ClickAt(CellPoint(5, 5));
       }},
      {"a field typed and a cell painted, then saved", true,
       [this] {
         TypeField(form->Text44, "5");
         PaintACell();
         form->Save->trigger();
         ASSERT_TRUE(state().Saved);
       }},
      // Save refuses before a map was selected: nothing it could write.
      {"a cell painted before any map was selected", false, [this] { PaintACell(); }},
  };
  for (const Case& c : cases) {
    for (const Path path : kPaths) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(path));
      if (c.selectMap)
        OpenWindows();
      else
        OpenImageOnly();
      c.steps();
      const std::vector<std::uint8_t> before = OnDisk();
      boxes.Clear();

      Take(path);

      EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
      EXPECT_TRUE(WentThrough(path));
      EXPECT_TRUE(OnDisk() == before) << "nothing is written";
    }
  }
}

// Save As writes only part of the record into the copy: the fields it does
// not write are still work of the map, asked about at the next switch.
TEST_F(UnsavedMapEdits, AFieldSaveAsDoesNotWriteIsStillAskedAbout) {
  OpenWindows();
  TypeField(form->Text44, "5");  // the song: not among Save As's fields
  const std::filesystem::path dir = MakeTempDirectory();
  dialogs.ChooseNext((dir / "copy.smc").string());
  form->SaveAs->trigger();
  ASSERT_EQ(state().FilePath, (dir / "copy.smc").string());
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);

  SelectMap(kSwitchedTo);

  EXPECT_EQ(boxes.Questions(), std::vector<std::string>{kUnsavedMapSwitchPrompt});
  EXPECT_EQ(form->Text44->text(), "5");

  // Save writes the song into the copy; then nothing is left to ask about.
  form->Save->trigger();
  boxes.Clear();
  SelectMap(kSwitchedTo);
  EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ombrivale::testing
