#pragma once

#include "objects/data/object_records.h"

namespace ombrivale::testing {

// The entries of a window that shows `display` and was not edited; controls
// the tab does not fill are left empty.
inline ObjectInfoEntries EntriesOf(const ObjectInfoDisplay& display) {
  ObjectInfoEntries e;
  e.Text1 = display.Text1.value_or("");
  e.Text2 = display.Text2.value_or("");
  e.Text4 = display.Text4.value_or("");
  e.Text5 = display.Text5.value_or("");
  e.Text6 = display.Text6.value_or("");
  e.Text7 = display.Text7.value_or("");
  e.Combo1 = display.Combo1.value_or(-1);
  e.Combo2 = display.Combo2.value_or(-1);
  e.Combo3 = display.Combo3.value_or(-1);
  e.Combo4 = display.Combo4.value_or(-1);
  e.Check1 = display.Check1.value_or(false);
  e.Check2 = display.Check2.value_or(false);
  e.Check3 = display.Check3.value_or(false);
  e.Option = display.Option.value_or(0);
  return e;
}

}  // namespace ombrivale::testing
