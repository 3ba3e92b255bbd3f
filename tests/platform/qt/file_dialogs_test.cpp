#include "platform/qt/file_dialogs.h"

#include <gtest/gtest.h>

#include "support/scripted_file_dialogs.h"

namespace ombrivale {
namespace {

TEST(ToolkitFilterToQt, ConvertsDescriptionPatternPairs) {
  struct Case {
    const char* toolkit;
    const char* qt;
  };
  const Case cases[] = {
      // Descriptions that already show their patterns stay as they are.
      {kImageFileFilter, "Super Nintendo Roms(*.smc);;All Files(*.*)"},
      {"Images|*.smc;*.sfc", "Images (*.smc *.sfc)"},
      {"Roms|*.smc|Everything|*", "Roms (*.smc);;Everything (*)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolkitFilterToQt(c.toolkit), c.qt) << c.toolkit;
}

TEST(FileDialogs, OneDialogKeepsItsFilterAndTheLastChosenName) {
  testing::ScriptedFileDialogs dialog;
  dialog.SetFilter(kImageFileFilter);
  dialog.ChooseNext("/images/first.smc");
  ASSERT_TRUE(dialog.ShowOpen());
  EXPECT_EQ(dialog.FileName(), "/images/first.smc");

  // Cancel reports false and leaves the name; the save dialog then starts
  // from the name and filter that the open dialog left.
  dialog.CancelNext();
  EXPECT_FALSE(dialog.ShowOpen());
  EXPECT_EQ(dialog.FileName(), "/images/first.smc");
  dialog.ChooseNext("/images/copy.smc");
  ASSERT_TRUE(dialog.ShowSave());

  ASSERT_EQ(dialog.asked.size(), 3u);
  EXPECT_EQ(dialog.asked[0].kind, FileDialogKind::Open);
  EXPECT_EQ(dialog.asked[0].fileName, "");
  EXPECT_EQ(dialog.asked[2].kind, FileDialogKind::Save);
  EXPECT_EQ(dialog.asked[2].fileName, "/images/first.smc");
  EXPECT_EQ(dialog.asked[2].filter, kImageFileFilter);
  EXPECT_EQ(dialog.FileName(), "/images/copy.smc");
}

}  // namespace
}  // namespace ombrivale
