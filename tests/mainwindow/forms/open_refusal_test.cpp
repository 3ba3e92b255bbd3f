// Open on files that are not what they seem: too short to hold the map
// tables, not openable at all, or long enough but of random bytes. A refused
// file is reported and left as it was, and the image open so far stays
// open with everything the editor shows of it.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/image_file_checks.h"
#include "core/image_lock.h"
#include "core/patch_flags.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"
#include "support/without_root.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;

// What the editor shows and holds of the open image and its loaded map.
struct Shown {
  std::string filePath, imagePath, label20, text14, text2, text8, label27;
  int imageNumber, mapNumber, listIndex;
  bool fileOpen, saved, listEnabled, dialoguePatched;
  std::vector<std::uint8_t> layer1Row3;
  std::uint8_t imageByte;

  // Compares member by member. A member added to Shown must also be filled in Now(), at the same
  // place in the order, since that function returns a plain brace list.
  bool operator==(const Shown&) const = default;
};

// Prints a few members for failure messages; two values that print alike can still differ, for
// instance in layer1Row3 or saved.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{" << s.filePath << ", image " << s.imagePath << ", map " << s.mapNumber << ", Text14 " << s.text14
             << "}";
}

// Gives the tests an open image with a loaded map, so that a refused Open has something it could
// damage. The boxes are cleared at the end of the constructor, so messages from the setup do not
// count in a test.
class Form1OpenRefusal : public Form1Test {
 protected:
  Form1OpenRefusal() : map(first), dir(MakeTempDirectory()) {
    fs::permissions(dir, fs::perms(0755));
    // Has to be in the image before it is opened, since Open is what reads the flags; 0xFD has bit
    // 1 clear.
    first.Put(kPatchFlagByteB, {0xFD});  // the dialogue patch flag is set
    OpenThroughMenu(first);
    SelectMap(BuildableMap::kMap);
    boxes.Clear();
  }
  ~Form1OpenRefusal() override { fs::remove_all(dir); }

  // Takes a snapshot by value, to be compared with a later one. It reads a layer row and an image
  // byte, so an image must be open and a map loaded. Row 3 and the property byte at 0x19 are
  // samples that would change if the layer or the file behind the editor were swapped.
  Shown Now() const {
    const EditorState& s = form->State();
    std::vector<std::uint8_t> row;
    for (int x = 0; x < BuildableMap::kWidth1; ++x) row.push_back(s.Layer1Map.Get(x, 3));
    return {s.FilePath,
            s.Image.Path(),
            form->Label20->text().toStdString(),
            form->Text14->text().toStdString(),
            form->Text2->text().toStdString(),
            form->Text8->text().toStdString(),
            form->Label27->text().toStdString(),
            s.ImageNumber,
            s.MapNumber,
            form->Combo1->currentIndex(),
            s.FileOpen,
            s.Saved,
            form->Combo1->isEnabled(),
            s.PatchFlags.dialoguePatched,
            row,
            s.Image.ReadByte(MapPropertiesPosition(BuildableMap::kMap) + 0x19)};
  }

  std::string MakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that is closed at the end of this statement, so the bytes are on
    // disk before the path is handed to Open.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The ending a refusal message has while another image is open; with no image open the message
  // comes without it.
  std::string StillOpen() const { return "\n\nThe image " + first.path() + " is still the open image."; }

  // Members are constructed in this order, whatever the initializer list says: map is built from
  // first, so first must be declared before it.
  SyntheticImage first;
  BuildableMap map;
  fs::path dir;
};

TEST_F(Form1OpenRefusal, AFileTooShortForTheMapTablesIsRefusedAndTheOpenImageStays) {
  std::vector<std::uint8_t> truncated = first.bytes();
  truncated.resize(0x2D97E0);  // cut off inside the map properties table
  std::vector<std::uint8_t> oneShort = first.bytes();
  // With a length of 0x3000E1 the last position is 0x3000E0, so this is the refused side of the
  // length limit at its closest.
  oneShort.resize(0x3000E1);  // without the second patch-flag byte
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty.smc", {}},
      {"hundred.smc", std::vector<std::uint8_t>(100, 0x5A)},
      {"truncated.smc", truncated},
      {"one-short.smc", oneShort},
  };
  // Taken once, ahead of the loop, so a change made by one refused file also shows in the cases
  // after it.
  const Shown before = Now();
  const std::vector<std::uint8_t> firstOnDisk = ReadWholeFile(first.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeFile(c.name, c.bytes);
    boxes.Clear();
    dialogs.ChooseNext(path);
    form->Open->trigger();

    // Comparing the whole list of prompts also proves that exactly one message was shown, which
    // makes shown[0] below valid.
    ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{ShortImageMessage(path, static_cast<std::int64_t>(
                                                                                    c.bytes.size())) +
                                                        StillOpen()});
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(ReadWholeFile(path), c.bytes);
    EXPECT_EQ(ReadWholeFile(first.path()), firstOnDisk);
  }

  // The image is still open for every command: Save writes the loaded map
  // back into it, unchanged.
  boxes.Clear();
  form->Save->trigger();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_EQ(DifferingPositions(ReadWholeFile(first.path()), firstOnDisk), std::vector<std::size_t>{});
}

TEST_F(Form1OpenRefusal, AShortFileWithNoImageOpenLeavesTheEditorWithoutOne) {
  // Replaces the window in which the constructor opened an image with a fresh one that has none.
  // Now() is not used here, as there is no image or map to read.
  form = std::make_unique<Form1>(boxes, dialogs);
  const std::string path = MakeFile("hundred.smc", std::vector<std::uint8_t>(100, 1));
  dialogs.ChooseNext(path);
  form->Open->trigger();
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{ShortImageMessage(path, 100)});
  EXPECT_FALSE(state().FileOpen);
  EXPECT_FALSE(state().Image.IsOpen());
  EXPECT_FALSE(form->Combo1->isEnabled());
  EXPECT_TRUE(form->Label20->text().isEmpty());
}

TEST_F(Form1OpenRefusal, AFileThatCannotBeOpenedSaysWhy) {
  const std::string missing = (dir / "missing.smc").string();
  const std::string folder = (dir / "folder.smc").string();
  fs::create_directory(folder);
  // The cases hold references to missing and folder, so both strings must outlive the array.
  const struct {
    const std::string& path;
    const char* reason;
  } cases[] = {{missing, "No such file or directory"}, {folder, "Is a directory"}};
  const Shown before = Now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    boxes.Clear();
    dialogs.ChooseNext(c.path);
    form->Open->trigger();
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{"The file " + c.path +
                                                        " could not be opened for reading and writing: " + c.reason +
                                                        "." + StillOpen()});
    EXPECT_EQ(Now(), before);
  }
  // Opening for writing can create a file that is not there; a refused Open must not leave one
  // behind, nor put anything into the folder.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(Form1OpenRefusal, AnImageTheUserMayNotWriteIsRefusedWithThePermissionReason) {
  // Root is not held back by permission bits, so as root the refusal would not happen.
  if (!CanRunWithoutRoot()) GTEST_SKIP() << "no user without root rights to run as";
  // The first image is open already; the user may read the second image but
  // not write it, and Open needs both.
  SyntheticImage theirs;
  theirs.Put(0x1234, {0x77});
  const std::string path = theirs.WriteToTempFile();
  // 0644 lets the owner write and others only read, which makes the write half of the opening fail
  // for the plain user.
  fs::permissions(path, fs::perms(0644));
  const Shown before = Now();
  const std::vector<std::uint8_t> firstOnDisk = ReadWholeFile(first.path());

  // What is seen as the plain user is carried out as one string and compared afterwards: each
  // prompt followed by "|", then "unchanged" or "changed".
  const std::string seen = RunWithoutRoot([&] {
    dialogs.ChooseNext(path);
    form->Open->trigger();
    std::ostringstream out;
    for (const std::string& prompt : boxes.Prompts()) out << prompt << "|";
    out << (Now() == before ? "unchanged" : "changed");
    return out.str();
  });

  EXPECT_EQ(seen, "The file " + path + " could not be opened for reading and writing: Permission denied." +
                      StillOpen() + "|unchanged");
  EXPECT_EQ(ReadWholeFile(path), theirs.bytes());
  EXPECT_EQ(ReadWholeFile(first.path()), firstOnDisk);
}

// Another copy of the editor has the image open (and may be saving it):
// this one opens nothing, and changes neither file.
TEST_F(Form1OpenRefusal, AnImageAnotherCopyOfTheEditorHasOpenIsRefused) {
  SyntheticImage theirs;
  const std::string path = theirs.WriteToTempFile();
  std::string error;
  std::optional<LockedImage> other = OpenLockedImage(SystemFileOperations(), path, -1, &error);
  ASSERT_TRUE(other) << error;
  const Shown before = Now();
  dialogs.ChooseNext(path);
  form->Open->trigger();
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{LockedByAnotherEditorMessage(path) + StillOpen()});
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(ReadWholeFile(path), theirs.bytes());

  other.reset();  // the other copy closed it
  boxes.Clear();
  dialogs.ChooseNext(path);
  form->Open->trigger();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_EQ(state().Image.Path(), path);
}

// The open image opened again, by its name or through a link, is the same
// file: it opens, and the editor goes on holding it under its own path.
TEST_F(Form1OpenRefusal, TheOpenImageOpensAgainByItsNameOrALink) {
  const std::string link = (dir / "link.smc").string();
  fs::create_symlink(first.path(), link);
  for (const std::string& name : {first.path(), link}) {
    SCOPED_TRACE(name);
    boxes.Clear();
    dialogs.ChooseNext(name);
    form->Open->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
    EXPECT_EQ(state().FilePath, name);
    EXPECT_EQ(state().Image.Path(), first.path());
  }
  ImageFile second;
  EXPECT_FALSE(second.Open(first.path()));
}

TEST_F(Form1OpenRefusal, AFileLongEnoughOpensWhateverItsBytesAndIsNotWritten) {
  // A fixed seed gives the same bytes in every run, so a failure can be repeated. The file has
  // exactly the least length, the accepted side of the limit.
  std::mt19937 random(14);
  std::vector<std::uint8_t> noise(static_cast<std::size_t>(kLeastImageLength));
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const std::string path = MakeFile("noise.smc", noise);
  dialogs.ChooseNext(path);
  form->Open->trigger();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].prompt;
  EXPECT_EQ(state().Image.Path(), path);
  EXPECT_EQ(state().FilePath, path);

  // Its maps load from whatever the tables hold; nothing is written.
  for (const int map : {1, 5, 413}) SelectMap(map);
  EXPECT_EQ(state().MapNumber, 413);
  EXPECT_EQ(ReadWholeFile(path), noise);
}

}  // namespace
}  // namespace ombrivale::testing
