#include "platform/qt/toolkit_colour.h"

#include <QApplication>
#include <QPalette>

#include "platform/canvas/caption_colours.h"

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

void SetReadableCaption(QWidget* widget) {
  const CaptionColours colours = CaptionColoursOn(BackColour(widget).rgb() & 0x00FFFFFFu);
  QPalette palette = widget->palette();
  // A check box or option button draws its caption in its foreground role,
  // the window text colour. Its tick is drawn in the text colour on the
  // base colour, which stay as they are, or a white caption would bring a
  // white tick on a white square.
  const QPalette::ColorRole caption = widget->foregroundRole();
  palette.setColor(QPalette::Active, caption, QColor::fromRgb(colours.enabled));
  palette.setColor(QPalette::Inactive, caption, QColor::fromRgb(colours.enabled));
  palette.setColor(QPalette::Disabled, caption, QColor::fromRgb(colours.disabled));
  widget->setPalette(palette);
}

}  // namespace ombrivale
