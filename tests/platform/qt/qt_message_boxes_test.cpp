/*
 * Runs real modal message boxes and answers them from a timer, then compares what the box showed
 * and what the call returned. The timer has to be set before the box opens, because showing it
 * blocks until it is answered.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace ombrivale {
namespace {

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

// Shows a box through the real implementation; once it is up, records what
// it shows and presses `press`.
MessageAnswer ShowAndPress(const std::string& prompt, const std::optional<std::string>& title,
                           MessageButtons buttons, QMessageBox::StandardButton press, SeenBox& seen) {
  QtMessageBoxes boxes;
  std::function<void()> answer;
  // The function refers to itself by reference to try again every 10 ms until a message box is the
  // active modal widget. The locals it captures stay alive, since Show() returns only after the
  // answer.
  answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      QTimer::singleShot(10, answer);
      return;
    }
    // Recorded before the press, because the click closes the box. `press` must be one of the
    // box's buttons, or there is nothing to click.
    seen = {box->windowTitle(), box->text(), box->standardButtons()};
    box->button(press)->click();
  };
  QTimer::singleShot(0, answer);
  return boxes.Show(prompt, title, buttons);
}

TEST(QtMessageBoxes, ShowsPromptTitleAndButtonsAndReturnsTheAnswer) {
  SeenBox seen;
  EXPECT_EQ(ShowAndPress("Sorry, nothing here yet.", std::string("Nothing here"), MessageButtons::Ok,
                         QMessageBox::Ok, seen),
            MessageAnswer::Ok);
  EXPECT_EQ(seen.title, "Nothing here");
  EXPECT_EQ(seen.text, "Sorry, nothing here yet.");
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

  EXPECT_EQ(ShowAndPress("continue?", std::nullopt, MessageButtons::OkCancel, QMessageBox::Cancel, seen),
            MessageAnswer::Cancel);
  EXPECT_EQ(seen.title, kProgramTitle) << "a box without a title of its own carries the program's";
  EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);

  EXPECT_EQ(ShowAndPress("continue?", std::nullopt, MessageButtons::OkCancel, QMessageBox::Ok, seen),
            MessageAnswer::Ok);
}

}  // namespace
}  // namespace ombrivale
