#include "platform/qt/wrapping_captions.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ombrivale {

namespace {

constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

// Draws the button as the style does, except that a caption wider than its
// room is broken over lines: the style draws the box alone, and the caption
// follows in the room the style gives it.
void PaintWithWrappedCaption(QAbstractButton& button, QStyleOptionButton& option, QStyle::ControlElement control,
                             QStyle::SubElement contents) {
  QStylePainter painter(&button);
  const QRect room = button.style()->subElementRect(contents, &option, &button);
  const QFontMetrics metrics = button.fontMetrics();
  if (metrics.horizontalAdvance(option.text) <= room.width()) {
    painter.drawControl(control, option);
    return;
  }
  const QString caption = option.text;
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  option.text.clear();
  option.state &= ~QStyle::State_HasFocus;
  painter.drawControl(control, option);

  const int flags = kCaptionFlags | Qt::TextWordWrap;
  painter.drawItemText(room, flags, option.palette, button.isEnabled(), caption, QPalette::WindowText);
  if (focused) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = metrics.boundingRect(room, flags, caption).adjusted(-1, 0, 1, 0).intersected(button.rect());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintWithWrappedCaption(*this, option, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents);
}

void WrappingOptionButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintWithWrappedCaption(*this, option, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
}

}  // namespace ombrivale
