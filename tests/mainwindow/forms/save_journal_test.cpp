// The main window's writing commands and Open with the journal: questions
// about a file changed on disk or a journal that cannot be written, failures,
// and a journal left by a save that did not finish.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/image_journal.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

// A byte no command writes: the copier header.
constexpr std::size_t kTheirByte = 0x150;

class SaveJournal : public Form1Test {
 protected:
  SaveJournal() : map(image) {}
  ~SaveJournal() override {
    form.reset();  // the image goes before the calls it was opened through
    fs::remove(JournalPathOf(image.path()));
  }

  // Opens the image through logged calls and selects the map.
  void OpenAndSelect() {
    state().Image.UseFileOperations(ops);
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
    boxes.Clear();
    ops.ClearLog();
  }
  // An edit Save writes: the song of the map's record.
  void Edit() {
    form->Text44->setText(form->Text44->text() == "77" ? QStringLiteral("78") : QStringLiteral("77"));
    state().Saved = false;
  }
  Bytes OnDisk() const { return ReadWholeFile(image.path()); }
  std::string Journal() const { return JournalPathOf(image.path()); }
  std::size_t Asked(const std::string& words) const {
    std::size_t n = 0;
    for (const auto& s : boxes.shown) n += s.prompt.find(words) != std::string::npos;
    return n;
  }

  SyntheticImage image;
  BuildableMap map;
  FaultyFileOperations ops;
};

// Every command that writes the image asks, naming the file, before it
// writes over a file that another program has changed.
TEST_F(SaveJournal, EveryWritingCommandAsksBeforeWritingOverAFileChangedOnDisk) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    QAction* Form1::*command;
    std::function<bool()> done;  // the command's own mark of success
  };
  const Case cases[] = {
      {"Save", [&] { Edit(); }, &Form1::Save, [&] { return state().Saved; }},
      {"Expand", [] {}, &Form1::Expand, [&] { return OnDisk().size() == 0x400200; }},
      {"Dialogue Patch", [&] { form->Expand->trigger(); }, &Form1::Dialogue_Patch,
       [&] { return state().PatchFlags.dialoguePatched; }},
  };
  for (const Case& c : cases) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
      SCOPED_TRACE(std::string(c.what) + (answer == MessageAnswer::Ok ? ", OK" : ", Cancel"));
      form = std::make_unique<Form1>(boxes, dialogs);  // a fresh run of the editor
      OpenAndSelect();
      state().PatchFlags.dialoguePatched = false;
      c.arrange();
      const Bytes theirs = ChangeByteAsAnotherProgram(image.path(), kTheirByte, 0x99);
      boxes.Clear();
      boxes.AnswerNext(answer);
      (form.get()->*c.command)->trigger();
      ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().prompt;
      EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
      EXPECT_EQ(Asked("The file " + image.path() + " has changed on disk"), 1u) << boxes.shown[0].prompt;
      if (answer == MessageAnswer::Cancel) {
        EXPECT_EQ(OnDisk(), theirs);
        EXPECT_FALSE(c.done());
      } else {
        EXPECT_NE(OnDisk(), theirs);
        EXPECT_EQ(OnDisk()[kTheirByte], 0x99);  // the other program's change stays
        EXPECT_TRUE(c.done());
      }
      EXPECT_FALSE(fs::exists(Journal()));
    }
  }
}

TEST_F(SaveJournal, AnOrdinarySaveAsksNothingAndLeavesNoJournal) {
  OpenAndSelect();
  Edit();
  form->Save->trigger();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(ops.Count(Call::Open, Journal()), 1u);  // it was made, and is gone
  EXPECT_FALSE(fs::exists(Journal()));
  EXPECT_EQ(ops.Count(Call::FSync, image.path()), 1u);
}

TEST_F(SaveJournal, WithoutAJournalSaveAsksAndCancelKeepsTheEditsUnsaved) {
  ops.FailOpensOf(JournalPathOf(image.WriteToTempFile()), EACCES);
  OpenAndSelect();
  Edit();
  const Bytes before = OnDisk();
  boxes.AnswerNext(MessageAnswer::Cancel);
  form->Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("Permission denied"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(OnDisk(), before);
  EXPECT_FALSE(state().Saved);

  boxes.Clear();
  form->Save->trigger();  // OK this time
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(OnDisk(), before);
  EXPECT_TRUE(state().Saved);
}

// A failed save says why, stays unsaved and keeps its journal. Failed at
// the image's sync, it had written all its bytes: opening the file again
// keeps it as that save left it, says so, and removes the journal.
TEST_F(SaveJournal, AFailedSaveThatWroteAllItsBytesIsKeptAtTheNextOpen) {
  OpenAndSelect();
  Edit();
  const Bytes before = OnDisk();
  ops.FailNth(Call::FSync, 3, EIO);  // the journal, its folder, then the image
  form->Save->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Error");
  EXPECT_NE(boxes.shown[0].prompt.find("Input/output error"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_NE(boxes.shown[0].prompt.find(Journal()), std::string::npos);
  EXPECT_FALSE(state().Saved);
  EXPECT_TRUE(fs::exists(Journal()));
  const Bytes written = OnDisk();
  EXPECT_NE(written, before);  // written but not synced

  boxes.Clear();
  dialogs.ChooseNext(image.path());
  form->Open->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_NE(boxes.shown[0].prompt.find("had written all its bytes"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(OnDisk(), written);
  EXPECT_FALSE(fs::exists(Journal()));
  EXPECT_TRUE(state().Image.IsOpen());
}

TEST_F(SaveJournal, CancelAtAnUnfinishedSaveOpensNothing) {
  SyntheticImage other(0x300200);
  OpenThroughMenu(other);
  const std::string path = image.WriteToTempFile();
  // A save of one byte, cut short before it wrote it.
  const Bytes journal = EncodeJournal({0x300200, 0x300200, {{0x10, {image.bytes()[0x10]}, {0xEE}}}});
  std::ofstream(Journal(), std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
  boxes.Clear();
  boxes.AnswerNext(MessageAnswer::Cancel);
  dialogs.ChooseNext(path);
  form->Open->trigger();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(state().FilePath, other.path());
  EXPECT_EQ(state().Image.Path(), other.path());
  EXPECT_EQ(OnDisk(), image.bytes());
  EXPECT_TRUE(fs::exists(Journal()));

  // A damaged journal is said at once, and the file not opened.
  std::ofstream(Journal(), std::ios::binary | std::ios::app).put(1);
  boxes.Clear();
  dialogs.ChooseNext(path);
  form->Open->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_NE(boxes.shown[0].prompt.find("cannot be used"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(state().Image.Path(), other.path());
  EXPECT_EQ(OnDisk(), image.bytes());
}

// Save As makes its copy durable before it takes the chosen name, and the
// folder after.
TEST_F(SaveJournal, SaveAsSyncsTheCopyBeforeRenamingItAndLeavesNoJournal) {
  OpenAndSelect();
  Edit();
  const fs::path dir = MakeTempDirectory();
  const std::string target = (dir / "copy.smc").string();
  dialogs.ChooseNext(target);
  form->SaveAs->trigger();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_EQ(state().Image.Path(), target);
  std::vector<std::string> steps;
  for (const auto& l : ops.log) {
    if (l.path == target + ".partial" && l.call == Call::FSync) steps.push_back("sync copy");
    if (l.path == target + ".partial" && l.call == Call::Rename) steps.push_back("rename");
    if (l.path == dir.string() && l.call == Call::FSync) steps.push_back("sync folder");
  }
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3),
            (std::vector<std::string>{"sync copy", "rename", "sync folder"}));
  EXPECT_FALSE(fs::exists(JournalPathOf(target)));
  EXPECT_FALSE(fs::exists(Journal()));
  EXPECT_TRUE(state().Saved);
  fs::remove_all(dir);
}

// A file whose own save did not finish is not replaced by a copy: its
// journal would be taken for the copy's.
TEST_F(SaveJournal, SaveAsRefusesANameWithAJournalBesideIt) {
  OpenAndSelect();
  Edit();
  const fs::path dir = MakeTempDirectory();
  const std::string target = (dir / "copy.smc").string();
  std::ofstream(target, std::ios::binary).put(7);
  std::ofstream(JournalPathOf(target), std::ios::binary).put(8);
  dialogs.ChooseNext(target);
  form->SaveAs->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("did not finish"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(ReadWholeFile(target), Bytes{7});
  EXPECT_EQ(state().Image.Path(), image.path());
  EXPECT_FALSE(state().Saved);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ombrivale::testing
