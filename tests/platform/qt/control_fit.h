#pragma once

#include <string>
#include <vector>

class QWidget;

namespace ombrivale::testing {

// The controls of `window` whose text does not fit them, each described with
// the room it has and the room its text needs, in pixels. A control's text
// is measured with the control's own font and laid out in the room that the
// style leaves inside it: the contents of a label (broken over lines where
// it wraps), the caption's room beside a check box's or option button's box,
// a button's face less its margins, a tab's caption room (and every tab must
// lie within its strip, which must need no scroll arrows), a text field's
// inside less its own margins, the shown entry of a drop-down list, the
// headings of a grid. A label's text must also keep clear of the controls
// that stand over its place. A text must fit the part of its control that
// the control's holders leave visible. Only the controls shown in the window
// are looked at; the window's own other windows are not.
std::vector<std::string> CaptionMisfits(const QWidget& window);

// The controls of `window` that lie partly outside the control that holds
// them or outside the window's client area, where they are cut off.
std::vector<std::string> ControlsCutOff(const QWidget& window);

}  // namespace ombrivale::testing
