/*
 * Drives the main window's Open action: an answer is queued in the dialog double, the action is
 * triggered, and the editor state, the widgets and the recorded message boxes are read back. The
 * answer has to be queued before the trigger, because the dialog is asked while the action runs.
 * The cases go from a cancelled dialog through a good image and unopenable paths to a second
 * opening over an image already open, where patch flags and the dialog's name carry over.
 */
#include <QComboBox>
#include <QLabel>
#include <filesystem>

#include "core/patch_flags.h"
#include "mainwindow/forms/form1_fixture.h"

namespace ombrivale::testing {
namespace {

using Form1Open = Form1Test;

TEST_F(Form1Open, CancelInTheDialogChangesNothing) {
  dialogs.CancelNext();
  form->Open->trigger();
  // ASSERT rather than EXPECT, because the next lines index asked[0], which does not exist in an
  // empty list.
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, FileDialogKind::Open);
  EXPECT_EQ(dialogs.asked[0].filter, "Super Nintendo Roms(*.smc)|*.smc|All Files(*.*)|*.*");
  EXPECT_FALSE(state().FileOpen);
  EXPECT_FALSE(state().Image.IsOpen());
  EXPECT_FALSE(form->Combo1->isEnabled());
  EXPECT_TRUE(form->Label20->text().isEmpty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form1Open, OpensTheImageEnablesTheListAndReadsThePatchFlags) {
  SyntheticImage image;
  image.Put(kPatchFlagByteA, {0xFE});  // bit 0 clear: first flag
  image.Put(kPatchFlagByteB, {0xFD});  // bit 1 clear: dialogue patch applied
  OpenThroughMenu(image);

  EXPECT_TRUE(state().FileOpen);
  EXPECT_TRUE(state().Image.IsOpen());
  EXPECT_EQ(state().FilePath, image.path());
  EXPECT_EQ(form->Label20->text().toStdString(), image.path());
  EXPECT_TRUE(form->Combo1->isEnabled());
  EXPECT_TRUE(state().PatchFlags.a[0]);
  // A clear bit means the flag is on: 0xFE has only bit 0 clear, so a[0] is true and a[1] to a[7]
  // stay false.
  for (int k = 1; k < 8; ++k) EXPECT_FALSE(state().PatchFlags.a[k]) << k;
  EXPECT_TRUE(state().PatchFlags.dialoguePatched);
  EXPECT_FALSE(state().PatchFlags.b0 || state().PatchFlags.b2 || state().PatchFlags.b3 || state().PatchFlags.b4);
  EXPECT_TRUE(boxes.shown.empty());
  // Open loads no map and selects nothing.
  EXPECT_EQ(form->Combo1->currentIndex(), -1);
  EXPECT_FALSE(state().MapLoaded);
  // The dialog keeps the name for the next time it is shown.
  EXPECT_EQ(dialogs.FileName(), image.path());
}

TEST_F(Form1Open, AFileThatCannotBeOpenedIsReportedAndNothingChanges) {
  const std::filesystem::path dir = MakeTempDirectory();
  const std::string missing = (dir / "missing.smc").string();
  // The directory exists but is no file to write to, so it fails in another way than the missing
  // name. The boxes are cleared per turn so that the size check counts this turn's message alone.
  for (const std::string& path : {missing, dir.string()}) {
    boxes.Clear();
    dialogs.ChooseNext(path);
    form->Open->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u) << path;
    EXPECT_NE(boxes.shown[0].prompt.find(path), std::string::npos) << boxes.shown[0].prompt;
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(state().FileOpen);
    EXPECT_FALSE(state().Image.IsOpen());
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_TRUE(form->Label20->text().isEmpty());
  }
  std::filesystem::remove_all(dir);
}

TEST_F(Form1Open, AFailedOpenKeepsTheImageThatWasOpen) {
  SyntheticImage first;
  first.Put(kPatchFlagByteA, {0xFF}).Put(kPatchFlagByteB, {0xFF});
  // A marker byte: reading 0x5A back after the failed Open shows that the first image can still be
  // read, not just that its name is kept.
  first.Put(0x1234, {0x5A});
  OpenThroughMenu(first);
  ASSERT_TRUE(state().FileOpen);

  dialogs.ChooseNext("/nonexistent-folder/second.smc");
  form->Open->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(first.path()), std::string::npos)
      << "the message says which image is still open: " << boxes.shown[0].prompt;
  EXPECT_TRUE(state().FileOpen);
  EXPECT_TRUE(state().Image.IsOpen());
  EXPECT_EQ(state().Image.Path(), first.path());
  EXPECT_EQ(state().Image.ReadByte(0x1234), 0x5A);
  EXPECT_EQ(state().FilePath, first.path());
  EXPECT_EQ(form->Label20->text().toStdString(), first.path());
}

TEST_F(Form1Open, ASecondImageReplacesTheFirstAndKeepsFlagsAlreadySet) {
  SyntheticImage first, second;
  first.Put(kPatchFlagByteA, {0xFF}).Put(kPatchFlagByteB, {0xFD});
  // 0x7F has bit 7 clear, so this image turns a[7] on. Its 0xFF leaves bit 1 set, yet
  // dialoguePatched stays true from the first image's 0xFD.
  second.Put(kPatchFlagByteA, {0x7F}).Put(kPatchFlagByteB, {0xFF});
  second.Put(0x10, {0x42});
  OpenThroughMenu(first);
  OpenThroughMenu(second);
  EXPECT_EQ(state().Image.Path(), second.path());
  EXPECT_EQ(state().Image.ReadByte(0x10), 0x42);
  EXPECT_EQ(form->Label20->text().toStdString(), second.path());
  // A reading only ever sets flags.
  EXPECT_TRUE(state().PatchFlags.dialoguePatched);
  EXPECT_TRUE(state().PatchFlags.a[7]);
  EXPECT_EQ(dialogs.asked[1].fileName, first.path());
}

}  // namespace
}  // namespace ombrivale::testing
