#include "platform/qt/window_position.h"

#include <QWidget>

#include "platform/qt/twips.h"

namespace ombrivale {

// A window's pos() is the position of its frame.
double WindowLeft(const QWidget& window) { return PixelsToTwips(window.pos().x()); }
double WindowTop(const QWidget& window) { return PixelsToTwips(window.pos().y()); }

void SetWindowLeft(QWidget& window, double twips) { window.move(NearestPixel(twips), window.pos().y()); }
void SetWindowTop(QWidget& window, double twips) { window.move(window.pos().x(), NearestPixel(twips)); }

}  // namespace ombrivale
