/*
 * Shows a pixel canvas as a widget: callers draw into the canvas and then call Refresh, which
 * schedules the paintEvent that puts it on screen.
 */
#include "objects/forms/sprite_picture_box.h"

#include <QPainter>

#include "platform/qt/pixel_canvas_widget.h"
#include "platform/qt/toolkit_colour.h"

namespace ombrivale {

SpritePictureBox::SpritePictureBox(int width, int height, QWidget* parent)
    : QWidget(parent),
      canvas_(width, height),
      backColour_(ToolkitColourToQColor(kButtonFaceColour).rgb() & 0x00FFFFFFu) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.Fill(backColour_);
}

void SpritePictureBox::ClearPicture() {
  canvas_.Fill(backColour_);
  Refresh();
}

void SpritePictureBox::SetHeightPixels(int height) { setFixedHeight(height); }

void SpritePictureBox::Refresh() { update(); }

void SpritePictureBox::paintEvent(QPaintEvent*) {
  // The canvas is converted only when its revision has moved. The stored revision starts at the
  // largest 64-bit value, so the first paint converts.
  if (imageRevision_ != canvas_.Revision()) {
    image_ = CanvasToImage(canvas_);
    imageRevision_ = canvas_.Revision();
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPoint(0, 0), image_);
}

}  // namespace ombrivale
