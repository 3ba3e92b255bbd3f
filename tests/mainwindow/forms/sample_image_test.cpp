// The sample image that `make sample` writes, as a new user meets it: File >
// Open takes it at once, its map is drawn, its NPC's script is listed and
// both world maps are shown; and writing it never replaces a file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "events/forms/event_script_window.h"
#include "events/forms/form9.h"
#include "mainwindow/forms/form1_fixture.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "support/event_grid_rows.h"
#include "support/image/sample_image.h"

namespace ombrivale::testing {
namespace {

namespace fs = std::filesystem;

constexpr Pixel kBlack = 0x000000;

int PixelsOtherThan(const PixelCanvas& canvas, Pixel colour) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.PixelAt(x, y) != colour ? 1 : 0;
  return count;
}

class SampleImageFile : public Form1Test {
 protected:
  ~SampleImageFile() override {
    if (form) UnloadEventScriptWindow(*form);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The sample written where `make sample` writes it, and opened with File >
  // Open.
  void WriteAndOpen() {
    ASSERT_EQ(WriteSampleImage(path), std::nullopt);
    dialogs.ChooseNext(path);
    form->Open->trigger();
  }

  const PixelCanvas& picture() const { return form->Picture1->Canvas(); }

  fs::path folder = MakeTempDirectory();
  std::string path = (folder / "sample.smc").string();
};

TEST_F(SampleImageFile, OpensAtOnceListsItsMapsAndDrawsOne) {
  WriteAndOpen();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
  ASSERT_TRUE(state().FileOpen);
  EXPECT_EQ(form->Label20->text().toStdString(), path);
  EXPECT_TRUE(form->Combo1->isEnabled());
  EXPECT_EQ(form->Combo1->count(), kMapCount);

  SelectMap(BuildableMap::kMap);
  EXPECT_EQ(form->Text2->text(), QString::number(BuildableMap::kWidth1));
  EXPECT_EQ(form->Text5->text(), QString::number(BuildableMap::kHeight1));
  // One NPC, chest and event trigger; a short and a long entrance.
  EXPECT_EQ(form->Label27->text(), "1");
  EXPECT_EQ(form->Label28->text(), "1");
  EXPECT_EQ(form->Label29->text(), "1");
  EXPECT_EQ(form->Label30->text(), "2");

  // Selecting draws nothing; Build Tileset draws the three layers.
  EXPECT_EQ(PixelsOtherThan(picture(), kBlack), 0);
  form->Command3->click();
  EXPECT_GT(PixelsOtherThan(picture(), kBlack), 512 * 512 / 2);
  EXPECT_EQ(DifferingPixels(picture(), BuildableMap::Picture({})), (std::vector<std::pair<int, int>>{}));
  form->Command2->click();
  EXPECT_EQ(DifferingPixels(picture(), BuildableMap::Picture({})), (std::vector<std::pair<int, int>>{}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
}

// As the README says: the NPC's marker drawn, a click on it with the
// objects tool, then "Event Editor".
TEST_F(SampleImageFile, ItsNpcsScriptIsListed) {
  WriteAndOpen();
  form->Check1->setChecked(true);
  SelectMap(BuildableMap::kMap);
  form->Command3->click();
  form->Option12->setChecked(true);
  const int x = 32 * BuildableMap::kNpcCol + 16, y = 32 * BuildableMap::kNpcRow + 16;
  form->Picture1_MouseDown(kLeftButton, 0, x, y);
  form->Picture1_MouseUp(kLeftButton, 0, x, y);
  form->Picture1_Click();
  Form10* info = form->ObjectInfo().Loaded();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->SelectedTab(), 1) << "the NPC's tab";
  info->SelectTab(1);
  info->Event_Editor->trigger();
  Form9* events = LoadedEventScriptWindow(*form);
  ASSERT_NE(events, nullptr);

  // The commands' opcodes, each at the head of its block: the action
  // queue 05 among them, and the closing Return.
  std::vector<std::string> opcodes;
  for (const Cells& row : AllRows(events->GridModel())) {
    const std::string opcode = QString::fromStdString(row[0]).trimmed().toStdString();
    if (!opcode.empty()) opcodes.push_back(opcode);
  }
  EXPECT_EQ(opcodes, (std::vector<std::string>{"35", "3D", "5", "45", "FE"}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
}

TEST_F(SampleImageFile, ShowsBothWorldMaps) {
  WriteAndOpen();
  struct Case {
    QAction* Form1::*command;
    World world;
    const char* location;
  };
  const Case cases[] = {
      {&Form1::Verdance, World::Verdance, "200200"},
      {&Form1::Cinder, World::Cinder, "230200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    (form.get()->*c.command)->trigger();
    ASSERT_TRUE(state().WorldMapMode);
    EXPECT_EQ(form->Text24->text(), c.location);
    int differing = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        differing += picture().PixelAt(x, y) != TwoWorldMaps::ViewPixel(c.world, 0, 0, x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(PixelsOtherThan(picture(), kBlack), 512 * 512 / 2);
    // The map carrying the world's objects: an event trigger and an
    // entrance.
    EXPECT_EQ(form->Label29->text(), "1");
    EXPECT_EQ(form->Label30->text(), "1");
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
}

// What stands at the path already is never replaced: it may be an image
// with the user's edits.
TEST_F(SampleImageFile, IsWrittenOnlyIntoANewFile) {
  ASSERT_EQ(WriteSampleImage(path), std::nullopt);
  EXPECT_EQ(ReadWholeFile(path), SampleImage().image.bytes());

  const std::vector<std::uint8_t> edited = {1, 2, 3};
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(edited.data()), static_cast<std::streamsize>(edited.size()));
  }
  const std::string link = (folder / "link.smc").string();
  fs::create_symlink(folder / "nowhere.smc", link);
  const std::string unmade = (folder / "no folder" / "sample.smc").string();

  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {path, "The file " + path + " already exists; it was left as it is."},
      {link, "The file " + link + " already exists; it was left as it is."},
      {unmade, "The file " + unmade + " cannot be made: No such file or directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<std::string> failure = WriteSampleImage(c.path);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->substr(0, c.says.size()), c.says);
  }
  EXPECT_EQ(ReadWholeFile(path), edited);
  EXPECT_FALSE(fs::exists(folder / "nowhere.smc"));
  EXPECT_FALSE(fs::exists(unmade));
}

}  // namespace
}  // namespace ombrivale::testing
