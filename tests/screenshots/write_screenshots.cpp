// Writes the README's pictures of the editor's windows: a synthetic map built
// and shown with its objects, a world map, the tile chooser with its layer
// palette, the "Object Info" window on each tab and the event script window.
// Everything shown comes from the sample image that the tests' builders make
// (`make sample` writes the same image).
//
// Run it on a display with a window manager, so that the pictures show the
// windows' frames as a user sees them (`make screenshots` does so on a
// virtual display). On a platform that cannot grab the screen (offscreen)
// each window is drawn without its frame.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <string>

#include "events/forms/event_script_window.h"
#include "events/forms/form9.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/form2.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/forms/tile_chooser.h"
#include "objects/data/object_kinds.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "platform/qt/editor_font.h"
#include "support/image/sample_image.h"
#include "support/recording_message_boxes.h"
#include "support/scripted_file_dialogs.h"

namespace ombrivale::testing {
namespace {

// Lets the window system map, frame and paint what was shown.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
}

bool ScreenCanBeGrabbed() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window as the screen shows it, frame included where the screen can be
// grabbed; `with` is drawn into the same picture (the palette over the
// chooser).
QPixmap Picture(QWidget& window, QWidget* with = nullptr) {
  Settle();
  if (ScreenCanBeGrabbed()) {
    QRect area = window.frameGeometry();
    if (with != nullptr) area = area.united(with->frameGeometry());
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  }
  QPixmap picture = window.grab();
  if (with != nullptr) {
    QRect area = window.geometry().united(with->geometry());
    QPixmap both(area.size());
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(window.geometry().topLeft() - area.topLeft(), picture);
    painter.drawPixmap(with->geometry().topLeft() - area.topLeft(), with->grab());
    return both;
  }
  return picture;
}

bool Save(const QPixmap& picture, const QString& directory, const char* name) {
  const QString path = QDir(directory).filePath(QString::fromLatin1(name));
  const bool saved = picture.save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

int WriteScreenshots(const QString& directory) {
  SampleImage sample;

  RecordingMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  Form1 form(boxes, dialogs);
  form.move(40, 30);
  form.show();
  Settle();

  dialogs.ChooseNext(sample.image.WriteToTempFile());
  form.Open->trigger();
  // The object markers and the grid over the map, drawn by Build/Refresh Map.
  for (QCheckBox* box : {form.Check1, form.Check2, form.Check3, form.Check4}) box->setChecked(true);
  form.Option4->setChecked(true);
  const auto buildTheMap = [&form] {
    form.Combo1->setCurrentIndex(BuildableMap::kMap);
    form.Command3->click();
    form.Command2->click();
    // A seven-digit data location, as a map moved into the expansion area
    // shows.
    form.Text12->setText(QStringLiteral("118B544"));
  };
  buildTheMap();
  bool ok = Save(Picture(form), directory, "screenshot-main-window.png");

  // The first world map with its entrances and event triggers, the map's
  // controls and the "NPC's" and "Treasure" boxes disabled; then the map
  // again for the other windows.
  form.Verdance->trigger();
  ok = Save(Picture(form), directory, "screenshot-main-window-world-map.png") && ok;
  buildTheMap();

  form.Command1->click();
  TileChooserWindows& chooser = TileChooserWindowsOf(form);
  if (chooser.LoadedForm8() != nullptr && chooser.LoadedForm2() != nullptr) {
    ok = Save(Picture(*chooser.LoadedForm8(), chooser.LoadedForm2()), directory, "screenshot-tile-chooser.png") && ok;
    chooser.UnloadForm8();
  } else {
    std::printf("the tile chooser did not open\n");
    ok = false;
  }

  const char* tabPictures[] = {"screenshot-object-info-npcs.png", "screenshot-object-info-chests.png",
                               "screenshot-object-info-events.png", "screenshot-object-info-entrances.png",
                               "screenshot-object-info-long-entrances.png"};
  form.ObjectInfo().RequestObject({ObjectKind::Npc, 0});
  Form10* info = form.ObjectInfo().Loaded();
  if (info == nullptr) {
    std::printf("the Object Info window did not open\n");
    return 1;
  }
  for (int tab = 1; tab <= 5; ++tab) {
    info->SelectTab(tab);
    ok = Save(Picture(*info), directory, tabPictures[tab - 1]) && ok;
  }

  info->SelectTab(1);
  info->Event_Editor->trigger();
  Form9* events = LoadedEventScriptWindow(form);
  if (events == nullptr) {
    std::printf("the event script window did not open\n");
    return 1;
  }
  ok = Save(Picture(*events), directory, "screenshot-event-script.png") && ok;

  // The whole screen: where the windows open beside one another.
  if (ScreenCanBeGrabbed()) {
    Settle();
    ok = Save(form.screen()->grabWindow(0), directory, "screenshot-screen.png") && ok;
  }

  if (!boxes.shown.empty()) {
    for (const auto& shown : boxes.shown) std::printf("message: %s\n", shown.prompt.c_str());
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace ombrivale::testing

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ombrivale::UseEditorFont(app);
  const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  return ombrivale::testing::WriteScreenshots(directory);
}
