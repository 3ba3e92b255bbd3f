#pragma once

#include <QIcon>

namespace ombrivale {

// The pictures of the main window's picture-style buttons: the three mouse
// tools and the two zoom buttons.
QIcon DrawToolIcon();
QIcon GetTileToolIcon();
QIcon ObjectsToolIcon();
QIcon ZoomInIcon();
QIcon ZoomOutIcon();

}  // namespace ombrivale
