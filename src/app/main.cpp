/*
 * Sets up the Qt application and its font, then runs the main form until the event loop ends.
 */
#include <QApplication>

#include "mainwindow/forms/form1.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_message_boxes.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ombrivale::kProgramTitle));
  ombrivale::UseEditorFont(app);

  // Built before the form, which takes both; they get it as parent once it exists.
  ombrivale::QtMessageBoxes boxes;
  ombrivale::QtFileDialogs dialogs;
  ombrivale::Form1 form(boxes, dialogs);
  boxes.SetParentWidget(&form);
  dialogs.SetParentWidget(&form);
  form.show();
  return app.exec();
}
