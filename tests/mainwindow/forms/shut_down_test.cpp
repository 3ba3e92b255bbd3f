#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <string>
#include <vector>

#include "mainwindow/forms/all_windows_fixture.h"
#include "mainwindow/forms/world_map_image.h"
#include "support/asked_once.h"

// File > Exit and the main window's close button: painting not yet saved,
// and edits not yet saved in the event script window, are dropped only
// after a question; the image file is never written by closing.

namespace ombrivale::testing {
namespace {

constexpr int kPaintedTile = 37;

class MainWindowShutDown : public AllWindowsTest {
 protected:
  MainWindowShutDown() : worlds(image) {}

  // The main window, with map 5 built and "Object Info" showing its NPC;
  // `world` shows "World of Verdance" too.
  Form10& OpenWindows(bool world) {
    form = std::make_unique<Form1>(boxes, dialogs);
    form->show();
    Form10& info = ObjectInfoOnTheNpc();
    if (world) form->Verdance->trigger();
    return info;
  }
  // One cell painted with the Draw tool, as the user paints it.
  void PaintACell() {
    form->Option10->setChecked(true);
    form->Text15->setText(QString::number(kPaintedTile));
    ClickAt(CellPoint(5, 5));
    ASSERT_FALSE(state().Saved);
  }
  std::uint8_t PaintedCell() {
    return state().WorldMapMode ? state().WorldMap.WorldTiles.at(5, 5) : state().Layer1Map.at(5, 5);
  }
  // File > Exit, or the window's close button; true when the window closed.
  bool Close(bool viaExit) {
    if (!viaExit) return form->close();
    form->Exit->trigger();
    return !form->isVisible();
  }
  // The event script window of the NPC's script, its first parameter typed
  // over.
  Form9& EditedEventScriptWindow(Form10& info) {
    Form9* events = EventScriptWindowFrom(info);
    EXPECT_NE(events, nullptr);
    ClickCell(*events->grid, 2, 1);
    events->Text2->clear();
    Type(events->Text2, "3F\r");
    EXPECT_EQ(events->GridModel().TextMatrix(2, 1), " 3F");
    return *events;
  }

  TwoWorldMaps worlds;
};

TEST_F(MainWindowShutDown, PaintingNotSavedIsDroppedOnlyAfterOk) {
  for (const bool world : {false, true}) {
    for (const bool viaExit : {true, false}) {
      for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        SCOPED_TRACE(std::string(world ? "world map, " : "map, ") + (viaExit ? "File > Exit, " : "close button, ") +
                     (answer == MessageAnswer::Ok ? "OK" : "Cancel"));
        Form10& info = OpenWindows(world);
        PaintACell();
        const std::vector<std::uint8_t> before = OnDisk();
        boxes.Clear();
        boxes.AnswerNext(answer);

        const bool closed = Close(viaExit);

        ASSERT_TRUE(AskedOnce(boxes, kUnsavedExitPrompt));
        if (answer == MessageAnswer::Cancel) {
          EXPECT_FALSE(closed);
          EXPECT_TRUE(form->isVisible());
          EXPECT_TRUE(info.isVisible()) << "every window stays";
          EXPECT_FALSE(state().Saved);
          EXPECT_EQ(state().WorldMapMode, world);
          EXPECT_EQ(PaintedCell(), kPaintedTile);
        } else {
          EXPECT_TRUE(closed);
          EXPECT_FALSE(form->isVisible());
          EXPECT_FALSE(info.isVisible()) << "the other windows close with it";
        }
        EXPECT_TRUE(OnDisk() == before) << "nothing is written by closing";
      }
    }
  }
}

TEST_F(MainWindowShutDown, NothingIsAskedWhenNoPaintingWouldBeLost) {
  struct Case {
    const char* name;
    bool world;
    bool paint;
    bool save;
  };
  const Case cases[] = {
      {"nothing painted", false, false, false},
      {"painted, then saved", false, true, true},
      {"world map, nothing painted", true, false, false},
      {"world map painted, then saved", true, true, true},
  };
  for (const Case& c : cases) {
    for (const bool viaExit : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (viaExit ? ", File > Exit" : ", close button"));
      Form10& info = OpenWindows(c.world);
      if (c.paint) PaintACell();
      if (c.save) {
        form->Save->trigger();
        ASSERT_TRUE(state().Saved);
      }
      // A tile picked changes nothing.
      ClickAt(CellPoint(2, 2), Qt::RightButton);
      const std::vector<std::uint8_t> before = OnDisk();
      boxes.Clear();

      EXPECT_TRUE(Close(viaExit));

      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_FALSE(info.isVisible());
      EXPECT_TRUE(OnDisk() == before) << "nothing is written by closing";
    }
  }
}

// Every question comes before anything closes, the main window's first:
// Cancel at either keeps every window as it was.
TEST_F(MainWindowShutDown, EditsInTheEventScriptWindowAreAskedAboutToo) {
  struct Case {
    const char* name;
    bool painted;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      {"painted: Cancel", true, {MessageAnswer::Cancel}, {kUnsavedExitPrompt}},
      {"painted: OK, Cancel",
       true,
       {MessageAnswer::Ok, MessageAnswer::Cancel},
       {kUnsavedExitPrompt, kUnsavedScriptEditsPrompt}},
      {"painted: OK, OK",
       true,
       {MessageAnswer::Ok, MessageAnswer::Ok},
       {kUnsavedExitPrompt, kUnsavedScriptEditsPrompt}},
      {"not painted: Cancel", false, {MessageAnswer::Cancel}, {kUnsavedScriptEditsPrompt}},
      {"not painted: OK", false, {MessageAnswer::Ok}, {kUnsavedScriptEditsPrompt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form10& info = OpenWindows(false);
    if (c.painted) PaintACell();
    QPointer<Form9> events(&EditedEventScriptWindow(info));
    const std::vector<std::uint8_t> before = OnDisk();
    boxes.Clear();
    for (const MessageAnswer answer : c.answers) boxes.AnswerNext(answer);

    const bool closed = form->close();

    EXPECT_EQ(boxes.Prompts(), c.prompts);
    const bool kept = c.answers.back() == MessageAnswer::Cancel;
    EXPECT_EQ(closed, !kept);
    EXPECT_EQ(form->isVisible(), kept);
    EXPECT_EQ(info.isVisible(), kept);
    EXPECT_EQ(LoadedEventScriptWindow(*form), kept ? events.data() : nullptr);
    if (kept) {
      EXPECT_TRUE(events->isVisible());
      EXPECT_EQ(events->GridModel().TextMatrix(2, 1), " 3F");
      EXPECT_EQ(state().Saved, !c.painted);
    } else {
      // The program's own closing of whatever is left asks nothing more.
      boxes.Clear();
      QApplication::closeAllWindows();
      EXPECT_TRUE(boxes.shown.empty());
    }
    EXPECT_TRUE(OnDisk() == before) << "nothing is written by closing";
  }
}

// "Object Info" closing leaves the event script window alone: nothing is
// asked, and its edits stay.
TEST_F(MainWindowShutDown, ClosingObjectInfoAsksNothing) {
  Form10& info = OpenWindows(false);
  Form9& events = EditedEventScriptWindow(info);
  boxes.Clear();
  EXPECT_TRUE(info.close());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(LoadedEventScriptWindow(*form), &events);
  EXPECT_EQ(events.GridModel().TextMatrix(2, 1), " 3F");
}

}  // namespace
}  // namespace ombrivale::testing
