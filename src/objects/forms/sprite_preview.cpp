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
  const HexParse sprite = ParseHexCopy(Text7->text().toStdString(), links_.Boxes);
  const HexParse palette = ParseHexCopy(Text2->text().toStdString(), links_.Boxes);
  // A sprite or palette number that could not be read draws nothing; at a
  // handed-over position of 0 there is no sprite. The box keeps what it shows.
  if (sprite.messageShown || palette.messageShown) return;
  if (!DecodeNpcSpriteFrame(links_.Image, DecimalFieldValue(links_.Text35), sprite.value, palette.value, colours,
                            spritePixels_))
    return;
  Picture1->ClearPicture();
  const SpriteFrame frame = SpriteFrameOf(sprite.value);
  Picture1->SetHeightPixels(frame.shownHeight);
  Picture1->Canvas().StretchBitmap(
      std::span<const Pixel>(spritePixels_).first(static_cast<std::size_t>(kSpriteWidth * frame.height)), kSpriteWidth,
      frame.height, 0, 0, frame.shownWidth, frame.shownHeight);
  Picture1->Refresh();
}

}  // namespace ombrivale
