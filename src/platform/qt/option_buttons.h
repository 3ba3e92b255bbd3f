#pragma once

#include <QAbstractButton>
#include <QObject>

namespace ombrivale {

// An option button's click handler runs when the button becomes selected, by
// the user or by code; the button being cleared runs nothing.
template <class Window>
void ConnectOptionClick(QAbstractButton* option, Window* window, void (Window::*handler)()) {
  QObject::connect(option, &QAbstractButton::toggled, window, [window, handler](bool on) {
    if (on) (window->*handler)();
  });
}

}  // namespace ombrivale
