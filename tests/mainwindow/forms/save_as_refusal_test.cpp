// Save As that makes no copy: a name that cannot be written, a file another
// copy of the editor has open, a journal's name, Cancel at a size warning, a
// failure of the system. The file of that name is not replaced (even though
// the dialog's replace question was answered yes), nothing is left beside
// it, the open image stays open and unchanged, and a message says why.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/image_journal.h"
#include "core/image_lock.h"
#include "core/map_properties.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "support/faulty_file_operations.h"
#include "support/without_root.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;
using Call = FaultyFileOperations::Call;

// Map 5 loaded, a tile painted and a field changed: Save As has something to
// write.
class Form1SaveAsRefusal : public Form1Test {
 protected:
  Form1SaveAsRefusal() : map(image), dir(MakeTempDirectory()) { OpenAndEdit(); }
  ~Form1SaveAsRefusal() override { fs::remove_all(dir); }

  void OpenAndEdit() {
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
    state().Layer2Map.at(3, 4) = 0xEE;
    state().Saved = false;
    form->Text8->setText("7");
    original = ReadWholeFile(image.path());
    boxes.Clear();
  }

  std::string OlderFile(const fs::path& path, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << "an older file, not to be lost";
    fs::permissions(path, perms);
    return path.string();
  }

  // Save As to `target`, as the user does; what the user then sees and
  // what the editor holds, as one text.
  std::string SaveAsAndTell(const std::string& target) {
    dialogs.ChooseNext(target);
    form->SaveAs->trigger();
    std::ostringstream out;
    for (const std::string& prompt : boxes.Prompts()) out << prompt << "\n";
    const EditorState& s = form->State();
    const bool same = s.FilePath == image.path() && s.Image.Path() == image.path() && s.Image.IsOpen() &&
                      form->Label20->text().toStdString() == image.path() && !s.Saved;
    out << (same ? "the image stays open" : "the image changed: " + s.Image.Path());
    return out.str();
  }

  std::string Refused(const std::string& target, const std::string& why) const {
    return "Save As cannot replace " + target + ": " + why + ". " + image.path() +
           " is still the open image; nothing was saved.\nthe image stays open";
  }

  // A folder no copy can be made in is known before anything is written.
  std::string FolderRefused(const std::string& target) const {
    return "Save As cannot copy the image to " + target + ": the folder " + fs::path(target).parent_path().string() +
           " cannot be written to: Permission denied. " + image.path() +
           " is still the open image; nothing was saved.\nthe image stays open";
  }

  // The one question of a Save As that goes through: the painted cell makes
  // layer 2 larger.
  const std::string kLayer2Warning =
      "Layer 2 is 4 bytes larger than the original map. Saving this map to the oringal memory location will "
      "undoubtably mess something up. Continue?";
  SyntheticImage image;
  BuildableMap map;
  fs::path dir;
  std::vector<std::uint8_t> original;
};

TEST_F(Form1SaveAsRefusal, AReadOnlyFileIsNotReplaced) {
  const std::string target = OlderFile(dir / "old.smc", fs::perms(0444));
  const std::vector<std::uint8_t> targetBefore = ReadWholeFile(target);

  EXPECT_EQ(SaveAsAndTell(target), Refused(target, "the file is read-only"));
  EXPECT_EQ(ReadWholeFile(target), targetBefore);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0444));
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"old.smc"}) << "no copy is left beside it";
  EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});

  // The image is still the open one: Save writes the painted map into it.
  form->Save->trigger();
  EXPECT_TRUE(state().Saved);
  EXPECT_NE(ReadWholeFile(image.path()), original);
  EXPECT_EQ(ReadWholeFile(target), targetBefore);
}

TEST_F(Form1SaveAsRefusal, ATargetTheUserMayNotWriteIsLeftAsItWas) {
  if (!CanRunWithoutRoot()) GTEST_SKIP() << "no user without root rights to run as";
  // The folder of each case belongs to the plain user unless said otherwise,
  // so only the file itself stands in the way.
  struct Case {
    const char* name;
    bool fileExists;
    bool fileIsTheirs;  // the file belongs to the plain user
    fs::perms filePerms;
    bool folderIsTheirs;
    const char* why;
  };
  const Case cases[] = {
      {"someone else's file", true, false, fs::perms(0644), true, "Permission denied"},
      {"the user's read-only file", true, true, fs::perms(0444), true, "the file is read-only"},
      // No file of that name: the copy cannot be made beside it.
      {"a folder the user may not write", false, false, fs::perms(0644), false, nullptr},
      {"the user's own file in a folder the user may not write", true, true, fs::perms(0644), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0755));
    if (c.folderIsTheirs) GiveToPlainUser(folder);
    const std::string target = (folder / "old.smc").string();
    std::vector<std::uint8_t> targetBefore;
    if (c.fileExists) {
      OlderFile(target, c.filePerms);
      if (c.fileIsTheirs) GiveToPlainUser(target);
      targetBefore = ReadWholeFile(target);
    }
    const std::vector<std::string> filesBefore = NamesIn(folder);

    boxes.Clear();
    const std::string expected = c.why ? Refused(target, c.why) : FolderRefused(target);
    EXPECT_EQ(RunWithoutRoot([&] { return SaveAsAndTell(target); }), expected);

    EXPECT_EQ(NamesIn(folder), filesBefore);
    if (c.fileExists) {
      EXPECT_EQ(ReadWholeFile(target), targetBefore);
      EXPECT_EQ(fs::status(target).permissions(), c.filePerms);
    }
    EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});
  }
}

// Every layer made larger than it was loaded with: Cancel at any of the
// three size warnings makes no file and replaces none, and the image that
// was open stays open as it was; OK to all of them makes the copy.
TEST_F(Form1SaveAsRefusal, CancelAtAnySizeWarningLeavesNoFileAndTheImageOpen) {
  const auto noise = [](int x, int y) { return static_cast<std::uint8_t>(x * 131 + y * 71 + x * y); };
  for (int x = 0; x < BuildableMap::kWidth1; ++x)
    for (int y = 0; y < BuildableMap::kHeight1; ++y) state().Layer1Map.at(x, y) = noise(x, y);
  for (int x = 0; x < BuildableMap::kSide23; ++x)
    for (int y = 0; y < BuildableMap::kSide23; ++y) {
      state().Layer2Map.at(x, y) = noise(y, x);
      state().Layer3Map.at(x, y) = noise(x + 7, y);
    }
  const std::string older = OlderFile(dir / "old.smc", fs::perms(0644));
  const std::vector<std::uint8_t> olderBytes = ReadWholeFile(older);
  const std::string fresh = (dir / "new.smc").string();
  const std::vector<std::string> warnings = {"Layer 1 is ", "Layer 3 is ", "Layer 2 is "};

  for (const std::string& target : {fresh, older}) {
    for (std::size_t cancelAt = 0; cancelAt < warnings.size(); ++cancelAt) {
      SCOPED_TRACE(target + ", Cancel at warning " + std::to_string(cancelAt + 1));
      boxes.Clear();
      for (std::size_t k = 0; k < cancelAt; ++k) boxes.AnswerNext(MessageAnswer::Ok);
      boxes.AnswerNext(MessageAnswer::Cancel);
      const std::string told = SaveAsAndTell(target);
      ASSERT_EQ(boxes.shown.size(), cancelAt + 1) << told;
      for (std::size_t k = 0; k <= cancelAt; ++k)
        EXPECT_EQ(boxes.shown[k].prompt.rfind(warnings[k], 0), 0u) << told;
      EXPECT_TRUE(told.ends_with("\nthe image stays open")) << told;
      EXPECT_EQ(state().SaveStatus, 2);
      EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"old.smc"});
      EXPECT_EQ(ReadWholeFile(older), olderBytes);
      EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});
      EXPECT_FALSE(fs::exists(JournalPathOf(image.path())));
    }
  }

  boxes.Clear();
  dialogs.ChooseNext(fresh);
  form->SaveAs->trigger();
  ASSERT_EQ(boxes.shown.size(), warnings.size());
  EXPECT_TRUE(state().Saved);
  EXPECT_EQ(state().Image.Path(), fresh);
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"new.smc", "old.smc"}));
  EXPECT_EQ(ReadWholeFile(older), olderBytes);
  EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});
}

// Another copy of the editor has the chosen file open: Save As refuses it
// with Open's message, asks nothing, makes nothing, and that editor keeps the
// file and its saves. Once it has closed the file, Save As replaces it.
TEST_F(Form1SaveAsRefusal, AFileAnotherEditorHasOpenIsRefusedAsOpenRefusesIt) {
  const std::string target = (dir / "theirs.smc").string();
  WriteWholeFile(target, image.bytes());
  RecordingMessageBoxes theirBoxes;
  ScriptedFileDialogs theirDialogs;
  auto theirs = std::make_unique<Form1>(theirBoxes, theirDialogs);
  theirDialogs.ChooseNext(target);
  theirs->Open->trigger();
  ASSERT_EQ(theirs->State().Image.Path(), target);

  // What Open says of that file, in a third window with nothing open.
  RecordingMessageBoxes openBoxes;
  ScriptedFileDialogs openDialogs;
  Form1 opening(openBoxes, openDialogs);
  openDialogs.ChooseNext(target);
  opening.Open->trigger();
  ASSERT_EQ(openBoxes.shown.size(), 1u);
  const std::string openSays = openBoxes.shown[0].prompt;
  EXPECT_EQ(openSays, LockedByAnotherEditorMessage(target));

  const std::vector<std::uint8_t> before = ReadWholeFile(target);
  EXPECT_EQ(SaveAsAndTell(target),
            openSays + " " + image.path() + " is still the open image; nothing was saved.\nthe image stays open");
  EXPECT_EQ(ReadWholeFile(target), before);
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"theirs.smc"});
  EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});

  // Their save still reaches the file under its name.
  theirs->Combo1->setCurrentIndex(BuildableMap::kMap);
  theirs->Text44->setText("42");  // the song, record byte 0x1C
  theirs->Save->trigger();
  ASSERT_TRUE(theirs->State().Saved);
  std::vector<std::uint8_t> saved = before;
  saved[static_cast<std::size_t>(MapPropertiesPosition(BuildableMap::kMap)) + 0x1C] = 42;
  EXPECT_EQ(DifferingPositions(ReadWholeFile(target), saved), std::vector<std::size_t>{});

  theirs.reset();
  boxes.Clear();
  EXPECT_EQ(SaveAsAndTell(target), kLayer2Warning + "\nthe image changed: " + target);
  EXPECT_TRUE(state().Saved);
}

// The name of a journal, beside the open image or beside another image: a
// copy there would be taken for a save of that image that did not finish.
// Nothing is made, and each image still opens without a question.
TEST_F(Form1SaveAsRefusal, AJournalsNameIsRefusedAndTheImageBesideItStillOpens) {
  const std::string other = (dir / "y.smc").string();
  WriteWholeFile(other, image.bytes());
  for (const std::string& beside : {image.path(), other}) {
    SCOPED_TRACE(beside);
    const std::string target = JournalPathOf(beside);
    boxes.Clear();
    const std::string told = SaveAsAndTell(target);
    EXPECT_EQ(told.rfind("Save As cannot save to " + target +
                             ": that is the name of the journal that the editor keeps beside " + beside,
                         0),
              0u)
        << told;
    EXPECT_TRUE(told.ends_with(image.path() + " is still the open image; nothing was saved.\nthe image stays open"))
        << told;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"y.smc"});
  }
  EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});

  for (const std::string& path : {image.path(), other}) {
    SCOPED_TRACE(path);
    form = std::make_unique<Form1>(boxes, dialogs);
    boxes.Clear();
    dialogs.ChooseNext(path);
    form->Open->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
    EXPECT_EQ(state().Image.Path(), path);
    EXPECT_EQ(ReadWholeFile(path), image.bytes());
  }
}

// Save As through the window with the system failing at one call, each call
// it makes in turn.
class Form1SaveAsFailure : public Form1SaveAsRefusal {
 protected:
  ~Form1SaveAsFailure() override { form.reset(); }  // the image goes before the calls it was opened through

  // A fresh window on the image, opened through `ops`, the map edited; the
  // chosen file the older one.
  void Prepare(const std::string& target) {
    form = std::make_unique<Form1>(boxes, dialogs);
    state().Image.UseFileOperations(ops);
    OpenAndEdit();
    for (const std::string& name : NamesIn(dir)) fs::remove(dir / name);
    OlderFile(target, fs::perms(0644));
    ops.ClearLog();
  }
  static int ErrorOf(Call call) {
    switch (call) {
      case Call::Open: return EACCES;
      case Call::PWrite: return ENOSPC;
      case Call::Rename: return EXDEV;
      case Call::Lock: return EAGAIN;
      case Call::FChmod: return EPERM;
      default: return EIO;
    }
  }

  FaultyFileOperations ops;
};

// Whichever call fails: the map stays unsaved, the image that was open stays
// open, a message says why, and the chosen file is as it was with nothing
// left beside it. Only once the copy has taken the name can a failure (at
// reading it back) leave the copy there; that is said as it is.
TEST_F(Form1SaveAsFailure, AFailureAtAnyCallLeavesTheChosenFileAsItWas) {
  const std::string target = (dir / "old.smc").string();
  Prepare(target);
  const std::vector<std::uint8_t> older = ReadWholeFile(target);
  ASSERT_EQ(SaveAsAndTell(target), kLayer2Warning + "\nthe image changed: " + target);
  const std::vector<std::uint8_t> copy = ReadWholeFile(target);
  const std::vector<FaultyFileOperations::Logged> calls = ops.log;
  ASSERT_FALSE(calls.empty());

  std::map<Call, int> seen;
  for (const FaultyFileOperations::Logged& call : calls) {
    const int nth = ++seen[call.call];
    const std::string where = "call " + std::to_string(static_cast<int>(call.call)) + " #" + std::to_string(nth) +
                              " on " + call.path;
    SCOPED_TRACE(where);
    Prepare(target);
    boxes.Clear();
    ops.FailNth(call.call, nth, ErrorOf(call.call));
    const std::string told = SaveAsAndTell(target);
    EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"old.smc"});
    if (state().Saved) {
      // A call whose failure the save goes on past: a look that finds
      // nothing, a close, or the folder's sync (its opening too), which is said.
      EXPECT_EQ(ReadWholeFile(target), copy);
      EXPECT_EQ(state().Image.Path(), target);
      if (call.path == dir.string() && call.call != Call::Close) {
        EXPECT_NE(told.find("its name could not be made durable"), std::string::npos) << told;
      }
      continue;
    }
    EXPECT_TRUE(told.ends_with("\nthe image stays open")) << told;
    EXPECT_NE(told.find(image.path() + " is still the open image"), std::string::npos) << told;
    if (ReadWholeFile(target) != older) {
      EXPECT_EQ(ReadWholeFile(target), copy) << "neither the file it was nor the whole copy";
      EXPECT_NE(told.find("The copy " + target + " was made, with this command's changes, but it is not open"),
                std::string::npos)
          << told;
    }
  }
}

}  // namespace
}  // namespace ombrivale::testing
