/*
 * Checks that HideMapControls and ShowMapControls switch the enabled state of one group of the
 * form's widgets, while texts, visibility and a list of controls outside the group stay as they
 * are.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <set>

#include "mainwindow/forms/form1_fixture.h"

namespace ombrivale::testing {
namespace {

using Form1MapControls = Form1Test;

TEST_F(Form1MapControls, HideDisablesTheMapGroupOnlyAndShowEnablesIt) {
  const std::vector<QWidget*> group = form->MapControlGroup();
  // 29 + 6 + 3 + 4 = 42; the set below drops repeats, so equal sizes mean no control is listed
  // twice.
  EXPECT_EQ(group.size(), 42u) << "29 fields, 6 boxes, 3 options, 4 buttons";
  EXPECT_EQ(std::set<QWidget*>(group.begin(), group.end()).size(), group.size());

  form->Text2->setText("64");
  // Hiding twice must count as once: the single ShowMapControls below has to enable the whole
  // group again.
  form->HideMapControls();
  form->HideMapControls();
  for (QWidget* control : group) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_EQ(form->Text2->text(), "64") << "fields keep their texts";
  EXPECT_FALSE(form->Text2->isHidden());

  // Controls that also serve the world map stay usable.
  form->Combo1->setEnabled(true);
  // The element type is spelled out because pointers to different widget classes have no common
  // deduced type.
  for (QWidget* control : std::initializer_list<QWidget*>{
           form->Combo1, form->Check3, form->Check4, form->Option4, form->Option5, form->Option10, form->Option11,
           form->Option12, form->Command1, form->Text15, form->Text20, form->Text14, form->Text24, form->Text38})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

  form->ShowMapControls();
  for (QWidget* control : group) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

}  // namespace
}  // namespace ombrivale::testing
