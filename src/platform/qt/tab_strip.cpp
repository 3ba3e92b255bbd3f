#include "platform/qt/tab_strip.h"

#include <QApplication>
#include <QProxyStyle>
#include <algorithm>

namespace ombrivale {

namespace {

// The line that frames a tab's top.
constexpr int kTabFrame = 1;

// The widget's style, with the room above and below a tab's caption no more
// than the strip's height leaves beside the caption's line.
class TabStripStyle : public QProxyStyle {
 public:
  // On the program's own style, whichever it is.
  TabStripStyle() : QProxyStyle(QApplication::style()->name()) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int metricOfStyle = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric != PM_TabBarTabVSpace || widget == nullptr) return metricOfStyle;
    const int room = widget->height() - widget->fontMetrics().height() - kTabFrame;
    return std::clamp(room, 0, metricOfStyle);
  }
};

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent), style_(new TabStripStyle) {
  setStyle(style_);
  setExpanding(false);
}

// The strip lets go of its style before the style goes.
TabStrip::~TabStrip() {
  setStyle(nullptr);
  delete style_.data();
}

}  // namespace ombrivale
