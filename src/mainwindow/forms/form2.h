#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QButtonGroup;
class QRadioButton;
class QTimer;

namespace ombrivale {

class TileChooserWindows;

// The layer palette: a small floating window "Layer" whose options switch the
// main window's edit layer and redraw the tile chooser with it. Holding a
// mouse button on an option drags the palette along with the cursor.
class Form2 : public QWidget {
  Q_OBJECT

 public:
  // Client area and control places, in twips.
  static constexpr int kClientWidth = 855;
  static constexpr int kClientHeight = 720;
  // Interval of the drag timer, in milliseconds.
  static constexpr int kDragInterval = 2;

  Form2(TileChooserWindows& windows, QWidget* parent);

  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  QTimer* Timer1;
  // The cursor's screen position at the last drag step: (0) y, (1) x.
  std::array<std::int32_t, 2> PrevCursor{};
  // The cursor's screen position now.
  std::int32_t CursorX = 0;
  std::int32_t CursorY = 0;

  // A new opening: no option selected, the timer stopped, the fields 0.
  void Reset();

 public slots:
  void Form_Load();
  void Form_Unload();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option1_MouseDown(int Button, int Shift, int X, int Y);
  void Option2_MouseDown(int Button, int Shift, int X, int Y);
  void Option3_MouseDown(int Button, int Shift, int X, int Y);
  void Option1_MouseUp(int Button, int Shift, int X, int Y);
  void Option2_MouseUp(int Button, int Shift, int X, int Y);
  void Option3_MouseUp(int Button, int Shift, int X, int Y);
  void Timer1_Timer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The body of Option1_Click to Option3_Click.
  void SwitchEditLayer(int layer);
  // The bodies of the options' MouseDown and MouseUp.
  void StartDrag();
  void StopDrag();

  TileChooserWindows& windows_;
  QButtonGroup* options_;
};

}  // namespace ombrivale
