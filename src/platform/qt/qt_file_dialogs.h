#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/qt/file_dialogs.h"

namespace ombrivale {

// The file dialog on Qt's standard open and save dialogs.
class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParentWidget(QWidget* parent) { parent_ = parent; }

 protected:
  std::optional<std::string> Ask(FileDialogKind kind, const std::string& filter, const std::string& fileName) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ombrivale
