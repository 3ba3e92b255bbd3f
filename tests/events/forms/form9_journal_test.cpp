// The event script window's Save goes through the same end as every other
// writing command: a file changed on disk is asked about, a failure says why.

#include <QAction>
#include <cerrno>
#include <filesystem>

#include "core/image_journal.h"
#include "event_window_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;

class Form9Journal : public EventWindowTest {
 protected:
  Form9Journal() { PutScript(kScriptAt, {0x35, 0x07, 0xFE}); }
  ~Form9Journal() override {
    if (form) UnloadEventScriptWindow(*form);
    DeleteUnloadedWindows();
    form.reset();  // the image goes before the calls it was opened through
  }
  Form9& OpenEdited() {
    state().Image.UseFileOperations(ops);
    OpenImage();
    Form9& window = OpenWindowAt(kScriptAt);
    ClickCell(*window.grid, 2, 1);
    window.Text2->clear();
    Type(window.Text2, "3F\r");
    boxes.Clear();
    return window;
  }
  std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(image.path()); }

  FaultyFileOperations ops;
};

TEST_F(Form9Journal, SaveAsksBeforeWritingOverAFileChangedOnDisk) {
  Form9& window = OpenEdited();
  const std::vector<std::uint8_t> theirs = ChangeByteAsAnotherProgram(image.path(), 0x10, 0x99);

  boxes.AnswerNext(MessageAnswer::Cancel);
  window.Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("The file " + image.path() + " has changed on disk"), std::string::npos);
  EXPECT_EQ(FileBytes(), theirs);

  boxes.Clear();
  window.Save->trigger();  // OK
  ASSERT_EQ(boxes.shown.size(), 1u);
  std::vector<std::uint8_t> expected = theirs;
  expected[kScriptAt + 1] = 0x3F;
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(Form9Journal, AFailedSaveSaysWhyAndKeepsItsJournal) {
  Form9& window = OpenEdited();
  const std::vector<std::uint8_t> before = FileBytes();
  ops.FailNth(FaultyFileOperations::Call::PWrite, 2, ENOSPC);  // the journal, then the image
  window.Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("No space left on device"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(fs::exists(JournalPathOf(image.path())));
  fs::remove(JournalPathOf(image.path()));
}

}  // namespace
}  // namespace ombrivale::testing
