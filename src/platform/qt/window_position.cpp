#include "platform/qt/window_position.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/qt/twips.h"

namespace ombrivale {

namespace {

AvailableAreaSource& AreaSource() {
  static AvailableAreaSource source;
  return source;
}

// The frame's width around a window's client area on each side, as far as
// the desktop has drawn it.
QMargins DrawnFrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The window's frame, or, while the desktop has drawn none yet, that of
// another window of the program shown now or before; none while no window
// has been seen with one (or the platform draws no frames).
QMargins FrameOf(const QWidget& window) {
  static QMargins lastSeen;
  const QMargins own = DrawnFrameOf(window);
  if (!own.isNull()) return lastSeen = own;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const QMargins frame = DrawnFrameOf(*other);
    if (!frame.isNull()) return lastSeen = frame;
  }
  return lastSeen;
}

QPoint FramePosition(const QWidget& window) {
  const QMargins frame = FrameOf(window);
  return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// The client area is placed, which every platform takes as asked for, also
// before the window is shown.
void MoveFrameTo(QWidget& window, QPoint framePosition) {
  const QMargins frame = FrameOf(window);
  window.setGeometry(QRect(framePosition + QPoint(frame.left(), frame.top()), window.size()));
}

// One axis of MoveIntoArea: the start of a span of `length` from `wanted`,
// kept within [first, first + room).
int MoveIntoSpan(int wanted, int length, int first, int room) {
  if (length >= room) return first;
  return std::clamp(wanted, first, first + room - length);
}

}  // namespace

QRect WindowFrameGeometry(const QWidget& window) {
  return QRect(FramePosition(window), window.size().grownBy(FrameOf(window)));
}

double WindowLeft(const QWidget& window) { return PixelsToTwips(FramePosition(window).x()); }
double WindowTop(const QWidget& window) { return PixelsToTwips(FramePosition(window).y()); }

void SetWindowLeft(QWidget& window, double twips) {
  MoveFrameTo(window, QPoint(NearestPixel(twips), FramePosition(window).y()));
}
void SetWindowTop(QWidget& window, double twips) {
  MoveFrameTo(window, QPoint(FramePosition(window).x(), NearestPixel(twips)));
}

QRect MoveIntoArea(const QRect& wanted, const QRect& area) {
  const int left = MoveIntoSpan(wanted.left(), wanted.width(), area.left(), area.width());
  const int top = MoveIntoSpan(wanted.top(), wanted.height(), area.top(), area.height());
  return QRect(QPoint(left, top), wanted.size());
}

QRect AvailableScreenArea(QPoint near) {
  if (const AvailableAreaSource& source = AreaSource()) return source(near);
  const QScreen* screen = QGuiApplication::screenAt(near);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void SetAvailableAreaSource(AvailableAreaSource source) { AreaSource() = std::move(source); }

void PlaceWindowOnScreen(QWidget& window, QPoint wanted) {
  // A window not yet shown takes the size that showing it would give it.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  const QSize size = window.size().grownBy(FrameOf(window));
  const QRect area = AvailableScreenArea(wanted);
  const QRect placed = area.isEmpty() ? QRect(wanted, size) : MoveIntoArea(QRect(wanted, size), area);
  MoveFrameTo(window, placed.topLeft());
}

}  // namespace ombrivale
