#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "mainwindow/forms/form1.h"

namespace ombrivale {

std::vector<QWidget*> Form1::MapControlGroup() const {
  return {
      // Property fields of the map and the magnification.
      Text2, Text1, Text21, Text5, Text3, Text22, Text6, Text7, Text23, Text12, Text25, Text39, Text40, Text42,
      Text43, Text8, Text9, Text10, Text11, Text18, Text16, Text17, Text13, Text45, Text37, Text44, Text46, Text41,
      Text4,
      // "NPC's", "Treasure", the three "View Layer" boxes, "Enable Battles".
      Check1, Check2, Check5, Check6, Check7, Check8,
      // " Edit Layer".
      Option1, Option2, Option3,
      // The build and zoom buttons.
      Command2, Command3, Command4, Command5,
  };
}

void Form1::ShowMapControls() {
  for (QWidget* control : MapControlGroup()) control->setEnabled(true);
}

void Form1::HideMapControls() {
  for (QWidget* control : MapControlGroup()) control->setEnabled(false);
}

}  // namespace ombrivale
