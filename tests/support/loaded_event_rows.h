#pragma once

#include <string>

#include "support/event_grid_rows.h"

// Cells as the load leaves them: every cell of columns 0 to 2 with its
// leading space. (The decoders' own rows, before the load adds the spaces,
// are another form: tests/events/listing/listing_fixture.h.)
namespace ombrivale::testing::loaded {

inline Cells Head(const std::string& opcode, const std::string& explanation = "") {
  return {" " + opcode, " ", " ", explanation};
}
inline Cells Param(const std::string& value, const std::string& label = "") { return {"  ", " " + value, " ", label}; }
inline Cells Operand(const std::string& value, const std::string& label = "") {
  return {"  ", " ", " " + value, label};
}
// An action of a queue stands in the parameter column.
inline Cells Action(const std::string& code, const std::string& explanation) { return Param(code, explanation); }

}  // namespace ombrivale::testing::loaded
