#include "mainwindow/forms/form1.h"

// Handlers of the main window's commands that act only on a loaded map or an
// open image and whose work lives in the map-view, world-map, saving and
// object modules. Each is connected to its control; its body is filled in
// with the module it belongs to. Until then it does nothing.

namespace ombrivale {}  // namespace ombrivale
