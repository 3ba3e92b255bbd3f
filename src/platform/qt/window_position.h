#pragma once

class QWidget;

namespace ombrivale {

// A window's own position as the toolkit gives it: the outer top-left corner
// of its frame, in twips. Setting a position moves the window to the nearest
// whole pixel.
double WindowLeft(const QWidget& window);
double WindowTop(const QWidget& window);
void SetWindowLeft(QWidget& window, double twips);
void SetWindowTop(QWidget& window, double twips);

}  // namespace ombrivale
