#include "platform/qt/window_position.h"

#include <QGuiApplication>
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

// The frame's width around the client area on each side.
QMargins FrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// One axis of MoveIntoArea: the start of a span of `length` from `wanted`,
// kept within [first, first + room).
int MoveIntoSpan(int wanted, int length, int first, int room) {
  if (length >= room) return first;
  return std::clamp(wanted, first, first + room - length);
}

}  // namespace

// A window's pos() is the position of its frame.
double WindowLeft(const QWidget& window) { return PixelsToTwips(window.pos().x()); }
double WindowTop(const QWidget& window) { return PixelsToTwips(window.pos().y()); }

void SetWindowLeft(QWidget& window, double twips) { window.move(NearestPixel(twips), window.pos().y()); }
void SetWindowTop(QWidget& window, double twips) { window.move(window.pos().x(), NearestPixel(twips)); }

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

void PlaceWindowOnScreen(QWidget& window, QPoint wanted, const QWidget* frameLike) {
  // A window not yet shown takes the size that showing it would give it.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  QMargins frame = FrameOf(window);
  if (frame.isNull() && frameLike != nullptr) frame = FrameOf(*frameLike);
  const QSize size = window.size().grownBy(frame);
  const QRect area = AvailableScreenArea(wanted);
  const QRect placed = area.isEmpty() ? QRect(wanted, size) : MoveIntoArea(QRect(wanted, size), area);
  window.move(placed.topLeft());
}

}  // namespace ombrivale
