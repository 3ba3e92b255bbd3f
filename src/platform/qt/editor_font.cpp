/*
 * Builds every font in EditorFontAt(), which EditorFont() and, through it, both UseEditorFont()
 * overloads call, so a change of family, hint or size there reaches them all.
 */
#include "platform/qt/editor_font.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace ombrivale {

QFont EditorFontAt(int pixels) {
  QFont font(QString::fromLatin1(kEditorFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

QFont EditorFont() { return EditorFontAt(kEditorFontPixels); }

void UseEditorFont(QWidget& window) { window.setFont(EditorFont()); }

void UseEditorFont(QApplication& application) { application.setFont(EditorFont()); }

}  // namespace ombrivale
