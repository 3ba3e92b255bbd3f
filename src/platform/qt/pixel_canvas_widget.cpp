#include "platform/qt/pixel_canvas_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace ombrivale {

QImage CanvasToImage(const PixelCanvas& canvas) {
  QImage image(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
  const std::vector<Pixel>& pixels = canvas.Pixels();
  for (int y = 0; y < canvas.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const Pixel* source = pixels.data() + static_cast<std::size_t>(y) * canvas.Width();
    for (int x = 0; x < canvas.Width(); ++x) line[x] = 0xFF000000u | source[x];
  }
  return image;
}

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      return 0;
  }
}

int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= kLeftButton;
  if (buttons & Qt::RightButton) mask |= kRightButton;
  if (buttons & Qt::MiddleButton) mask |= kMiddleButton;
  return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= kShiftKey;
  if (modifiers & Qt::ControlModifier) mask |= kControlKey;
  if (modifiers & Qt::AltModifier) mask |= kAltKey;
  return mask;
}

PixelCanvasWidget::PixelCanvasWidget(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height) {
  setFixedSize(sizeHint());
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PixelCanvasWidget::sizeHint() const {
  return QSize(canvas_.Width() + 2 * kBorder, canvas_.Height() + 2 * kBorder);
}

void PixelCanvasWidget::Clear() {
  canvas_.Fill(0);
  Refresh();
}

void PixelCanvasWidget::Refresh() { update(); }

const QImage& PixelCanvasWidget::Image() {
  if (imageRevision_ != canvas_.Revision()) {
    image_ = CanvasToImage(canvas_);
    imageRevision_ = canvas_.Revision();
  }
  return image_;
}

void PixelCanvasWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = kBorder;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  painter.fillRect(rect(), palette().color(QPalette::Button));
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
  painter.drawImage(QPoint(kBorder, kBorder), Image());
}

QPoint PixelCanvasWidget::CanvasPoint(const QMouseEvent* event) const {
  const QPointF position = event->position();
  return QPoint(static_cast<int>(std::floor(position.x())) - kBorder,
                static_cast<int>(std::floor(position.y())) - kBorder);
}

void PixelCanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  emit mouseDown(ButtonCode(event->button()), ShiftMask(event->modifiers()), p.x(), p.y());
}

void PixelCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  emit mouseMove(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), p.x(), p.y());
}

void PixelCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = CanvasPoint(event);
  const int button = ButtonCode(event->button());
  emit mouseUp(button, ShiftMask(event->modifiers()), p.x(), p.y());
  if ((button == kLeftButton || button == kRightButton) && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace ombrivale
