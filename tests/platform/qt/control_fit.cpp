/*
 * Walks the controls shown in a window and reports, as lines of text, captions that need more room
 * than they have and controls that are cut off. CaptionMisfits sends a control to the check for
 * its kind, which asks the style for the text's room, cuts that down to the visible part, measures
 * the text with the control's font metrics and leaves the comparison to CheckRoom. The checks
 * share no state but the list of misfits they append to, and they only read the widgets. An empty
 * list means that nothing was found.
 */
#include "platform/qt/control_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <sstream>

namespace ombrivale::testing {

namespace {

// A label's text and the controls beside it have at least a pixel of
// background between them.
constexpr int kClearance = 1;
// The text margin that a text field keeps inside its frame on either side.
constexpr int kLineEditMargin = 2;
// The one pixel that a drop-down list's shown entry keeps from its edges.
constexpr int kComboTextMargin = 1;

// Builds the path from the control upwards, putting each holder's name in front, as in
// "window/holder/strip". A widget without an object name appears under its class name.
std::string PathOf(const QWidget* control, const QWidget& window) {
  std::string path;
  for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    path = name.toStdString() + (path.empty() ? "" : "/" + path);
    if (w == &window) break;
  }
  return path;
}

std::string Describe(const QRect& r) {
  std::ostringstream out;
  out << r.width() << "x" << r.height() << " at (" << r.x() << "," << r.y() << ")";
  return out.str();
}

// The text needs `needed` within `room`: an entry when it does not fit.
void CheckRoom(std::vector<std::string>& misfits, const std::string& where, const QString& text, const QRect& needed,
               const QRect& room) {
  // Both rectangles are in the control's own coordinates. A control that is wholly covered up has
  // a null rectangle for its room, which contains nothing, so its text is reported.
  if (room.contains(needed)) return;
  misfits.push_back(where + " \"" + text.toStdString() + "\" needs " + Describe(needed) + ", has " + Describe(room));
}

// The part of a control that its holders leave visible, in its own
// coordinates.
QRect VisiblePart(const QWidget* control) {
  QRect visible = control->rect();
  QPoint offset(0, 0);
  for (const QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
    offset += w->pos();
    // `offset` is the control's place inside the current holder, so moving the holder's rectangle
    // back by it gives control coordinates. A 60x20 control at (0,50) in a 120x60 holder sees that
    // holder as y -50 to 9 and keeps 60x10 of itself.
    visible &= w->parentWidget()->rect().translated(-offset);
  }
  return visible;
}

// Reads the property by name so that any class with a `wordWrap` property is covered, not just
// QLabel. A control without one yields an invalid QVariant, which counts as false and gives no
// flag.
int WrapFlag(const QWidget* control) { return control->property("wordWrap").toBool() ? int{Qt::TextWordWrap} : 0; }

// A frame line drawn as part of a box around a control, not a control.
bool IsLine(const QWidget* w) {
  const auto* frame = qobject_cast<const QFrame*>(w);
  return frame != nullptr && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Lays the text out as the label would, first against the label's own room and then against its
// siblings. One label can therefore add several entries: one for the room and one for each sibling
// it runs into.
void CheckLabel(std::vector<std::string>& misfits, const std::string& where, const QLabel* label) {
  const QString text = label->text();
  // Rich text is left out because font metrics would measure its markup as if it were letters.
  if (text.isEmpty() || label->textFormat() == Qt::RichText) return;
  const int margin = label->margin();
  const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin) & VisiblePart(label);
  const int flags = static_cast<int>(label->alignment()) | WrapFlag(label);
  // The result may be larger than `room`: the room only sets where the text is aligned and, with
  // the wrap flag, at what width its lines break.
  const QRect needed = label->fontMetrics().boundingRect(room, flags, text);
  CheckRoom(misfits, where, text, needed, room);

  // The controls drawn where the text stands, or next to it.
  const QRect textInParent = needed.translated(label->pos()).adjusted(-kClearance, 0, kClearance, 0);
  // The text is compared in the parent's coordinates, the same as geometry() of a sibling; a
  // sibling that is a window has screen coordinates instead and is passed over. Text 44 pixels
  // wide at x 0 covers 0 to 43 and is widened to 44, so it clears a control at x 45; text of 45
  // pixels would touch it.
  for (const QObject* child : label->parentWidget()->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(child);
    // Labels draw nothing but their text, which is checked in its own room.
    if (sibling == nullptr || sibling == label || sibling->isHidden() || sibling->isWindow() || IsLine(sibling) ||
        qobject_cast<const QLabel*>(sibling) != nullptr)
      continue;
    if (sibling->geometry().intersects(textInParent))
      misfits.push_back(where + " \"" + text.toStdString() + "\" runs into " +
                        sibling->objectName().toStdString() + ": text " + Describe(needed.translated(label->pos())) +
                        ", control " + Describe(sibling->geometry()));
  }
}

// Check boxes and option buttons draw their caption at the left beside the indicator, while other
// buttons centre it on their face, so both the room and the alignment depend on the kind.
void CheckButton(std::vector<std::string>& misfits, const std::string& where, const QAbstractButton* button) {
  const QString text = button->text();
  if (text.isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = text;
  const QStyle* style = button->style();
  QRect room;
  // With the mnemonic flag an "&" that marks a shortcut key is not measured as a character.
  int flags = Qt::TextShowMnemonic | WrapFlag(button);
  if (qobject_cast<const QCheckBox*>(button) != nullptr) {
    room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    flags |= Qt::AlignLeft | Qt::AlignVCenter;
  } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
    room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    flags |= Qt::AlignLeft | Qt::AlignVCenter;
  } else {
    // The style's margin counts both sides together, so half of it comes off each edge; an odd
    // margin of 5 takes 2 from each.
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button)
               .adjusted(margin, margin, -margin, -margin);
    flags |= Qt::AlignCenter;
  }
  room &= VisiblePart(button);
  CheckRoom(misfits, where, text, button->fontMetrics().boundingRect(room, flags, text), room);
}

// Checks the strip as a whole first, then each tab for lying inside the strip and for having room
// for its caption. Tabs are numbered from 1 in the entries.
void CheckTabs(std::vector<std::string>& misfits, const std::string& where, const QTabBar* bar) {
  // QTabBar keeps its scroll arrows as tool button children and shows them when the tabs do not
  // fit. Both arrows mean the same thing, so the first visible one ends the search.
  for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
    if (arrow->isVisibleTo(bar)) {
      misfits.push_back(where + " needs scroll arrows to show its tabs");
      break;
    }
  for (int i = 0; i < bar->count(); ++i) {
    const QString text = bar->tabText(i);
    QStyleOptionTab option;
    option.initFrom(bar);
    // initFrom() filled in the rectangle of the whole strip; the style needs that of the single
    // tab to work out its text room.
    option.rect = bar->tabRect(i);
    option.text = text;
    option.shape = bar->shape();
    // A style may place the selected tab's text differently from that of the others.
    if (i == bar->currentIndex()) option.state |= QStyle::State_Selected;
    const std::string tab = where + " tab " + std::to_string(i + 1);
    if (!bar->rect().contains(option.rect))
      misfits.push_back(tab + " is cut off: tab " + Describe(option.rect) + ", strip " + Describe(bar->rect()));
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    CheckRoom(misfits, tab, text, bar->fontMetrics().boundingRect(room, flags, text), room);
  }
}

// A line of text at the left of `room`, centred from top to bottom, as a
// text field draws it.
QRect OneLineAtLeft(const QFontMetrics& metrics, const QString& text, const QRect& room) {
  // The width is the text's full advance, however narrow the room. Text higher than the room
  // starts above it: 16 pixels in a room of 12 gives an offset of -2, so CheckRoom finds it
  // sticking out.
  return {room.left(), room.top() + (room.height() - metrics.height()) / 2, metrics.horizontalAdvance(text),
          metrics.height()};
}

void CheckLineEdit(std::vector<std::string>& misfits, const std::string& where, const QLineEdit* field) {
  // The text as shown is measured, which differs from text() when the field masks what is typed.
  const QString text = field->displayText();
  if (text.isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  // A field without a frame gets a line width of 0, so that the style takes no frame off its
  // contents.
  option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  // Contents 32 pixels wide, without text margins of their own, leave 28 for the text: 2 are lost
  // on either side.
  const QRect room = contents.marginsRemoved(field->textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0) &
                     VisiblePart(field);
  CheckRoom(misfits, where, text, OneLineAtLeft(field->fontMetrics(), text, room), room);
}

void CheckDropDownList(std::vector<std::string>& misfits, const std::string& where, const QComboBox* list) {
  // A list that takes typing shows its entry in a text field of its own.
  if (list->isEditable()) return;
  // Empty when no entry is selected, in which case there is nothing to measure. Entries that are
  // not selected are not checked.
  const QString text = list->currentText();
  if (text.isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = false;
  option.frame = list->hasFrame();
  option.currentText = text;
  option.subControls = QStyle::SC_All;
  // The style's edit field part leaves out the drop-down arrow, so an entry that would run under
  // the arrow is a misfit.
  const QRect room =
      list->style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
          .adjusted(kComboTextMargin, 0, -kComboTextMargin, 0) &
      VisiblePart(list);
  CheckRoom(misfits, where, text, OneLineAtLeft(list->fontMetrics(), text, room), room);
}

// Measures each heading in its own cell less the style's header margin. Hidden sections and empty
// headings are skipped, and section numbers in the entries count from 1.
void CheckHeadings(std::vector<std::string>& misfits, const std::string& where, const QHeaderView* header) {
  // A header has no model until its view is given one, and the headings are read from the model.
  if (header->model() == nullptr) return;
  QStyleOptionHeader option;
  option.initFrom(header);
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
  for (int section = 0; section < header->count(); ++section) {
    if (header->isSectionHidden(section)) continue;
    const QString text = header->model()->headerData(section, header->orientation()).toString();
    if (text.isEmpty()) continue;
    // Positions are relative to the viewport, so scrolling is already accounted for. A heading
    // scrolled partly out of view gets only the part that VisiblePart leaves.
    const QRect cell = header->orientation() == Qt::Horizontal
                           ? QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                                   header->height())
                           : QRect(0, header->sectionViewportPosition(section), header->width(),
                                   header->sectionSize(section));
    const QRect room = cell.adjusted(margin, margin, -margin, -margin) & VisiblePart(header);
    const int flags = static_cast<int>(header->defaultAlignment());
    CheckRoom(misfits, where + " heading " + std::to_string(section + 1), text,
              header->fontMetrics().boundingRect(room, flags, text), room);
  }
}

// The controls shown in `window`, not those of its other windows.
QList<QWidget*> ShownControls(const QWidget& window) {
  QList<QWidget*> shown;
  // findChildren() goes down through all levels and also returns the contents of child windows,
  // which the window() test drops. isVisibleTo() asks whether a control would show if `window`
  // did, so it holds even before the window is shown.
  for (QWidget* control : window.findChildren<QWidget*>())
    if (control->window() == &window && control->isVisibleTo(&window)) shown.push_back(control);
  return shown;
}

}  // namespace

// Each control goes to the first branch that matches its class; a control of another kind, such as
// a plain holder, is passed over.
std::vector<std::string> CaptionMisfits(const QWidget& window) {
  std::vector<std::string> misfits;
  for (const QWidget* control : ShownControls(window)) {
    const std::string where = PathOf(control, window);
    if (const auto* label = qobject_cast<const QLabel*>(control))
      CheckLabel(misfits, where, label);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
      CheckButton(misfits, where, button);
    else if (const auto* bar = qobject_cast<const QTabBar*>(control))
      CheckTabs(misfits, where, bar);
    else if (const auto* field = qobject_cast<const QLineEdit*>(control))
      CheckLineEdit(misfits, where, field);
    else if (const auto* list = qobject_cast<const QComboBox*>(control))
      CheckDropDownList(misfits, where, list);
    else if (const auto* header = qobject_cast<const QHeaderView*>(control))
      CheckHeadings(misfits, where, header);
  }
  return misfits;
}

// Tests a control against its direct holder in the holder's coordinates and against the window in
// the window's. Both are needed, since a control can lie within a holder that itself reaches past
// the window. Failing both still gives a single entry.
std::vector<std::string> ControlsCutOff(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QWidget* control : ShownControls(window)) {
    // Never null, because the controls listed are descendants of `window` and not the window
    // itself.
    const QWidget* holder = control->parentWidget();
    const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
    if (!holder->rect().contains(control->geometry()) || !window.rect().contains(inWindow))
      cut.push_back(PathOf(control, window) + " " + Describe(inWindow) + " in the window, " +
                    Describe(control->geometry()) + " in " + PathOf(holder, window) + " of " +
                    Describe(holder->rect()) + ", window " + Describe(window.rect()));
  }
  return cut;
}

}  // namespace ombrivale::testing
