#pragma once

#include <QPointer>
#include <QWidget>

#include "core/message_boxes.h"

namespace ombrivale {

// The program's own title, carried by every message box that has none.
inline constexpr const char* kProgramTitle = "Ombrivale Map Editor";

// Message boxes shown as modal Qt message boxes over the given window.
class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParentWidget(QWidget* parent) { parent_ = parent; }

  MessageAnswer Show(const std::string& prompt, const std::optional<std::string>& title,
                     MessageButtons buttons) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ombrivale
