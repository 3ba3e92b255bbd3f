// The overlay boxes as the window draws them: the letters of each caption
// measured against the box's own colour, clear and ticked, enabled and
// disabled (dimmer then), in the active window and behind another one.
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <iomanip>
#include <sstream>
#include <string>

#include "mainwindow/forms/built_map_fixture.h"
#include "mainwindow/forms/world_map_image.h"
#include "objects/data/object_markers.h"
#include "platform/canvas/caption_colours.h"
#include "platform/qt/toolkit_colour.h"

namespace ombrivale::testing {
namespace {

// So many of a caption's pixels at least must reach the ratio: the cores of
// its letters' strokes, not one stray pixel. The letters are smoothed at
// their edges, so at 10 pixels only a few of a dimmed caption's pixels
// take its full colour.
constexpr int kStrokePixels = 5;

QRect CheckBoxPart(const QCheckBox& box, QStyle::SubElement part) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  return box.style()->subElementRect(part, &option, &box);
}

// What a caption looks like as drawn: the colour most of its area has (the
// box's background), the one of its pixels that stands out most from it,
// by how much, and how many pixels stand out at least `needed`.
struct CaptionAsDrawn {
  Pixel background = 0;
  Pixel letters = 0;
  double contrast = 1.0;
  int strokePixels = 0;
};

CaptionAsDrawn ReadCaption(QCheckBox& box, double needed) {
  const QImage drawn = box.grab().toImage();
  const QRect caption = CheckBoxPart(box, QStyle::SE_CheckBoxContents) & drawn.rect();
  QHash<Pixel, int> counts;
  for (int y = caption.top(); y <= caption.bottom(); ++y)
    for (int x = caption.left(); x <= caption.right(); ++x) ++counts[drawn.pixel(x, y) & 0x00FFFFFFu];
  CaptionAsDrawn read;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      read.background = it.key();
    }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double contrast = ContrastRatio(it.key(), read.background);
    if (contrast > read.contrast) {
      read.contrast = contrast;
      read.letters = it.key();
    }
    if (contrast >= needed) read.strokePixels += it.value();
  }
  return read;
}

// The check mark's square as drawn.
QImage IndicatorAsDrawn(QCheckBox& box) {
  return box.grab().toImage().copy(CheckBoxPart(box, QStyle::SE_CheckBoxIndicator));
}

// The same square drawn with the program's own colours but for the box's
// background.
QImage IndicatorWithoutCaptionColours(QCheckBox& box) {
  const QPalette own = box.palette();
  QPalette plain = QApplication::palette(&box);
  plain.setColor(box.backgroundRole(), BackColour(&box));
  box.setPalette(plain);
  QImage drawn = IndicatorAsDrawn(box);
  box.setPalette(own);
  return drawn;
}

std::string Hex(Pixel colour) {
  std::ostringstream text;
  text << "0x" << std::hex << std::setw(6) << std::setfill('0') << colour;
  return text.str();
}

// A main window shown on the screen, with the buildable map and both world
// maps in its image.
class OverlayBoxCaptions : public BuiltMapTest {
 protected:
  OverlayBoxCaptions() : worlds(image) {}

  void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TwoWorldMaps worlds;
  QWidget otherWindow;
};

TEST_F(OverlayBoxCaptions, EachCaptionReadsOnEveryColourItsBoxTakes) {
  struct Box {
    QCheckBox* Form1::*box;
    ToolkitColour marker;
    bool disabledOverAWorld;
  };
  const Box boxes[] = {
      {&Form1::Check1, kNpcMarkerColour, true},
      {&Form1::Check2, kChestMarkerColour, true},
      {&Form1::Check3, kEventTriggerMarkerColour, false},
      {&Form1::Check4, kEntranceMarkerColour, false},
  };
  const Pixel face = ToolkitColourToQColor(kButtonFaceColour).rgb() & 0x00FFFFFFu;
  ShowActive(*form);
  OpenAndSelect();

  // Each box measured as it stands, with the window active and with
  // another window in front.
  auto measure = [&](const Box& b, bool ticked, const std::string& how) {
    QCheckBox& box = *(form.get()->*b.box);
    const bool enabled = box.isEnabled();
    const double needed = enabled ? kEnabledCaptionContrast : kDisabledCaptionContrast;
    const Pixel background = ticked ? SwapRedBlue(b.marker) : face;
    for (bool active : {true, false}) {
      ShowActive(active ? static_cast<QWidget&>(*form) : otherWindow);
      const std::string state = box.text().toStdString() + (ticked ? ", ticked, " : ", clear, ") +
                                (enabled ? "enabled, " : "disabled, ") + how +
                                (active ? ", window active" : ", window behind another");
      SCOPED_TRACE(state);
      ASSERT_EQ(box.isChecked(), ticked);
      const CaptionAsDrawn read = ReadCaption(box, needed);
      EXPECT_EQ(Hex(read.background), Hex(background)) << "the box's colour";
      EXPECT_GE(read.contrast, needed) << "letters " << Hex(read.letters);
      EXPECT_GE(read.strokePixels, kStrokePixels) << "letters " << Hex(read.letters);
      // The letters stand out as the caption colour of the box's state does,
      // not as the other state's: a disabled caption is dimmer. Smoothed
      // letters never quite reach their colour, so the measure is the
      // contrast halfway between the two colours'.
      const CaptionColours colours = CaptionColoursOn(background);
      const double halfway =
          (ContrastRatio(colours.enabled, background) + ContrastRatio(colours.disabled, background)) / 2;
      if (enabled)
        EXPECT_GT(read.contrast, halfway) << "letters " << Hex(read.letters);
      else
        EXPECT_LT(read.contrast, halfway) << "letters " << Hex(read.letters) << ", drawn as if enabled ("
                                          << Hex(colours.enabled) << ", not " << Hex(colours.disabled) << ")";
      EXPECT_EQ(IndicatorAsDrawn(box), IndicatorWithoutCaptionColours(box)) << "the check mark's square";
      std::ostringstream ratio;
      ratio << std::fixed << std::setprecision(2) << read.contrast << " (" << Hex(read.letters) << " on "
            << Hex(read.background) << ")";
      RecordProperty(state, ratio.str());
    }
  };

  for (bool ticked : {false, true}) {
    // A map built: every box enabled.
    for (const Box& b : boxes) (form.get()->*b.box)->setChecked(ticked);
    for (const Box& b : boxes) {
      ASSERT_TRUE((form.get()->*b.box)->isEnabled());
      measure(b, ticked, "map built");
    }

    // A world map shown: "NPC's" and "Treasure" disabled, "Events" and
    // "Entrance" still usable; disabled too, as no command leaves them,
    // their captions read all the same.
    form->Verdance->trigger();
    ASSERT_TRUE(state().WorldMapMode);
    for (const Box& b : boxes) {
      QCheckBox& box = *(form.get()->*b.box);
      ASSERT_EQ(box.isEnabled(), !b.disabledOverAWorld);
      measure(b, ticked, "world map shown");
      if (b.disabledOverAWorld) continue;
      box.setEnabled(false);
      measure(b, ticked, "world map shown");
      box.setEnabled(true);
    }

    // Back to the map, built again.
    SelectMap(BuildableMap::kMap);
    form->Command3->click();
    ASSERT_FALSE(state().WorldMapMode);
  }
}

// Clearing a box gives its caption back the colour that reads on the face
// colour, at once, before anything is redrawn.
TEST_F(OverlayBoxCaptions, ClearingABoxTurnsAWhiteCaptionBlackAgain) {
  ShowActive(*form);
  const Pixel face = ToolkitColourToQColor(kButtonFaceColour).rgb() & 0x00FFFFFFu;
  form->Check3->click();
  const CaptionAsDrawn ticked = ReadCaption(*form->Check3, kEnabledCaptionContrast);
  EXPECT_GT(RelativeLuminance(ticked.letters), 0.9) << Hex(ticked.letters);
  form->Check3->click();
  const CaptionAsDrawn cleared = ReadCaption(*form->Check3, kEnabledCaptionContrast);
  EXPECT_EQ(Hex(cleared.background), Hex(face));
  EXPECT_LT(RelativeLuminance(cleared.letters), 0.01) << Hex(cleared.letters);
}

}  // namespace
}  // namespace ombrivale::testing
