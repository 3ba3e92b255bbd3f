/*
 * Asks through Qt's static dialogs, which return only once the user has finished.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>

namespace ombrivale {

std::optional<std::string> QtFileDialogs::Ask(FileDialogKind kind, const std::string& filter,
                                              const std::string& fileName) {
  const QString qtFilter = QString::fromStdString(ToolkitFilterToQt(filter));
  // Qt takes this argument as the starting directory and preselects a file named in it.
  const QString start = QString::fromStdString(fileName);
  const QString chosen = kind == FileDialogKind::Open
                             ? QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), start, qtFilter)
                             : QFileDialog::getSaveFileName(parent_, QStringLiteral("Save As"), start, qtFilter);
  // Qt returns a null string on Cancel; nullopt makes the base class keep its file name.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace ombrivale
