/*
 * Types a new X into "Object Info" and then leaves the object in one of five ways, checking the
 * question asked, the windows and the bytes on disk. Each round calls OpenWindows first, changes
 * the field, clears the recorded messages, queues any answers and only then calls Take, since the
 * question comes up during that call. PromptOf and WentThrough give the expected prompt and result
 * for the same path, so one loop body serves the five ways.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/forms/all_windows_fixture.h"
#include "mainwindow/forms/map_image_builder.h"
#include "support/asked_once.h"

// Fields typed in "Object Info" and not saved go only after a question:
// when the objects tool requests another object from the map, when the
// object scroll bar or the tab strip shows another object, when the window
// closes and when the main window closes. Nothing is asked when nothing was
// typed since the object was shown or saved.

namespace ombrivale::testing {
namespace {

// NPC 0 of map 5 stands at (5, 6); NPC 1 at (3, 3).
constexpr ImagePosition kNpc0 = kNpcTable + 0x400;
// Its X differs from NPC 0's 5 and from the typed 7, so the X box alone tells which of the three
// is shown.
constexpr int kNpc1Col = 3, kNpc1Row = 3;
constexpr int kTypedX = 7;

enum class Path { MapRequest, ScrollBar, Tab, CloseWindow, CloseMainWindow };
constexpr Path kPaths[] = {Path::MapRequest, Path::ScrollBar, Path::Tab, Path::CloseWindow, Path::CloseMainWindow};

// Names the path in the trace of a failing round, as one test body runs through many combinations.
const char* NameOf(Path path) {
  switch (path) {
    case Path::MapRequest:
      return "the chest requested from the map";
    case Path::ScrollBar:
      return "the scroll bar moved";
    case Path::Tab:
      return "the Chests tab chosen";
    case Path::CloseWindow:
      return "Object Info closed";
    case Path::CloseMainWindow:
      return "main window closed";
  }
  return "";
}

// Closing either window has one wording, and the three ways that show another object share the
// other.
std::string PromptOf(Path path) {
  return path == Path::CloseWindow || path == Path::CloseMainWindow ? kUnsavedObjectClosePrompt
                                                                    : kUnsavedObjectShowPrompt;
}

// Opens the two windows afresh for each round and holds the steps and checks that belong to a
// path.
class ObjectInfoUnsavedFields : public AllWindowsTest {
 protected:
  ObjectInfoUnsavedFields() {
    // 18 bytes are two NPC records of 9 bytes each, so the scroll bar has a second object to go
    // to.
    PutObjectListLengths(image, ObjectKind::Npc, BuildableMap::kMap, 0x400, {18});
    // Starts 9 bytes after NPC 0. Bytes 4 and 5 of a record carry X and Y; here the Y byte also
    // has its top two bits set, 0xC0 | 3 = 0xC3.
    image.Put(kNpc0 + 9, {0, 0, 0, 0, kNpc1Col, 0xC0 | kNpc1Row, 0, 0, 0});
  }

  // A fresh main window with map 5 built, the objects tool chosen with
  // every overlay box ticked, and "Object Info" showing NPC 0, active.
  void OpenWindows() {
    form = std::make_unique<Form1>(boxes, dialogs);
    form->show();
    form->Check1->setChecked(true);
    form->Check2->setChecked(true);
    form->Check3->setChecked(true);
    form->Check4->setChecked(true);
    // Fetched again for each new main window, so that info never refers to the window of an
    // earlier round.
    info = &ObjectInfoOnTheNpc();
    form->Option12->setChecked(true);
    // An earlier round may have saved X as 7 or 9, so this makes sure that each one starts from 5.
    // A failing ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(info->Text5->text(), "5");
  }
  // NPC 0's X typed over, as the user types it.
  void TypeX(const std::string& text) {
    // Emptied first, as the digits would otherwise join the old ones and could give 57 in place of
    // 7.
    info->Text5->clear();
    Type(info->Text5, text);
  }
  void ActivateMainWindow() {
    // Takes the focus away from "Object Info", so that finding it active after Cancel proves it
    // was brought back to the front.
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form.get());
  }

  void Take(Path path) {
    switch (path) {
      case Path::MapRequest:
        ClickAt(CellPoint(BuildableMap::kChestCol, BuildableMap::kChestRow));
        return;
      case Path::ScrollBar:
        // The scroll bar counts from 1 and objects from 0, so 2 stands for NPC 1.
        info->HScroll1->setValue(2);
        return;
      case Path::Tab:
        // Index 1 of the strip is tab 2 for SelectedTab(), which counts from 1.
        info->TabStrip1->setCurrentIndex(1);
        return;
      case Path::CloseWindow:
        info->close();
        return;
      case Path::CloseMainWindow:
        form->close();
        return;
    }
  }
  // The path went through: another object is shown, or the window went.
  ::testing::AssertionResult WentThrough(Path path) {
    // Checks the window, the tab and the object number in turn, so the failure names the first
    // that is wrong. X is compared on tab 1 alone; for other tabs the argument is ignored.
    const auto shows = [&](int tab, const char* index, const char* x) -> ::testing::AssertionResult {
      if (!info->isVisible()) return ::testing::AssertionFailure() << "Object Info is not shown";
      if (info->SelectedTab() != tab) return ::testing::AssertionFailure() << "tab " << info->SelectedTab();
      if (form->Text38->text() != index)
        return ::testing::AssertionFailure() << "object " << form->Text38->text().toStdString();
      if (info->Text5->text() != x && tab == 1)
        return ::testing::AssertionFailure() << "X shows " << info->Text5->text().toStdString();
      return ::testing::AssertionSuccess();
    };
    switch (path) {
      case Path::MapRequest:
      case Path::Tab:
        // Both the click on the chest and the tab lead to the same place: tab 2 with object 0.
        return shows(2, "0", "");
      case Path::ScrollBar:
        return shows(1, "1", "3");
      case Path::CloseWindow:
        if (info->isVisible()) return ::testing::AssertionFailure() << "Object Info is shown";
        return ::testing::AssertionSuccess();
      case Path::CloseMainWindow:
        if (form->isVisible() || info->isVisible()) return ::testing::AssertionFailure() << "a window is shown";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure();
  }

  // Null until OpenWindows has run, so the other helpers may be called only after it.
  Form10* info = nullptr;
};

TEST_F(ObjectInfoUnsavedFields, TypedFieldsGoOnlyAfterOk) {
  for (const Path path : kPaths) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
      SCOPED_TRACE(std::string(NameOf(path)) + (answer == MessageAnswer::Ok ? ", OK" : ", Cancel"));
      OpenWindows();
      TypeX(std::to_string(kTypedX));
      ActivateMainWindow();
      // Read after the typing, so the comparison below covers both what the question does and what
      // its answer does.
      const std::vector<std::uint8_t> before = OnDisk();
      boxes.Clear();
      boxes.AnswerNext(answer);

      Take(path);

      ASSERT_TRUE(AskedOnce(boxes, PromptOf(path)));
      EXPECT_TRUE(OnDisk() == before) << "nothing is written";
      if (answer == MessageAnswer::Ok) {
        EXPECT_TRUE(WentThrough(path));
        continue;
      }
      // Cancel: NPC 0 stays shown with the typed X, in front and active.
      EXPECT_TRUE(form->isVisible());
      ASSERT_TRUE(info->isVisible());
      EXPECT_EQ(info->SelectedTab(), 1);
      EXPECT_EQ(info->TabStrip1->currentIndex(), 0);
      EXPECT_EQ(form->Text38->text(), "0");
      // The path has already moved the bar or the strip when the question comes, so Cancel has to
      // move it back. Were the bar still at 2, the second Take would set the same value and Qt
      // would signal no change.
      EXPECT_EQ(info->HScroll1->value(), 1);
      EXPECT_EQ(info->Text5->text(), QString::number(kTypedX));
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeWindow(), info) << "the window kept is in front, active";

      // Its Save writes the typed X; then the path goes without a question.
      boxes.Clear();
      info->Save->trigger();
      EXPECT_TRUE(boxes.shown.empty());
      // X is byte 4 of the record, and saving must change that byte and no other.
      EXPECT_EQ(DifferingPositions(OnDisk(), before), std::vector<std::size_t>{kNpc0 + 4});
      EXPECT_EQ(OnDisk()[kNpc0 + 4], kTypedX);
      Take(path);
      EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
      EXPECT_TRUE(WentThrough(path));
    }
  }
}

TEST_F(ObjectInfoUnsavedFields, NothingIsAskedWhenNothingWasTypedSinceTheObjectWasShownOrSaved) {
  struct Case {
    const char* name;
    std::function<void()> steps;
  };
  // The steps are stored as functions because they use info, which is set only when OpenWindows
  // runs at the start of each round.
  const Case cases[] = {
      {"nothing typed", [] {}},
      {"X typed back to the value shown",
       [this] {
         TypeX("9");
         // Going back to 5 must count as nothing typed, so what matters is the value compared with
         // the one shown, not that keys were pressed.
         TypeX("5");
       }},
      {"X typed, then saved",
       [this] {
         TypeX("9");
         info->Save->trigger();
         ASSERT_EQ(OnDisk()[kNpc0 + 4], 9);
       }},
      {"X typed, then OK to showing NPC 0 afresh",
       [this] {
         TypeX("9");
         // Clicking the NPC already shown asks as well, and OK brings back its stored X of 5. The
         // question raised here is dropped by boxes.Clear() before the path is taken.
         boxes.AnswerNext(MessageAnswer::Ok);
         ClickAt(CellPoint(BuildableMap::kNpcCol, BuildableMap::kNpcRow));
         ASSERT_EQ(info->Text5->text(), "5");
       }},
  };
  for (const Case& c : cases) {
    for (const Path path : kPaths) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(path));
      OpenWindows();
      c.steps();
      // Taken after the steps, because one of them saves and so changes the file.
      const std::vector<std::uint8_t> before = OnDisk();
      boxes.Clear();

      Take(path);

      EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
      EXPECT_TRUE(WentThrough(path));
      EXPECT_TRUE(OnDisk() == before) << "nothing is written";
    }
  }
}

// Closing the main window asks about the map first, then about "Object
// Info": Cancel at either keeps both.
TEST_F(ObjectInfoUnsavedFields, TheMainWindowAsksAboutItsMapFirst) {
  struct Case {
    const char* name;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> prompts;
  };
  // The prompts list is as long as the number of questions expected: Cancel at the first one means
  // the second is never asked.
  const Case cases[] = {
      {"Cancel", {MessageAnswer::Cancel}, {kUnsavedExitPrompt}},
      {"OK, Cancel", {MessageAnswer::Ok, MessageAnswer::Cancel}, {kUnsavedExitPrompt, kUnsavedObjectClosePrompt}},
      {"OK, OK", {MessageAnswer::Ok, MessageAnswer::Ok}, {kUnsavedExitPrompt, kUnsavedObjectClosePrompt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWindows();
    // Changes a map property, so the main window has something unsaved of its own besides the X
    // typed in "Object Info".
    form->Text44->setText("5");  // the song
    TypeX(std::to_string(kTypedX));
    const std::vector<std::uint8_t> before = OnDisk();
    boxes.Clear();
    for (const MessageAnswer answer : c.answers) boxes.AnswerNext(answer);

    const bool closed = form->close();

    EXPECT_EQ(boxes.Questions(), c.prompts);
    // The last answer decides. With OK then Cancel, the map's question was accepted, but both
    // windows and both typed values must still be there.
    const bool kept = c.answers.back() == MessageAnswer::Cancel;
    EXPECT_EQ(closed, !kept);
    EXPECT_EQ(form->isVisible(), kept);
    EXPECT_EQ(info->isVisible(), kept);
    if (kept) {
      EXPECT_EQ(form->Text44->text(), "5");
      EXPECT_EQ(info->Text5->text(), QString::number(kTypedX));
    }
    EXPECT_TRUE(OnDisk() == before) << "nothing is written by closing";
  }
}

}  // namespace
}  // namespace ombrivale::testing
