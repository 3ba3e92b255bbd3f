#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <vector>

#include "core/map_properties.h"
#include "mainwindow/forms/form1.h"

namespace ombrivale {

void Form1::Form_Load() {
  state_->PatchFlags = {};
  Combo1->setEnabled(false);

  Option5->setChecked(true);
  Option1->setChecked(true);
  Option10->setChecked(true);

  {
    // Filling the list selects nothing: it shows no entry until one is chosen.
    const QSignalBlocker quiet(Combo1);
    for (int map = 0; map < kMapCount; ++map) Combo1->addItem(QStringLiteral("map %1").arg(map));
    Combo1->setCurrentIndex(-1);
  }
  combo1ShownIndex_ = -1;

  state_->Zoom = 1.0f;

  // Every property field starts at "0", the magnification at "1", the
  // notes at one blank; the hidden hand-over fields start empty.
  for (QLineEdit* field : {Text1,  Text2,  Text3,  Text5,  Text6,  Text7,  Text8,  Text9,  Text10, Text11,
                           Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text21, Text22, Text23,
                           Text24, Text25, Text37, Text39, Text40, Text41, Text42, Text43, Text44, Text45, Text46})
    field->setText(QStringLiteral("0"));
  Text4->setText(QStringLiteral("1"));
  Text20->setPlainText(QStringLiteral(" "));

  Check5->setChecked(true);
  Check6->setChecked(true);
  Check7->setChecked(true);

  MarkShownMapSaved();
}

// Runs while the main window closes. Work not yet saved, of the map shown
// and of every other window that holds some, goes only when the user agrees
// to each; otherwise Cancel keeps every window as it is. The questions come
// before anything closes. The other windows of the program need the main
// window, so they close with it.
void Form1::Form_Unload(int& Cancel) {
  std::vector<WorkAtStake> stakes = {{this, ClosingPrompt()}};
  for (const QPointer<QWidget>& window : companions_)
    if (auto* work = dynamic_cast<UnsavedWork*>(window.data())) stakes.push_back({work, work->ClosingPrompt()});
  if (!MayDropUnsavedWork(boxes_, stakes)) {
    Cancel = 1;
    return;
  }
  for (const QPointer<QWidget>& window : companions_)
    if (window) window->close();
}

void Form1::Exit_Click() { close(); }

}  // namespace ombrivale
