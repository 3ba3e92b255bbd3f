#pragma once

#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

namespace ombrivale {

// A window's frame on the screen, in pixels, and its own position as the
// toolkit gives it: the outer top-left corner of its frame, in twips.
// Setting a position moves the window's frame to the nearest whole pixel.
//
// The desktop draws a window's frame only once the window is shown; until
// then (and until the desktop reports it) the window is taken to get the
// frame that the program's windows shown already have, so that a window
// placed before it is shown opens with its frame where it was placed.
QRect WindowFrameGeometry(const QWidget& window);
double WindowLeft(const QWidget& window);
double WindowTop(const QWidget& window);
void SetWindowLeft(QWidget& window, double twips);
void SetWindowTop(QWidget& window, double twips);

// Where a window of the rectangle `wanted` (its frame, in screen pixels)
// stands so that it lies wholly within `area`: where it already does, where
// it is; otherwise moved in by the least distance along each axis. A window
// wider (higher) than the area keeps its left (top) edge on the area's.
QRect MoveIntoArea(const QRect& wanted, const QRect& area);

// The part of the screen that windows may take (the screen less the panels
// and docks of the desktop) around a point: the available area of the
// screen that holds the point, or else of the primary screen. Tests give
// their own screen (an empty function gives the platform's back).
using AvailableAreaSource = std::function<QRect(QPoint)>;
QRect AvailableScreenArea(QPoint near);
void SetAvailableAreaSource(AvailableAreaSource source);

// Moves a window that the program places itself so that its frame's
// top-left corner stands at `wanted` (screen pixels), or, where the frame
// would then lie partly outside the available area, moved in by the least
// distance.
void PlaceWindowOnScreen(QWidget& window, QPoint wanted);

}  // namespace ombrivale
