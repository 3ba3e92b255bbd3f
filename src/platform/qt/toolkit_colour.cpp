/*
 * Converts toolkit colours to QColor and keeps a control's background in its palette, under the
 * widget's own background role.
 */
#include "platform/qt/toolkit_colour.h"

#include <QApplication>
#include <QPalette>

namespace ombrivale {

QColor ToolkitColourToQColor(std::uint32_t colour) {
  if ((colour & kSystemColourFlag) != 0) {
    const QPalette palette = QApplication::palette();
    return colour == kButtonFaceColour ? palette.color(QPalette::Button) : palette.color(QPalette::Window);
  }
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

void SetBackColour(QWidget* widget, std::uint32_t colour) {
  const QColor qt = ToolkitColourToQColor(colour);
  QPalette palette = widget->palette();
  palette.setColor(widget->backgroundRole(), qt);
  widget->setPalette(palette);
  // Without this, a plain child widget would leave its parent's background showing.
  widget->setAutoFillBackground(true);
}

QColor BackColour(const QWidget* widget) { return widget->palette().color(widget->backgroundRole()); }

}  // namespace ombrivale
