// Save As onto a name that cannot be written: the file of that name is not
// replaced (even though the dialog's replace question was answered yes), the
// open image stays open and unchanged, and a message says why.

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "support/without_root.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Map 5 loaded, a tile painted and a field changed: Save As has something to
// write.
class Form1SaveAsRefusal : public Form1Test {
 protected:
  Form1SaveAsRefusal() : map(image), dir(MakeTempDirectory()) {
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
    state().Layer2Map.at(3, 4) = 0xEE;
    state().Saved = false;
    form->Text8->setText("7");
    original = ReadWholeFile(image.path());
    boxes.Clear();
  }
  ~Form1SaveAsRefusal() override { fs::remove_all(dir); }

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
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"old.smc"}) << "no copy is left beside it";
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
    const std::vector<std::string> filesBefore = FilesIn(folder);

    boxes.Clear();
    const std::string expected = c.why ? Refused(target, c.why) : FolderRefused(target);
    EXPECT_EQ(RunWithoutRoot([&] { return SaveAsAndTell(target); }), expected);

    EXPECT_EQ(FilesIn(folder), filesBefore);
    if (c.fileExists) {
      EXPECT_EQ(ReadWholeFile(target), targetBefore);
      EXPECT_EQ(fs::status(target).permissions(), c.filePerms);
    }
    EXPECT_EQ(DifferingPositions(ReadWholeFile(image.path()), original), std::vector<std::size_t>{});
  }
}

}  // namespace
}  // namespace ombrivale::testing
