#pragma once

#include <QComboBox>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "mainwindow/forms/form1.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"
#include "support/scripted_file_dialogs.h"

namespace ombrivale::testing {

// A main window with scripted message boxes and file dialog.
class Form1Test : public ::testing::Test {
 protected:
  Form1Test() : form(std::make_unique<Form1>(boxes, dialogs)) {}

  // Opens `image` through the File menu.
  void OpenThroughMenu(SyntheticImage& image) {
    dialogs.ChooseNext(image.WriteToTempFile());
    form->Open->trigger();
  }
  // Selects a map in the list as the user does.
  void SelectMap(int map) { form->Combo1->setCurrentIndex(map); }

  EditorState& state() { return form->State(); }

  RecordingMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  std::unique_ptr<Form1> form;
};

}  // namespace ombrivale::testing
