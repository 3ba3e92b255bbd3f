#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace ombrivale {

// A check box and an option button whose caption, where it is wider than
// the room beside the box, runs on over further lines, broken between words,
// as the toolkit's controls of a fixed size show it. A caption that fits on
// one line is drawn as usual.
//
// Both report wordWrap() true, as a word-wrapping label does, so that
// whoever measures captions knows they may take several lines.
class WrappingCheckBox : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(bool wordWrap READ wordWrap)

 public:
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}
  bool wordWrap() const { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class WrappingOptionButton : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(bool wordWrap READ wordWrap)

 public:
  explicit WrappingOptionButton(const QString& text, QWidget* parent = nullptr) : QRadioButton(text, parent) {}
  bool wordWrap() const { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ombrivale
