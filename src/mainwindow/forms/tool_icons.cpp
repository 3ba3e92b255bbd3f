/*
 * Paints toolbar pictures in code, with no image files to load. Each public function passes a
 * painting callback to one shared helper, which prepares a transparent pixmap, runs the callback
 * on it and wraps the result in an icon. The two zoom pictures share one drawing and differ by a
 * single stroke. QPixmap needs a running QGuiApplication, so call these only once it exists.
 */
#include "mainwindow/forms/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ombrivale {

namespace {
// The coordinates in the callbacks are absolute and reach about 22, so a smaller size would cut
// the pictures off.
constexpr int kIconSize = 24;

QIcon PaintedIcon(const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(kIconSize, kIconSize);
  // A new pixmap's content is uninitialised; without this fill, stray pixels could show around the
  // shapes.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return QIcon(pixmap);
}

void Magnifier(QPainter& painter, bool plus) {
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(3, 3, 13, 13));
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(15, 15), QPointF(21, 21));
  painter.setPen(QPen(Qt::black, 2));
  // The strokes cross at (9.5, 9.5), the lens centre: 3 + 13 / 2.
  painter.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
  if (plus) painter.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}
}  // namespace

QIcon DrawToolIcon() {
  return PaintedIcon([](QPainter& painter) {
    // A pencil lying from the top right to its tip at the bottom left.
    QPainterPath body;
    body.moveTo(17, 3);
    body.lineTo(21, 7);
    body.lineTo(8, 20);
    body.lineTo(4, 16);
    body.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xF0, 0xC0, 0x30));
    painter.drawPath(body);
    QPainterPath tip;
    // The first two points repeat the body's lower-left edge, so tip and body join without a gap.
    tip.moveTo(4, 16);
    tip.lineTo(8, 20);
    tip.lineTo(2, 22);
    tip.closeSubpath();
    painter.setBrush(QColor(0xE8, 0xD0, 0xA8));
    painter.drawPath(tip);
  });
}

QIcon GetTileToolIcon() {
  return PaintedIcon([](QPainter& painter) {
    // A tile of four coloured quarters with a dropper over it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x90, 0x30));
    painter.drawRect(2, 10, 6, 6);
    painter.setBrush(QColor(0x30, 0x60, 0xC0));
    painter.drawRect(8, 10, 6, 6);
    painter.setBrush(QColor(0xC0, 0x90, 0x40));
    painter.drawRect(2, 16, 6, 6);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawRect(8, 16, 6, 6);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 12), QPointF(19, 5));
    // A thicker, short stroke over the upper end makes the dropper's bulb.
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(18.5, 5.5), QPointF(20.5, 3.5));
  });
}

QIcon ObjectsToolIcon() {
  return PaintedIcon([](QPainter& painter) {
    // A small figure standing on a marked cell.
    painter.setPen(QPen(QColor(0xFF, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(3, 3, 18, 18));
    // Dropping the red pen keeps the figure from getting a red outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(9, 5, 6, 6));
    painter.drawRoundedRect(QRectF(8, 11, 8, 8), 2, 2);
  });
}

QIcon ZoomInIcon() {
  return PaintedIcon([](QPainter& painter) { Magnifier(painter, true); });
}

QIcon ZoomOutIcon() {
  return PaintedIcon([](QPainter& painter) { Magnifier(painter, false); });
}

}  // namespace ombrivale
