/*
 * Checks the caption and cut-off reports on small windows built for the purpose. A table pairs a
 * function that puts one situation into a window with the complaint it should bring, and one test
 * runs through the table with a fresh window for each row. Many rows come in pairs that differ
 * only in size or class, so that both the fitting and the failing side of a limit are covered. A
 * second test moves and resizes the same controls between calls to the cut-off report.
 */
#include "platform/qt/control_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/qt/editor_font.h"
#include "platform/qt/tab_strip.h"
#include "platform/qt/wrapping_captions.h"

namespace ombrivale::testing {
namespace {

// Nothing was found for an empty `part`; else one of the complaints found
// contains it.
::testing::AssertionResult Complains(const std::vector<std::string>& found, const std::string& part) {
  // All complaints are gathered even after a match, so that a failure message can list everything
  // that was found.
  bool seen = false;
  std::string all;
  for (const std::string& f : found) {
    all += "\n  " + f;
    seen = seen || f.find(part) != std::string::npos;
  }
  // The two cases are not symmetrical: an empty `part` demands an empty list, while any other
  // needs just one match and tolerates further complaints.
  if (part.empty() ? found.empty() : seen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << (part.empty() ? "nothing" : "a complaint with \"" + part + "\"")
                                       << ", found:" << (all.empty() ? " nothing" : all);
}

// A window of the editor's font holding what `build` puts into it at fixed
// places, as the editor's windows hold their controls.
struct FitCase {
  const char* what;
  // Controls are created as children of the window passed in, which deletes them when the row is
  // done.
  std::function<void(QWidget&)> build;
  // Empty: everything fits; else a part of the one complaint expected.
  const char* complaint;
};

// Puts the parent after the other arguments, where Qt's constructors expect it, so a label is made
// as QLabel(text, &window). The fixed object name is what makes the paths in the complaints start
// with "window/control".
template <class Control, class... Args>
Control* At(QWidget& window, int x, int y, int width, int height, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)..., &window);
  control->setObjectName(QStringLiteral("control"));
  control->setGeometry(x, y, width, height);
  return control;
}

// At a width of 48 the caption "Event Pointer" takes two lines, so the height alone decides
// whether it fits: 25 is enough and 12 is not.
QLabel* WrappingLabel(QWidget& window, int width, int height, const char* text) {
  auto* label = At<QLabel>(window, 0, 0, width, height, QString::fromLatin1(text));
  label->setWordWrap(true);
  return label;
}

void FiveTabs(QTabBar* bar) {
  for (const char* tab : {"NPC's", "Chests", "Events", "Entrances", "Long Entrances"})
    bar->addTab(QString::fromLatin1(tab));
}

// The first item added to an empty combo box becomes the current one, so the entry is shown
// without being selected explicitly.
QComboBox* DropDownList(QWidget& window, const char* entry) {
  auto* list = At<QComboBox>(window, 0, 0, 73, 21);
  list->addItem(QString::fromLatin1(entry));
  return list;
}

// Complaints for text that lacks room include the caption in its quotes, which ties the match to
// the right text and not just to the right kind of complaint.
const FitCase kCaptionCases[] = {
    {"a label as wide as its caption", [](QWidget& w) { At<QLabel>(w, 0, 0, 80, 25, QStringLiteral("Movement")); },
     ""},
    {"a label narrower than its caption",
     [](QWidget& w) { At<QLabel>(w, 0, 0, 30, 25, QStringLiteral("Movement")); }, "\"Movement\" needs"},
    {"a wrapping label with room for two lines", [](QWidget& w) { WrappingLabel(w, 48, 25, "Event Pointer"); }, ""},
    {"a wrapping label one line high", [](QWidget& w) { WrappingLabel(w, 48, 12, "Event Pointer"); },
     "\"Event Pointer\" needs"},
    {"a label under a field placed over its right part",
     [](QWidget& w) {
       // The label is wide enough for its text, so the complaint can only come from the field that
       // starts at x 45.
       At<QLabel>(w, 0, 0, 73, 25, QStringLiteral("Map Index"));
       At<QLineEdit>(w, 45, 0, 57, 25);
     },
     "runs into"},
    {"a label clear of the field beside it",
     [](QWidget& w) {
       // The label's box, 73 wide, still overlaps the field at x 48, but its shorter text ends
       // before it. This shows that the text counts and not the label's box.
       At<QLabel>(w, 0, 0, 73, 25, QStringLiteral("Map X"));
       At<QLineEdit>(w, 48, 0, 57, 25);
     },
     ""},
    {"a check box whose caption is wider than the room beside its box",
     [](QWidget& w) { At<QCheckBox>(w, 0, 0, 57, 25, QStringLiteral("Turn to Talk")); }, "\"Turn to Talk\" needs"},
    {"a check box whose caption runs on over a second line",
     [](QWidget& w) { At<WrappingCheckBox>(w, 0, 0, 57, 25, QStringLiteral("Turn to Talk")); }, ""},
    {"a check box with no room for the second line",
     [](QWidget& w) { At<WrappingCheckBox>(w, 0, 0, 57, 14, QStringLiteral("Turn to Talk")); },
     "\"Turn to Talk\" needs"},
    {"an option button whose caption fits", [](QWidget& w) { At<QRadioButton>(w, 0, 0, 57, 17, QStringLiteral("Layer 1")); },
     ""},
    {"a button with room for its caption",
     [](QWidget& w) { At<QPushButton>(w, 0, 0, 81, 25, QStringLiteral("Remove Item")); }, ""},
    {"a button too narrow for its caption",
     [](QWidget& w) { At<QPushButton>(w, 0, 0, 40, 25, QStringLiteral("Remove Item")); }, "\"Remove Item\" needs"},
    {"a tab strip whose tabs are higher than the strip", [](QWidget& w) { FiveTabs(At<QTabBar>(w, 0, 0, 377, 18)); },
     "is cut off"},
    {"a tab strip whose tabs take its height", [](QWidget& w) { FiveTabs(At<TabStrip>(w, 0, 0, 377, 18)); }, ""},
    {"a tab strip too narrow for its tabs", [](QWidget& w) { FiveTabs(At<TabStrip>(w, 0, 0, 200, 18)); },
     "needs scroll arrows"},
    {"a text field holding seven digits",
     [](QWidget& w) { At<QLineEdit>(w, 0, 0, 56, 25, QStringLiteral("118B544")); }, ""},
    {"a text field too narrow for seven digits",
     [](QWidget& w) { At<QLineEdit>(w, 0, 0, 36, 25, QStringLiteral("118B544")); }, "\"118B544\" needs"},
    {"a drop-down list showing a short entry", [](QWidget& w) { DropDownList(w, "Slowest"); }, ""},
    {"a drop-down list showing an entry wider than its field", [](QWidget& w) { DropDownList(w, "Arcanix Armor"); },
     "\"Arcanix Armor\" needs"},
    {"a hidden control, which nobody sees",
     [](QWidget& w) { At<QLabel>(w, 0, 0, 30, 25, QStringLiteral("Movement"))->hide(); }, ""},
};

TEST(CaptionMisfits, FindsEveryKindOfControlWhoseTextDoesNotFit) {
  for (const FitCase& c : kCaptionCases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    // The sizes in the table hold for this font, so it is set before the controls are built.
    UseEditorFont(window);
    window.setObjectName(QStringLiteral("window"));
    // Larger than the controls of any row, the widest being 377, so that the window's edge never
    // reduces their room.
    window.resize(400, 100);
    c.build(window);
    // Showing the window lets Qt settle styles and fonts and lay out the tab strips before
    // anything is measured.
    window.show();
    const std::vector<std::string> misfits = CaptionMisfits(window);
    EXPECT_TRUE(Complains(misfits, c.complaint));
    // Each complaint names the control by its place in the window.
    for (const std::string& misfit : misfits) EXPECT_EQ(misfit.rfind("window/control ", 0), 0u) << misfit;
  }
}

TEST(ControlsCutOff, FindsControlsReachingPastTheirHolderOrTheWindow) {
  QWidget window;
  window.setObjectName(QStringLiteral("window"));
  window.resize(120, 100);
  // Lies well inside the window and should not be reported in any of the three steps.
  At<QLabel>(window, 10, 10, 50, 20, QStringLiteral("in"));
  auto* holder = At<QWidget>(window, 0, 40, 120, 60);
  holder->setObjectName(QStringLiteral("holder"));
  auto* strip = At<QLabel>(*holder, 0, 50, 60, 20, QStringLiteral("strip"));
  strip->setObjectName(QStringLiteral("strip"));
  window.show();

  // The strip covers y 50 to 70 in a holder only 60 high.
  EXPECT_TRUE(Complains(ControlsCutOff(window), "window/holder/strip"));
  // Now it ends at 60 in the holder and at 100 in the window, exactly on both edges, which still
  // counts as inside.
  strip->move(0, 40);
  EXPECT_TRUE(Complains(ControlsCutOff(window), ""));
  // A holder reaching past the window's edge; what it holds lies within.
  holder->resize(120, 80);
  // The holder starts at y 40 and is now 80 high, so it ends at 120 in a window of 100.
  EXPECT_TRUE(Complains(ControlsCutOff(window), "window/holder "));
}

}  // namespace
}  // namespace ombrivale::testing
