#pragma once

#include <QPoint>
#include <cstdint>

namespace ombrivale {

// Where the mouse cursor stands on the screen, in screen pixels. The editor
// asks through this interface so that tests can move a cursor of their own.
class ScreenCursor {
 public:
  virtual ~ScreenCursor() = default;
  virtual QPoint Position() const = 0;
};

// The platform's cursor.
class PlatformScreenCursor final : public ScreenCursor {
 public:
  QPoint Position() const override;
};

// Stores the cursor's screen position in x and y.
void GetCursorXY(const ScreenCursor& cursor, std::int32_t& x, std::int32_t& y);

}  // namespace ombrivale
