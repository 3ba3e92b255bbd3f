/*
 * Builds a box for each call and blocks in exec() until the user answers.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QMessageBox>

namespace ombrivale {

MessageAnswer QtMessageBoxes::Show(const std::string& prompt, const std::optional<std::string>& title,
                                   MessageButtons buttons) {
  QMessageBox box(parent_);
  box.setIcon(QMessageBox::NoIcon);
  // Only a missing title is replaced; one given as an empty string is kept.
  box.setWindowTitle(QString::fromStdString(title ? *title : std::string(kProgramTitle)));
  box.setText(QString::fromStdString(prompt));
  if (buttons == MessageButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // With Ok alone, Qt makes it the escape button too, so closing the box answers Ok.
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace ombrivale
