#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "event_window_fixture.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "support/asked_once.h"

// The event script window drops edits not yet saved only after a question:
// when it is closed, and when "Event Editor" or its own offset field lists a
// script afresh. The question comes only when its grid differs from the
// script as listed or saved. Cancel brings the window back to the front.

namespace ombrivale::testing {
namespace {

// The ways the window's grid goes.
enum class Drop { Close, EventEditor, EventOffset, MainWindowClose };

const char* NameOf(Drop drop) {
  switch (drop) {
    case Drop::Close:
      return "closed";
    case Drop::EventEditor:
      return "Event Editor";
    case Drop::EventOffset:
      return "Event Offset";
    case Drop::MainWindowClose:
      return "main window closed";
  }
  return "";
}

// The question each way asks: closing, or listing afresh.
std::string PromptOf(Drop drop) {
  return drop == Drop::EventEditor || drop == Drop::EventOffset ? kUnsavedScriptRelistPrompt
                                                                : kUnsavedScriptEditsPrompt;
}

class Form9UnsavedEdits : public TwoScriptsTest {
 protected:
  // A script of one command that "Remove Item" cannot remove (0x66 has no
  // family) and the Return.
  static constexpr ImagePosition kUncodedScriptAt = 0xA0400;

  Form9UnsavedEdits() { PutScript(kUncodedScriptAt, {0x66, 0xFE}); }

  // The window of the script at `at` (none for an empty position), opened
  // as the "Object Info" window's "Event Editor" opens it.
  Form9& Open(std::optional<ImagePosition> at = kScriptAt) {
    OpenImage();
    form->Text36->setText(at ? QString::number(*at + 1) : QString());
    Form10& info = form->ObjectInfo().Load();
    info.SelectTab(1);
    info.Event_Editor->trigger();
    Form9* window = Loaded();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // The parameter of 0x35 retyped as 3F, as the user types it.
  static void TypeACell(Form9& window) {
    ClickCell(*window.grid, 2, 1);
    window.Text2->clear();
    Type(window.Text2, "3F\r");
    ASSERT_EQ(window.GridModel().TextMatrix(2, 1), " 3F");
  }

  void DropThe(Form9& window, Drop drop) {
    switch (drop) {
      case Drop::Close:
        window.close();
        return;
      case Drop::EventEditor:
        form->ObjectInfo().Loaded()->Event_Editor->trigger();
        return;
      case Drop::EventOffset:
        window.Text3->setText(QString());
        Type(window.Text3, "a0300\r");
        return;
      case Drop::MainWindowClose:
        form->close();
        return;
    }
  }
  // Another window of the editor is the active one.
  void ActivateMainWindow() {
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form.get());
  }
};

TEST_F(Form9UnsavedEdits, ATypedCellIsDroppedOnlyAfterOk) {
  for (const Drop drop : {Drop::Close, Drop::EventEditor, Drop::EventOffset, Drop::MainWindowClose}) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
      SCOPED_TRACE(std::string(NameOf(drop)) + (answer == MessageAnswer::Ok ? ", OK" : ", Cancel"));
      form = std::make_unique<Form1>(boxes, dialogs);
      QPointer<Form9> window(&Open());
      TypeACell(*window);
      const std::vector<Cells> edited = Listed(*window);
      const QString position = form->Text36->text();
      ActivateMainWindow();
      boxes.Clear();
      boxes.AnswerNext(answer);

      DropThe(*window, drop);

      ASSERT_TRUE(AskedOnce(boxes, PromptOf(drop)));
      // A reload closes nothing: its question says the script is listed again.
      const bool reload = drop == Drop::EventEditor || drop == Drop::EventOffset;
      EXPECT_EQ(boxes.shown[0].prompt.rfind(reload ? "Listing the script again" : "Closing the event script window", 0),
                0u);
      DeleteUnloadedWindows();
      if (answer == MessageAnswer::Cancel) {
        EXPECT_TRUE(form->isVisible()) << "every window stays";
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(Loaded(), window.data());
        EXPECT_TRUE(window->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), window.data()) << "the window kept is in front, active";
        EXPECT_EQ(Listed(*window), edited);
        EXPECT_EQ(window->grid->ShownText(2, 1), QStringLiteral(" 3F"));
        EXPECT_EQ(window->Text3->text(), "A0200") << "the offset of the script shown";
        EXPECT_EQ(form->Text36->text(), position) << "the script position field is left alone";
        // The edits are still there to be asked about.
        boxes.Clear();
        boxes.AnswerNext(MessageAnswer::Cancel);
        window->close();
        EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kUnsavedScriptEditsPrompt});
        EXPECT_EQ(Loaded(), window.data());
      } else {
        EXPECT_TRUE(window.isNull()) << "the edited window is gone";
        Form9* now = Loaded();
        if (drop == Drop::Close || drop == Drop::MainWindowClose) {
          EXPECT_EQ(now, nullptr);
        } else {
          ASSERT_NE(now, nullptr);
          EXPECT_EQ(Listed(*now), drop == Drop::EventEditor ? kTwoCommandListing : kRefreshListing);
          EXPECT_TRUE(now->isVisible());
        }
      }
      EXPECT_EQ(OnDisk(), image.bytes()) << "nothing is written";
    }
  }
}

TEST_F(Form9UnsavedEdits, EveryKindOfEditIsAskedAbout) {
  const std::pair<const char*, std::function<void(Form9&)>> edits[] = {
      {"a typed cell", [](Form9& w) { TypeACell(w); }},
      {"Add Item", [](Form9& w) { ClickCell(*w.grid, 3, 0); w.Command2->click(); }},
      {"Remove Item", [](Form9& w) { ClickCell(*w.grid, 3, 0); w.Command1->click(); }},
      {"a template entered", [](Form9& w) { ClickCell(*w.grid, 1, 0); w.Text2->clear(); Type(w.Text2, "3D\r"); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    form = std::make_unique<Form1>(boxes, dialogs);
    QPointer<Form9> window(&Open());
    edit(*window);
    boxes.Clear();
    boxes.AnswerNext(MessageAnswer::Cancel);
    window->close();
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{kUnsavedScriptEditsPrompt});
    EXPECT_EQ(Loaded(), window.data());
    EXPECT_EQ(OnDisk(), image.bytes());
  }
}

// A window as listed, or as last saved, goes without a question.
TEST_F(Form9UnsavedEdits, AnUneditedOrJustSavedWindowGoesWithoutAQuestion) {
  for (const bool saved : {false, true}) {
    for (const Drop drop : {Drop::Close, Drop::EventEditor, Drop::EventOffset}) {
      SCOPED_TRACE(std::string(saved ? "saved, " : "unedited, ") + NameOf(drop));
      form = std::make_unique<Form1>(boxes, dialogs);
      QPointer<Form9> window(&Open());
      ClickCell(*window->grid, 4, 1);  // a cell opened, nothing typed
      std::vector<std::uint8_t> expected = image.bytes();
      if (saved) {
        TypeACell(*window);
        window->Save->trigger();
        expected[kScriptAt + 1] = 0x3F;
        ASSERT_EQ(OnDisk(), expected);
      }
      boxes.Clear();

      DropThe(*window, drop);

      EXPECT_TRUE(boxes.shown.empty());
      DeleteUnloadedWindows();
      EXPECT_TRUE(window.isNull());
      EXPECT_EQ(OnDisk(), expected) << "nothing more is written";
      if (drop == Drop::EventEditor) {
        ASSERT_NE(Loaded(), nullptr);
        EXPECT_EQ(RowsOf(Loaded()->GridModel(), 2, 2)[0], Param(saved ? "3F" : "7", "Unknown"))
            << "listed from the image";
      }
    }
  }
}

// What leaves the grid as it was listed, and a window that lists no script,
// hold nothing to lose: every way of dropping the grid goes without a
// question and writes nothing.
TEST_F(Form9UnsavedEdits, ChangesUndoneAndWindowsWithoutAScriptAreNotAskedAbout) {
  struct Case {
    const char* name;
    std::optional<ImagePosition> script;
    std::function<void(Form9&)> steps;
  };
  const Case cases[] = {
      {"Remove Item on a command it cannot remove", kUncodedScriptAt,
       [](Form9& w) {
         ClickCell(*w.grid, 1, 0);
         w.Command1->click();
       }},
      {"Add Item, then an opcode with no template", kScriptAt,
       [](Form9& w) {
         ClickCell(*w.grid, 3, 0);
         w.Command2->click();
         Type(w.Text2, "66\r");
       }},
      {"Add Item, then a click elsewhere", kScriptAt,
       [](Form9& w) {
         ClickCell(*w.grid, 3, 0);
         w.Command2->click();
         ClickCell(*w.grid, 2, 3);
       }},
      {"Add Item in a window that lists no script", std::nullopt,
       [](Form9& w) {
         w.Command2->click();
         Type(w.Text2, "45\r");
       }},
  };
  for (const Case& c : cases) {
    for (const Drop drop : {Drop::Close, Drop::EventEditor, Drop::EventOffset, Drop::MainWindowClose}) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(drop));
      form = std::make_unique<Form1>(boxes, dialogs);
      form->show();
      QPointer<Form9> window(&Open(c.script));
      const std::vector<Cells> listed = Listed(*window);
      c.steps(*window);
      if (c.script) {
        EXPECT_EQ(Listed(*window), listed) << "the grid is as listed again";
      } else {
        EXPECT_NE(Listed(*window), listed) << "the grid was changed";
      }
      boxes.Clear();

      DropThe(*window, drop);

      EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
      DeleteUnloadedWindows();
      EXPECT_TRUE(window.isNull()) << "the window went";
      EXPECT_EQ(form->isVisible(), drop != Drop::MainWindowClose);
      EXPECT_EQ(OnDisk(), image.bytes()) << "nothing is written";
    }
  }
}

}  // namespace
}  // namespace ombrivale::testing
