#pragma once

class QApplication;
class QFont;
class QWidget;

namespace ombrivale {

// The editor's windows place and size every control as designed, for a
// small font of about 8 points. Their text is drawn in a narrow sans-serif
// face at a fixed pixel size, so that every caption fits its control
// whatever the screen's dots per inch: DejaVu Sans Condensed (Debian's
// fonts-dejavu-extra), falling back to the nearest sans-serif face.
inline constexpr const char* kEditorFontFamily = "DejaVu Sans Condensed";
inline constexpr int kEditorFontPixels = 10;

// The font of the windows' captions, fields and lists.
QFont EditorFont();

// The same face at `pixels` (for controls designed with a larger font, like
// the event grid).
QFont EditorFontAt(int pixels);

// Gives a window the editor font; its controls take it from the window.
void UseEditorFont(QWidget& window);
// Makes the editor font the program's own, for message boxes, file dialogs
// and menus.
void UseEditorFont(QApplication& application);

}  // namespace ombrivale
