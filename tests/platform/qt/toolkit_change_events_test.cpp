// The main window relies on the rule that a change made by code raises the
// control's handler at once and that assigning the value a control already
// has raises nothing. These tests pin down that the Qt signals the window
// connects its handlers to behave so.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ToolkitChangeEvents, TextFieldChangeFiresOnlyForANewText) {
  QLineEdit field;
  int changes = 0;
  QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
  field.setText("7");
  EXPECT_EQ(changes, 1);
  field.setText("7");
  EXPECT_EQ(changes, 1) << "the same text again raises nothing";
  // A blank first, then the index, raises the handler twice even when the
  // index is the one shown before.
  field.setText(" ");
  field.setText("7");
  EXPECT_EQ(changes, 3);
}

TEST(ToolkitChangeEvents, CheckBoxAndScrollBarFireOnlyOnChange) {
  QCheckBox box;
  int toggles = 0;
  QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
  box.setChecked(true);
  box.setChecked(true);
  box.setChecked(false);
  EXPECT_EQ(toggles, 2);

  QScrollBar bar(Qt::Horizontal);
  bar.setRange(0, 128);
  int changes = 0;
  QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ++changes; });
  bar.setValue(0);
  EXPECT_EQ(changes, 0);
  bar.setValue(5);
  bar.setValue(5);
  EXPECT_EQ(changes, 1);
}

TEST(ToolkitChangeEvents, ComboBoxFilledQuietlyStaysUnselectedAndFiresOnNewIndexOnly) {
  QComboBox combo;
  int changes = 0;
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  // Filling an empty combo box selects its first item unless told otherwise.
  combo.addItem("a");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(changes, 1);
  combo.setCurrentIndex(-1);
  changes = 0;
  combo.addItem("b");
  EXPECT_EQ(combo.currentIndex(), -1);
  combo.setCurrentIndex(1);
  combo.setCurrentIndex(1);
  EXPECT_EQ(changes, 1);
}

TEST(ToolkitChangeEvents, OptionButtonBecomingSelectedTogglesOnce) {
  QWidget frame;
  auto* a = new QRadioButton(&frame);
  auto* b = new QRadioButton(&frame);
  int selectedA = 0, selectedB = 0;
  QObject::connect(a, &QRadioButton::toggled, [&](bool on) { selectedA += on ? 1 : 0; });
  QObject::connect(b, &QRadioButton::toggled, [&](bool on) { selectedB += on ? 1 : 0; });
  a->setChecked(true);
  a->setChecked(true);
  b->setChecked(true);
  EXPECT_EQ(selectedA, 1);
  EXPECT_EQ(selectedB, 1);
  EXPECT_FALSE(a->isChecked());
}

}  // namespace
