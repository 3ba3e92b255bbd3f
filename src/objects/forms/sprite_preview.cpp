// The NPC tab's sprite preview.
#include <QLineEdit>

#include "core/hex_text.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"

namespace ombrivale {

void Form10::RedrawSpritePreview() {
  SpriteColours colours{};
  LoadSpritePalettes(links_.Image, colours);
  const auto sprite = static_cast<std::uint8_t>(DecimalFieldValue(links_.Text28) & 0xFF);
  links_.Text35->setText(QString::fromStdString(SpritePositionText(ComputeNpcSpritePos(links_.Image, sprite))));
  DrawNpcSpritePreview(colours);
}

void Form10::DrawNpcSpritePreview(const SpriteColours& colours) {
  const std::int32_t sprite = ParseHexCopy(Text7->text().toStdString(), links_.Boxes).value;
  const std::int32_t palette = ParseHexCopy(Text2->text().toStdString(), links_.Boxes).value;
  // At a handed-over position of 0 there is no sprite: the box keeps what it shows.
  if (!DecodeNpcSpriteFrame(links_.Image, DecimalFieldValue(links_.Text35), sprite, palette, colours, spritePixels_))
    return;
  Picture1->ClearPicture();
  const SpriteFrame frame = SpriteFrameOf(sprite);
  Picture1->SetHeightPixels(frame.shownHeight);
  Picture1->Canvas().StretchBitmap(
      std::span<const Pixel>(spritePixels_).first(static_cast<std::size_t>(kSpriteWidth * frame.height)), kSpriteWidth,
      frame.height, 0, 0, frame.shownWidth, frame.shownHeight);
  Picture1->Refresh();
}

}  // namespace ombrivale
