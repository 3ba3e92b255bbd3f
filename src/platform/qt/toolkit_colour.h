#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

#include "core/tile_formats.h"

namespace ombrivale {

// A toolkit colour value: either 0x00BBGGRR, or, with the top bit set, one of
// the system's colours by number (0x8000000F is colour 15, the face colour of
// buttons).
constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
constexpr std::uint32_t kButtonFaceColour = kSystemColourFlag | 15u;

// The colour that a toolkit colour value stands for; system colours come from
// the application's palette (colour 15 is its button colour, any other
// system colour its window colour).
QColor ToolkitColourToQColor(std::uint32_t colour);

// Sets a control's background colour (its BackColor) from a toolkit colour
// value; the control then fills its background with it.
void SetBackColour(QWidget* widget, std::uint32_t colour);
// The colour a control's background is filled with.
QColor BackColour(const QWidget* widget);

// Gives a control's caption the text colour that reads on its background as
// it stands (CaptionColoursOn): black or white while the control is
// enabled, whether its window is active or not, and a dimmer shade of it
// while disabled. The background and everything else the control draws keep
// their colours. Called again after each change of the background.
void SetReadableCaption(QWidget* widget);

}  // namespace ombrivale
