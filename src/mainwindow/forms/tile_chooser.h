#pragma once

#include <QObject>
#include <QPointer>

#include "mainwindow/view/map_view_drawing.h"
#include "platform/canvas/pixel_canvas.h"
#include "platform/qt/screen_cursor.h"

namespace ombrivale {

class Form1;
class Form2;
class Form8;

// The tile chooser Form8 and the layer palette Form2 of one main window.
//
// A window is loaded from the moment it is asked for until it is unloaded;
// while not loaded it does not exist for the rest of the editor (Loaded...()
// gives null). Each window object is made at its first load, registered with
// the main window (closing the main window closes it) and kept hidden while
// unloaded; every load starts it afresh, so nothing of one opening lasts to
// the next apart from where the user left the window on the screen.
//
// The two windows unload each other. Unloading a window that is not loaded,
// or is being unloaded, does nothing, so that neither unload runs twice.
class TileChooserWindows : public QObject {
  Q_OBJECT

 public:
  explicit TileChooserWindows(Form1& form1);
  ~TileChooserWindows() override;

  Form1& MainWindow() { return form1_; }

  // The cursor that the palette's drag follows: the platform's unless a test
  // set another (null gives the platform's back).
  void SetScreenCursor(const ScreenCursor* cursor) { cursor_ = cursor != nullptr ? cursor : &platformCursor_; }
  const ScreenCursor& Cursor() const { return *cursor_; }

  // Loads the window if it is not loaded (a fresh Form2 runs its Form_Load)
  // and returns it; nothing is shown by loading.
  Form8& LoadForm8();
  Form2& LoadForm2();
  // Unloads the window: its Form_Unload runs and it disappears.
  void UnloadForm8();
  void UnloadForm2();

  Form8* LoadedForm8() const;
  Form2* LoadedForm2() const;

 private:
  Form1& form1_;
  PlatformScreenCursor platformCursor_;
  const ScreenCursor* cursor_ = &platformCursor_;
  QPointer<Form8> form8_;
  QPointer<Form2> form2_;
  bool form8Loaded_ = false;
  bool form2Loaded_ = false;
};

// The chooser windows of a main window, made at the first call.
TileChooserWindows& TileChooserWindowsOf(Form1& form1);

// The layer selected in the main window's " Edit Layer" frame.
EditLayer SelectedEditLayer(const Form1& form1);

// "Choose Tile" (the main window's Command1): nothing until an image is open.
// On a world map the chunk sheet, stretched twice, fills the chooser, which
// opens alone. On a loaded map the palette is loaded, the chooser shows the
// edit layer's 256 tiles and the palette stands over the chooser's top-left
// corner. With no map loaded nothing happens.
void OpenTileChooser(Form1& form1, const PixelCanvas& chunkSheet);

// The main window's chooser-layer options Option7 to Option9: draws the edit
// layer's tiles and the grid into the chooser and shows it (loading it when
// needed).
void RedrawTileChooser(Form1& form1);

}  // namespace ombrivale
