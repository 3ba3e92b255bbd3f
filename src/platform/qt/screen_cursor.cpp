/*
 * Reads the cursor through the ScreenCursor interface, with QCursor behind the platform's
 * implementation.
 */
#include "platform/qt/screen_cursor.h"

#include <QCursor>

namespace ombrivale {

QPoint PlatformScreenCursor::Position() const { return QCursor::pos(); }

void GetCursorXY(const ScreenCursor& cursor, std::int32_t& x, std::int32_t& y) {
  const QPoint at = cursor.Position();
  x = at.x();
  y = at.y();
}

}  // namespace ombrivale
