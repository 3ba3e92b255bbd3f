#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace ombrivale {

// A menu of a window's menu bar, by its design name and caption ("&" marks
// the access key).
QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption);

// An item at the end of `menu`, by its design name and caption; `owner` (the
// window) owns the item.
QAction* AddMenuItem(QMenu& menu, QObject* owner, const char* name, const char* caption);

}  // namespace ombrivale
