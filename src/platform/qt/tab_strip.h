#pragma once

#include <QPointer>
#include <QTabBar>

class QStyle;

namespace ombrivale {

// A tab strip of a fixed height, as the toolkit's tab strip control is
// placed: its tabs are as high as the strip, their captions' space above and
// below narrowed to what the strip's height leaves. Tabs take the width of
// their captions and do not stretch to fill the strip.
class TabStrip : public QTabBar {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);
  ~TabStrip() override;

 private:
  QPointer<QStyle> style_;
};

}  // namespace ombrivale
