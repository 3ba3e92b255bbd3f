/*
 * Creates menus and items whose design names become Qt object names. The bar owns its menus, but
 * addAction() takes no ownership, so an item lives as long as its owner.
 */
#include "platform/qt/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ombrivale {

QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption) {
  QMenu* menu = bar.addMenu(QString::fromLatin1(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

QAction* AddMenuItem(QMenu& menu, QObject* owner, const char* name, const char* caption) {
  auto* item = new QAction(QString::fromLatin1(caption), owner);
  item->setObjectName(QString::fromLatin1(name));
  menu.addAction(item);
  return item;
}

}  // namespace ombrivale
