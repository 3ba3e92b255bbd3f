/*
 * Runs the small floating layer palette, whose three options stand for the edit layers 1 to 3.
 * Choosing an option selects the matching radio buttons in the main window and then shows the
 * palette. Reset leaves no option selected, and Form_Load afterwards selects the main window's
 * current layer, which goes through the same handler. Dragging is separate: the event filter sees
 * presses and releases on the options, and between them a timer moves the window after the cursor.
 */
#include "mainwindow/forms/form2.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/tile_chooser.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/option_buttons.h"
#include "platform/qt/pixel_canvas_widget.h"
#include "platform/qt/screen_cursor.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_position.h"

namespace ombrivale {

namespace {

QRadioButton* LayerOption(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                          int height) {
  auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
  option->setObjectName(QString::fromLatin1(name));
  option->setGeometry(DesignPixels(left), DesignPixels(top), DesignPixels(width), DesignPixels(height));
  return option;
}

}  // namespace

Form2::Form2(TileChooserWindows& windows, QWidget* parent) : QWidget(parent, Qt::Tool), windows_(windows) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Layer"));
  UseEditorFont(*this);
  setFixedSize(DesignPixels(kClientWidth), DesignPixels(kClientHeight));

  Option1 = LayerOption(this, "Option1", "Layer 1", 0, 0, 975, 255);
  Option2 = LayerOption(this, "Option2", "Layer 2", 0, 240, 855, 255);
  Option3 = LayerOption(this, "Option3", "Layer 3", 0, 480, 855, 255);
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);
  for (QRadioButton* option : {Option1, Option2, Option3}) {
    options_->addButton(option);
    // The filter gives this window the option's mouse events first, which is how a press can begin
    // a drag without a subclass of QRadioButton.
    option->installEventFilter(this);
  }

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kDragInterval);

  ConnectOptionClick(Option1, this, &Form2::Option1_Click);
  ConnectOptionClick(Option2, this, &Form2::Option2_Click);
  ConnectOptionClick(Option3, this, &Form2::Option3_Click);
  connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
}

void Form2::Reset() {
  Timer1->stop();
  PrevCursor = {};
  CursorX = 0;
  CursorY = 0;
  // No option is selected until the load selects one, so that selecting it
  // runs its handler.
  options_->setExclusive(false);
  // An exclusive QButtonGroup keeps its checked button checked, so exclusivity is off while the
  // options are cleared; the blocker keeps the clearing from running the click handlers.
  for (QRadioButton* option : {Option1, Option2, Option3}) {
    const QSignalBlocker quiet(option);
    option->setChecked(false);
  }
  options_->setExclusive(true);
}

// Relies on Reset having cleared the options: setting an option that is already checked raises no
// signal, so SwitchEditLayer, and with it show(), would not run.
void Form2::Form_Load() {
  const Form1& form1 = windows_.MainWindow();
  if (form1.Option1->isChecked()) {
    Option1->setChecked(true);
  } else if (form1.Option2->isChecked()) {
    Option2->setChecked(true);
  } else if (form1.Option3->isChecked()) {
    Option3->setChecked(true);
  }
  Timer1->setInterval(kDragInterval);
  Timer1->stop();
}

void Form2::Form_Unload() { windows_.UnloadForm8(); }

void Form2::Option1_Click() { SwitchEditLayer(1); }
void Form2::Option2_Click() { SwitchEditLayer(2); }
void Form2::Option3_Click() { SwitchEditLayer(3); }

void Form2::SwitchEditLayer(int layer) {
  Form1& form1 = windows_.MainWindow();
  // The layer is 1 to 3 and the arrays count from 0, so layer 2 takes Option2 and Option8.
  QRadioButton* const editLayers[] = {form1.Option1, form1.Option2, form1.Option3};
  QRadioButton* const chooserLayers[] = {form1.Option7, form1.Option8, form1.Option9};
  editLayers[layer - 1]->setChecked(true);
  // Its click handler redraws the chooser with the new edit layer.
  chooserLayers[layer - 1]->setChecked(true);
  show();
}

// The arguments go unused, so a press of any button starts the drag and a release of any button
// ends it.
void Form2::Option1_MouseDown(int, int, int, int) { StartDrag(); }
void Form2::Option2_MouseDown(int, int, int, int) { StartDrag(); }
void Form2::Option3_MouseDown(int, int, int, int) { StartDrag(); }
void Form2::Option1_MouseUp(int, int, int, int) { StopDrag(); }
void Form2::Option2_MouseUp(int, int, int, int) { StopDrag(); }
void Form2::Option3_MouseUp(int, int, int, int) { StopDrag(); }

void Form2::StartDrag() {
  GetCursorXY(windows_.Cursor(), CursorX, CursorY);
  PrevCursor[0] = CursorY;
  PrevCursor[1] = CursorX;
  Timer1->start();
}

void Form2::StopDrag() { Timer1->stop(); }

void Form2::Timer1_Timer() {
  GetCursorXY(windows_.Cursor(), CursorX, CursorY);
  // Moves the window by the cursor's travel since the last step. With the previous y at 100 and
  // the cursor now at 110, the difference is -10 and the top grows by ten pixels' worth of twips.
  SetWindowTop(*this, WindowTop(*this) - (PrevCursor[0] - CursorY) * TwipsPerPixelY());
  SetWindowLeft(*this, WindowLeft(*this) - (PrevCursor[1] - CursorX) * TwipsPerPixelX());
  // The new position becomes the base of the next step; otherwise the same travel would be added
  // again at the next tick.
  PrevCursor[0] = CursorY;
  PrevCursor[1] = CursorX;
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
  using MouseHandler = void (Form2::*)(int, int, int, int);
  struct OptionHandlers {
    QObject* option;
    MouseHandler down;
    MouseHandler up;
  };
  const OptionHandlers handlers[] = {
      {Option1, &Form2::Option1_MouseDown, &Form2::Option1_MouseUp},
      {Option2, &Form2::Option2_MouseDown, &Form2::Option2_MouseUp},
      {Option3, &Form2::Option3_MouseDown, &Form2::Option3_MouseUp},
  };
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (press || event->type() == QEvent::MouseButtonRelease) {
    for (const OptionHandlers& h : handlers) {
      if (watched != h.option) continue;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPointF at = mouse->position();
      (this->*(press ? h.down : h.up))(ButtonCode(mouse->button()), ShiftMask(mouse->modifiers()),
                                       static_cast<int>(PixelsToTwips(at.x())),
                                       static_cast<int>(PixelsToTwips(at.y())));
    }
  }
  // The option handles the press and release itself as well.
  return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent* event) {
  // Only the palette that windows_ gives as the loaded one asks for its unloading; otherwise the
  // close is just accepted.
  if (windows_.LoadedForm2() == this) windows_.UnloadForm2();
  event->accept();
}

}  // namespace ombrivale
