#include <QAction>
#include <QPushButton>
#include <QScrollBar>

#include "event_window_fixture.h"

namespace ombrivale::testing {
namespace {

// 0x35 7, 0x3D C, Return: rows 1 to 5, the spare row 6.
class Form9EditingTest : public EventWindowTest {
 protected:
  Form9EditingTest() { PutScript(kScriptAt, {0x35, 0x07, 0x3D, 0x0C, 0xFE}); }

  Form9& Open() {
    OpenImage();
    return OpenWindowAt(kScriptAt);
  }
  // The image file as it is on disk now.
  std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(image.path()); }
  // The image as built, with `bytes` put at `at`.
  std::vector<std::uint8_t> ImageWith(ImagePosition at, std::vector<std::uint8_t> bytes) const {
    std::vector<std::uint8_t> expected = image.bytes();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + at);
    return expected;
  }
  // Replaces what the editor holds by `keys` typed.
  static void Retype(Form9& window, const std::string& keys) {
    window.Text2->clear();
    Type(window.Text2, keys);
  }
};

TEST_F(Form9EditingTest, AClickOpensTheEditorOverTheCellHoldingItsText) {
  Form9& window = Open();
  ClickCell(*window.grid, 4, 1);
  const EventGrid& grid = window.GridModel();
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_TRUE(window.Text2->isVisible());
  EXPECT_EQ(window.focusWidget(), window.Text2);
  EXPECT_EQ(window.Text2->text(), QStringLiteral(" C"));
  EXPECT_EQ(window.EditorTwips(), QRect(EventGrid::kLeft + grid.CellLeft(), EventGrid::kTop + grid.CellTop(),
                                        grid.CellWidth(), grid.CellHeight()));
  // On the screen it covers the cell the table draws.
  const QRect cell = window.grid->ShownCellRect(4, 1).translated(window.grid->pos());
  const QRect editor = window.Text2->geometry();
  EXPECT_LE(std::abs(editor.left() - cell.left()), 1);
  EXPECT_LE(std::abs(editor.top() - cell.top()), 1);
  EXPECT_LE(std::abs(editor.width() - cell.width()), 1);
  EXPECT_LE(std::abs(editor.height() - cell.height()), 1);

  // A click on an explanation hides it.
  ClickCell(*window.grid, 4, 3);
  EXPECT_FALSE(window.Text2->isVisible());
}

TEST_F(Form9EditingTest, TheEditorHoldsTextExactly) {
  Form9& window = Open();
  for (const std::string text : {" 7", "  ", " 0102\r\n0304\r\n ", ""}) {
    window.SetEditorText(text);
    EXPECT_EQ(window.EditorText(), text);
  }
}

TEST_F(Form9EditingTest, ATypedValueReplacesTheCellAndSaveWritesTheAssembledBytes) {
  Form9& window = Open();
  ClickCell(*window.grid, 2, 1);
  Retype(window, "3F\r");
  EXPECT_EQ(window.GridModel().TextMatrix(2, 1), " 3F");
  EXPECT_EQ(window.grid->ShownText(2, 1), QStringLiteral(" 3F"));
  EXPECT_FALSE(window.Text2->isVisible());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(FileBytes(), image.bytes()) << "nothing is written before Save";

  window.Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(FileBytes(), ImageWith(kScriptAt, {0x35, 0x3F, 0x3D, 0x0C, 0xFE}));
}

TEST_F(Form9EditingTest, AShorterScriptIsWrittenOverTheStartOfTheOldOne) {
  Form9& window = Open();
  ClickCell(*window.grid, 1, 0);
  window.Command1->click();  // "Remove Item": the 0x35 command goes
  EXPECT_EQ(window.GridModel().TextMatrix(1, 0), " 3D");
  ExpectShowsModel(*window.grid);
  window.Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  // The old last two bytes stay behind the new Return.
  EXPECT_EQ(FileBytes(), ImageWith(kScriptAt, {0x3D, 0x0C, 0xFE, 0x0C, 0xFE}));
}

TEST_F(Form9EditingTest, ALongerScriptIsRefusedWithNotNow) {
  Form9& window = Open();
  ClickCell(*window.grid, 1, 0);
  window.Command2->click();  // "Add Item" above the first command
  EXPECT_TRUE(window.Text2->isVisible());
  EXPECT_EQ(window.GridModel().Row(), 1);
  Type(window.Text2, "45\r");
  EXPECT_EQ(window.GridModel().TextMatrix(1, 0), " 45");
  EXPECT_EQ(window.GridModel().TextMatrix(2, 0), " 35");
  ExpectShowsModel(*window.grid);

  window.Save->trigger();
  ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{"Not Now"});
  EXPECT_EQ(FileBytes(), image.bytes());
}

TEST_F(Form9EditingTest, TheEditorFollowsItsCellWhenTheGridScrolls) {
  std::vector<std::uint8_t> script(30, 0x45);
  script.push_back(0xFE);
  image.Put(kScriptAt, script);
  Form9& window = Open();
  QApplication::processEvents();  // the table lays its rows out
  ClickCell(*window.grid, 6, 0);
  const int before = window.EditorTwips().top();
  window.grid->verticalScrollBar()->setValue(window.grid->verticalScrollBar()->value() + 2);
  const EventGrid& grid = window.GridModel();
  EXPECT_EQ(window.EditorTwips().top(), EventGrid::kTop + grid.CellTop());
  EXPECT_EQ(window.EditorTwips().top(), before - 2 * EventGrid::kDefaultRowHeight);
}

// After another image was opened, Save asks before it writes the script
// into it, even where that image holds the same bytes; an image that holds
// other bytes there is not written at all.
TEST_F(Form9EditingTest, SaveAsksBeforeWritingIntoAnImageOpenedSince) {
  Form9& window = Open();
  ClickCell(*window.grid, 2, 1);
  Retype(window, "3F\r");
  const std::vector<Cells> edited = Listed(window);
  const std::string askedPrompt = "The event script shown was listed from " + image.path() +
                                  " before the image now open was opened. Save writes it into ";

  // The same bytes at the same place: Cancel writes nothing anywhere.
  SyntheticImage same;
  same.Put(kScriptAt, {0x35, 0x07, 0x3D, 0x0C, 0xFE});
  OpenThroughMenu(same);
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);
  window.Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, askedPrompt + same.path() + " at 0xA0200. Continue?");
  EXPECT_EQ(boxes.shown[0].title, std::optional<std::string>("Save"));
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ReadWholeFile(same.path()), same.bytes());
  EXPECT_EQ(FileBytes(), image.bytes());
  EXPECT_EQ(Listed(window), edited);

  // OK writes it there, and only there; the next save no longer asks.
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Ok);
  window.Save->trigger();
  EXPECT_EQ(boxes.shown.size(), 1u);
  std::vector<std::uint8_t> expected = same.bytes();
  expected[kScriptAt + 1] = 0x3F;
  EXPECT_EQ(ReadWholeFile(same.path()), expected);
  EXPECT_EQ(FileBytes(), image.bytes());
  boxes.Clear();
  window.Save->trigger();
  EXPECT_TRUE(boxes.shown.empty());

  // Other bytes there: refused, nothing asked, nothing written.
  SyntheticImage other;
  other.Put(kScriptAt, {0x45, 0x45, 0x45, 0x45, 0x45, 0xFE});
  OpenThroughMenu(other);
  boxes.Clear();
  window.Save->trigger();
  ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{"The image no longer holds the event script listed here "
                                                      "(was another image opened?), so the script is not saved."});
  EXPECT_EQ(ReadWholeFile(other.path()), other.bytes());
  EXPECT_EQ(FileBytes(), image.bytes());
}

TEST_F(Form9EditingTest, SaveWithNoScriptListedWritesNothing) {
  OpenImage();
  form->Text36->setText(QString());
  Form9& window = OpenEventScriptWindow(*form);
  boxes.Clear();
  window.Save->trigger();
  EXPECT_EQ(FileBytes(), image.bytes());
}

}  // namespace
}  // namespace ombrivale::testing
