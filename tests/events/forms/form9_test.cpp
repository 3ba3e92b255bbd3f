/*
 * Opens the event script window from the main window's position field and checks what it lists,
 * which messages it shows and when it is unloaded. The field counts positions from 1, so
 * OpenWindowAt writes the offset plus one before it asks for the window. Tests that need other
 * bytes put them into the image before OpenImage, which also empties the recorded notes and
 * messages, so later checks see only what the window caused. An unloaded window exists until its
 * deferred deletion runs; tests that outlive one watch it through a QPointer, which turns null at
 * that moment.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "event_window_fixture.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"

namespace ombrivale::testing {
namespace {

using Form9Test = TwoScriptsTest;

TEST_F(Form9Test, HasItsDesignedCaptionControlsAndMenu) {
  OpenImage();
  Form9& window = OpenWindowAt(kScriptAt);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Form9"));
  EXPECT_EQ(window.centralWidget()->size(), QSize(583, 210));
  EXPECT_EQ(window.grid->objectName(), QStringLiteral("grid"));
  EXPECT_EQ(window.grid->geometry(), QRect(8, 24, 481, 169));
  EXPECT_EQ(window.Label1->text(), QStringLiteral("Event Offset"));
  EXPECT_EQ(window.Label1->geometry(), QRect(496, 24, 81, 17));
  EXPECT_EQ(window.Text3->geometry(), QRect(496, 48, 81, 25));
  EXPECT_EQ(window.Command2->text(), QStringLiteral("Add Item"));
  EXPECT_EQ(window.Command2->geometry(), QRect(496, 80, 81, 25));
  EXPECT_EQ(window.Command1->text(), QStringLiteral("Remove Item"));
  EXPECT_EQ(window.Command1->geometry(), QRect(496, 112, 81, 25));
  // The window itself is on the screen, so a field that is not visible here was hidden on its own
  // account, not through its parent.
  EXPECT_FALSE(window.Text2->isVisible());
  EXPECT_FALSE(window.Text1->isVisible());
  EXPECT_EQ(window.Text1->text(), QStringLiteral("Text1"));

  const QList<QAction*> menus = window.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
  ASSERT_EQ(window.File->actions().size(), 1);
  EXPECT_EQ(window.File->actions()[0], window.Save);
  EXPECT_EQ(window.Save->text(), QStringLiteral("Save"));
}

TEST_F(Form9Test, OpeningListsTheScriptAtTheHandedOverPosition) {
  OpenImage();
  Form9& window = OpenWindowAt(kScriptAt);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(Loaded(), &window);
  EXPECT_EQ(Listed(window), kTwoCommandListing);
  EXPECT_EQ(window.Text3->text(), QStringLiteral("A0200"));
  // The length counts the closing FE too: 35 07 3D 0C FE is five bytes.
  EXPECT_EQ(window.Fields().scriptLength, 5);
  EXPECT_FALSE(window.Text2->isVisible());
  EXPECT_TRUE(boxes.shown.empty());
  // The position field is read, not changed.
  EXPECT_EQ(form->Text36->text(), QStringLiteral("655873"));

  // On the screen: the headings, the cells with their leading spaces, the
  // sizes of the grid.
  ExpectShowsModel(*window.grid);
  EXPECT_EQ(window.grid->ShownText(0, 0), QStringLiteral("Primary\nCommands"));
  EXPECT_EQ(window.grid->ShownText(0, 3), QStringLiteral("Approximate English Explanations"));
  EXPECT_EQ(window.grid->ShownText(2, 0), QStringLiteral("  "));
  EXPECT_EQ(window.grid->ShownText(2, 1), QStringLiteral(" 7"));
  // Twips become pixels at 15 to one, each edge rounded: columns of 1200, 1200, 1200 and 5000
  // twips end at 80, 160, 240 and 573 pixels, so the last is 333 wide. A heading row of 500 twips
  // gives 33.
  EXPECT_EQ(window.grid->ShownColWidth(0), 80);
  EXPECT_EQ(window.grid->ShownColWidth(3), 333);
  EXPECT_EQ(window.grid->ShownRowHeight(0), 33);
}

TEST_F(Form9Test, ActionCodesOfAQueueGoToTheNotesField) {
  // Opcode 05, a count of 3, then three action codes with the ending FF counted among them. The
  // six bytes cover the fixture's five-byte script completely.
  PutScript(kScriptAt, {0x05, 0x03, 0x80, 0x81, 0xFF, 0xFE});
  OpenImage();
  Form9& window = OpenWindowAt(kScriptAt);
  // Each code replaces the one before it in the field, in decimal: 0x80 is 128, 0x81 is 129, 0xFF
  // is 255. The fixture records every change, which is how the first two can still be checked.
  EXPECT_EQ(notes, (std::vector<std::string>{"128", "129", "255"}));
  EXPECT_EQ(form->Text20->toPlainText(), QStringLiteral("255"));
  EXPECT_EQ(
      Listed(window),
      (std::vector<Cells>{Head("5", "Action Queue"), Param("3", "Number of Bytes in Queue (includes end command)"),
                          Action("80", "Move Character Up 1 Tile"), Action("81", "Move Character Right 1 Tile"),
                          Action("FF", "End Queue"), Head("FE", "Return"), Spare()}));
}

TEST_F(Form9Test, OpeningAgainListsTheScriptInANewWindowWhereTheOldOneStood) {
  OpenImage();
  Form9& first = OpenWindowAt(kScriptAt);
  // Moved off its opening place first; otherwise a new window put at the default place would pass
  // the position check below.
  first.move(first.pos() + QPoint(37, 21));
  const QPoint place = first.pos();
  QPointer<Form9> old(&first);

  Form9& second = OpenEventScriptWindow(*form);
  EXPECT_NE(&second, old.data());
  // The old window can still be asked because nothing has run its deferred deletion yet. After
  // DeleteUnloadedWindows below, only the QPointer may be looked at.
  EXPECT_TRUE(old->Unloaded());
  EXPECT_FALSE(old->isVisible());
  EXPECT_EQ(Loaded(), &second);
  EXPECT_EQ(Listed(second), kTwoCommandListing);
  EXPECT_EQ(second.pos(), place) << "the new window stands where the old one stood";
  EXPECT_TRUE(boxes.shown.empty()) << "an unedited window goes without a question";
  DeleteUnloadedWindows();
  EXPECT_TRUE(old.isNull());
  // The image was not written.
  EXPECT_TRUE(DifferingPositions(ReadWholeFile(image.path()), image.bytes()).empty());
}

TEST_F(Form9Test, TheObjectInfoWindowsEventEditorOpensTheWindow) {
  OpenImage();
  // The main window's own "Object Info" window, with the opener it sets.
  Form10& form10 = form->ObjectInfo().Load();
  // Only the position is set here, without OpenWindowAt, so a loaded window can come from nothing
  // but the menu entry.
  form->Text36->setText(QString::number(kOtherScriptAt + 1));
  form10.SelectTab(1);
  form10.Event_Editor->trigger();
  ASSERT_NE(Loaded(), nullptr);
  EXPECT_EQ(Listed(*Loaded()), kRefreshListing);

  // On a tab other than "NPC's" and "Events" the menu does nothing.
  Form9* shown = Loaded();
  form10.SelectTab(2);
  form10.Event_Editor->trigger();
  EXPECT_EQ(Loaded(), shown);
  EXPECT_FALSE(shown->Unloaded());
}

TEST_F(Form9Test, TheOffsetFieldListsTheScriptAtATypedOffset) {
  OpenImage();
  Form9& first = OpenWindowAt(kScriptAt);
  QPointer<Form9> old(&first);
  first.Text3->setText(QString());
  // Enter unloads the window that owns this field, yet Type still sends the key's release to the
  // field afterwards. Deleting the window at once instead of later would leave that pointer
  // dangling.
  Type(first.Text3, "a0300\r");

  // 0xA0300 is 656128, and the field counts from 1.
  EXPECT_EQ(form->Text36->text(), QStringLiteral("656129"));
  Form9* second = Loaded();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, old.data());
  EXPECT_TRUE(old->Unloaded());
  EXPECT_EQ(Listed(*second), kRefreshListing);
  EXPECT_EQ(second->Text3->text(), QStringLiteral("A0300"));
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(boxes.shown.empty());

  // Keys other than Enter only type.
  Type(second->Text3, "12");
  EXPECT_EQ(Loaded(), second);
  EXPECT_EQ(second->Text3->text(), QStringLiteral("A030012"));
}

// An empty offset, or one past the image's end, lists nothing: the window
// stays with its listing, and the script position field is not touched.
TEST_F(Form9Test, AnOffsetThatNamesNoPlaceInTheImageIsReportedAndListsNothing) {
  // A Return at offset 0 gives that place a script to list, so an empty entry taken as 0 would
  // change the listing and be noticed.
  image.Put(0, {0xFE});
  OpenImage();
  Form9& first = OpenWindowAt(kScriptAt);
  QPointer<Form9> window(&first);
  const std::vector<Cells> listed = Listed(first);
  const QString position = form->Text36->text();
  struct Case {
    const char* typed;
    std::string prompt;
    std::optional<std::string> title;
  };
  // The image is 0x300200 bytes long, which makes 0x3001FF its last offset.
  const Case cases[] = {
      {"\r", "invalid hex", std::string("I Pity The Fool")},
      {"7FFFFFFF\r",
       "The offset 0x7FFFFFFF lies past the end of the image, whose last offset is 0x3001FF, so no event script is "
       "listed there.",
       std::nullopt},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    window->Text3->setText(QString());
    Type(window->Text3, c.typed);
    // Run before the null check, so that a window wrongly unloaded is really gone by then and does
    // not pass as still there.
    DeleteUnloadedWindows();
    ASSERT_FALSE(window.isNull()) << c.typed;
    EXPECT_EQ(Loaded(), window.data()) << c.typed;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
    EXPECT_EQ(boxes.shown[0].prompt, c.prompt);
    EXPECT_EQ(boxes.shown[0].title, c.title);
    EXPECT_EQ(form->Text36->text(), position);
    EXPECT_EQ(Listed(*window), listed);
  }
}

// What the window does when there is nothing, or not all, to read.
TEST_F(Form9Test, WithoutAScriptToReadTheWindowOpensEmptyAndSaysWhy) {
  struct Case {
    const char* what;
    bool openImage;
    QString position;
    const char* prompt;
  };
  const QString pastEnd = QString::number(kImageLength + 5);
  // The case without an image has to come first: once a later case opens one, it stays open for
  // the rest of the loop.
  const Case cases[] = {
      {"no image", false, QStringLiteral("655873"), "No image is open, so there is no event script to list."},
      {"empty field", true, QString(),
       "No event script is selected: show an NPC or an event trigger in the Object Info window first."},
      {"text", true, QStringLiteral("abc"),
       "No event script is selected: show an NPC or an event trigger in the Object Info window first."},
      {"zero", true, QStringLiteral("0"),
       "No event script is selected: show an NPC or an event trigger in the Object Info window first."},
      {"past the end", true, pastEnd, "The event script position lies past the end of the image."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.openImage && !state().FileOpen) OpenImage();
    boxes.Clear();
    form->Text36->setText(c.position);
    Form9& window = OpenEventScriptWindow(*form);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{c.prompt});
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    // Headings and the two rows of the design, nothing listed.
    EXPECT_EQ(window.GridModel().Rows(), 2);
    EXPECT_EQ(window.GridModel().TextMatrix(0, 0), "Primary\r\nCommands");
    EXPECT_EQ(RowsOf(window.GridModel(), 1, 1)[0], (Cells{"", "", "", ""}));
    ExpectShowsModel(*window.grid);
    EXPECT_EQ(window.Fields().scriptLength, 0);
    EXPECT_TRUE(notes.empty());
  }
}

TEST_F(Form9Test, AScriptCutOffByTheImageEndIsListedAsFarAsItGoesAndReported) {
  // 0x300200 less 3 is 0x3001FD, so the three bytes fill the image to its very end and no FE
  // follows.
  const ImagePosition nearEnd = kImageLength - 3;
  PutScript(nearEnd, {0x45, 0x35, 0x07});
  OpenImage();
  Form9& window = OpenWindowAt(nearEnd);
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{"The image ends before the event script's closing FE byte; "
                                                      "the listing stops at the end of the image."});
  // No Return row is made up for the missing FE, but the spare row is still added.
  EXPECT_EQ(Listed(window),
            (std::vector<Cells>{Head("45", "Refresh Objects"), Head("35", "Unknown"), Param("7", "Unknown"), Spare()}));
  EXPECT_EQ(window.Fields().scriptLength, 3);
  EXPECT_EQ(window.Text3->text(), QStringLiteral("3001FD"));
}

TEST_F(Form9Test, AScriptWithNoReturnWithinTheScriptArraysIsListedAsFarAsTheyGo) {
  // The run also overwrites both scripts of the fixture, the second one 0x100 bytes further on; an
  // FE left from either would end the listing early.
  image.Put(kScriptAt, std::vector<std::uint8_t>(kScriptArraySize + 5, 0x45));
  OpenImage();
  Form9& window = OpenWindowAt(kScriptAt);
  EXPECT_EQ(boxes.Prompts(),
            std::vector<std::string>{"The event script does not end within 10001 bytes; the listing stops there."});
  EXPECT_EQ(window.Fields().scriptLength, kScriptArraySize);
  // Every 0x45 takes one row; the heading row and the spare row make the other two. With the
  // headings in row 0, the last command stands in row kScriptArraySize.
  EXPECT_EQ(window.GridModel().Rows(), kScriptArraySize + 2);
  EXPECT_EQ(RowsOf(window.GridModel(), kScriptArraySize, kScriptArraySize)[0], Head("45", "Refresh Objects"));
  ExpectShowsModel(*window.grid);
}

TEST_F(Form9Test, ClosingTheWindowOrTheMainWindowUnloadsIt) {
  OpenImage();
  QPointer<Form9> window(&OpenWindowAt(kScriptAt));
  window->close();
  // The main window forgets the window as soon as it closes, before the object is deleted.
  EXPECT_EQ(Loaded(), nullptr);
  DeleteUnloadedWindows();
  EXPECT_TRUE(window.isNull());

  window = &OpenWindowAt(kOtherScriptAt);
  EXPECT_EQ(Listed(*window), kRefreshListing);
  form->close();
  EXPECT_EQ(Loaded(), nullptr);
  // Hidden and unloaded, but not yet deleted, so the pointer may still be followed here.
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form9Test, TheMainWindowTakesALoadedWindowWithItWhenItGoes) {
  OpenImage();
  QPointer<Form9> window(&OpenWindowAt(kScriptAt));
  // The click opens the cell editor, so the main window goes while an entry is still open.
  ClickCell(*window->grid, 2, 1);
  form.reset();
  // Checked without DeleteUnloadedWindows: destroying the main window must itself delete the
  // script window, not leave it to the event loop.
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace ombrivale::testing
