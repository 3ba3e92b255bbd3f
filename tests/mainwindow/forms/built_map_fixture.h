#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1_fixture.h"

namespace ombrivale::testing {

// A main window with the buildable map open, and the mouse on its map view.
class BuiltMapTest : public Form1Test {
 protected:
  BuiltMapTest() : map(image) {}

  // Opens the image and selects the buildable map; `build` runs Build
  // Tileset too.
  void OpenAndSelect(bool build = true) {
    OpenThroughMenu(image);
    SelectMap(BuildableMap::kMap);
    if (build) form->Command3->click();
  }

  const PixelCanvas& picture() const { return form->Picture1->Canvas(); }
  // The bytes of the image's file as they are now.
  std::vector<std::uint8_t> OnDisk() const { return ReadWholeFile(image.path()); }

  // The canvas point in the middle of view cell (col, row) at the zoom.
  QPoint CellPoint(int col, int row) const {
    const int cell = static_cast<int>(32 / form->State().Zoom);
    return {col * cell + cell / 2, row * cell + cell / 2};
  }

  // Mouse events on the view at canvas points, as the toolkit delivers them.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(at.x() + PixelCanvasWidget::kBorder, at.y() + PixelCanvasWidget::kBorder);
    QMouseEvent event(type, local, form->Picture1->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(form->Picture1, &event);
  }
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonPress, at, button, button); }
  void MoveTo(QPoint at, Qt::MouseButtons held = Qt::LeftButton) { Send(QEvent::MouseMove, at, Qt::NoButton, held); }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // A press and release without movement.
  void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Press(at, button);
    Release(at, button);
  }

  SyntheticImage image;
  BuildableMap map;
};

}  // namespace ombrivale::testing
