/*
 * Checks the palette window shown with the tile chooser: its options choose the edit layer, and
 * pressing one drags the window while a timer runs. The tests open both windows with ChooseTile,
 * act through clicks, direct handler calls or sent mouse events, then read the main form, the
 * chooser's cells and the palette's position. Cursor movement comes from cursor.at, which a test
 * changes between ticks.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "mainwindow/forms/tile_chooser_fixture.h"
#include "platform/qt/window_position.h"

namespace ombrivale::testing {
namespace {

using LayerPalette = TileChooserTest;

// Delivers one event synchronously, so its handlers have run on return. `held` is the button state
// after the event: a press includes its own button, a release leaves it out.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF at(10, 8);
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST_F(LayerPalette, Layer2SelectsEditLayer2AndRedrawsTheChooserWithIt) {
  ChooseTile();
  // A tile's chooser cell is its number split by 16: tile 55 stands in column 7, row 3, since 3 *
  // 16 + 7 = 55.
  ASSERT_TRUE(CellShowsTile(7, 3, 1, 55));
  Palette()->Option2->click();

  EXPECT_TRUE(form->Option2->isChecked());
  EXPECT_TRUE(form->Option8->isChecked());
  for (int tile : {0, 55, 255}) EXPECT_TRUE(CellShowsTile(tile % 16, tile / 16, 2, tile));
  ASSERT_NE(Palette(), nullptr);
  EXPECT_TRUE(Palette()->isVisible());
  EXPECT_TRUE(Chooser()->isVisible());

  Palette()->Option3->click();
  EXPECT_TRUE(form->Option3->isChecked());
  EXPECT_TRUE(CellShowsTile(7, 3, 3, 55));
  Palette()->Option1->click();
  EXPECT_TRUE(form->Option1->isChecked());
  EXPECT_TRUE(form->Option7->isChecked());
  EXPECT_TRUE(CellShowsTile(7, 3, 1, 55));
}

TEST_F(LayerPalette, DraggingMovesThePaletteByTheCursorsMovementInTwips) {
  ChooseTile();
  Form2& palette = *Palette();
  const double left = WindowLeft(palette), top = WindowTop(palette);

  cursor.at = {300, 200};
  palette.Option1_MouseDown(kLeftButton, 0, 0, 0);
  EXPECT_TRUE(palette.Timer1->isActive());
  // Steps of whatever the cursor moved between two ticks.
  cursor.at = {304, 199};
  palette.Timer1_Timer();
  EXPECT_EQ(WindowLeft(palette), left + 60);
  EXPECT_EQ(WindowTop(palette), top - 15);
  // Six pixels right and four down since the last tick add 90 and 60 twips, giving left + 150 and
  // top - 15 + 60 = top + 45.
  cursor.at = {310, 203};
  palette.Timer1_Timer();
  palette.Timer1_Timer();  // no movement since the last tick
  EXPECT_EQ(WindowLeft(palette), left + 150) << "10 pixels are 150 twips";
  EXPECT_EQ(WindowTop(palette), top + 45);
  // Index 0 holds y, index 1 holds x.
  EXPECT_EQ(palette.PrevCursor[0], 203);
  EXPECT_EQ(palette.PrevCursor[1], 310);
  palette.Option1_MouseUp(kLeftButton, 0, 0, 0);
  EXPECT_FALSE(palette.Timer1->isActive());
}

TEST_F(LayerPalette, APressOnAnOptionRunsTheTimerUntilTheReleaseWhichSelectsThatOption) {
  ChooseTile();
  Form2& palette = *Palette();
  const QPoint start = palette.pos();
  cursor.at = {50, 60};
  SendMouse(palette.Option3, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(palette.Timer1->isActive());

  // The timer's ticks move the palette with the cursor.
  cursor.at = {60, 60};
  // Timer1 fires in real time, so the loop pumps events until the palette moves; the five seconds
  // bound the wait if no tick comes.
  const QDeadlineTimer deadline(5000);
  while (palette.pos() == start && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(palette.pos(), start + QPoint(10, 0));

  SendMouse(palette.Option3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(palette.Timer1->isActive());
  // The release over the dragged option is its click: it becomes the edit layer.
  EXPECT_TRUE(form->Option3->isChecked());
  EXPECT_TRUE(CellShowsTile(0, 1, 3, 16));
}

TEST_F(LayerPalette, ClosingEitherWindowClosesTheOtherAndPicksNothing) {
  form->Text15->setText("7");
  form->Picture3->Canvas().SetPixel(5, 5, 0x00AA00);
  for (bool closePalette : {true, false}) {
    ChooseTile();
    // Both pointers are taken before the close, since Chooser() and Palette() return null after
    // it; the widgets must outlive their closing for the visibility checks.
    QWidget* const chooser = Chooser();
    QWidget* const palette = Palette();
    (closePalette ? palette : chooser)->close();
    EXPECT_EQ(Chooser(), nullptr) << closePalette;
    EXPECT_EQ(Palette(), nullptr) << closePalette;
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(palette->isVisible());
  }
  EXPECT_EQ(form->Text15->text(), "7");
  EXPECT_EQ(form->Picture3->Canvas().PixelAt(5, 5), 0x00AA00u);
  EXPECT_TRUE(form->Command1->icon().isNull());

  // Unloading by code, in either order, ends the same way.
  ChooseTile();
  Windows().UnloadForm2();
  Windows().UnloadForm8();
  ChooseTile();
  Windows().UnloadForm8();
  Windows().UnloadForm2();
  EXPECT_EQ(Chooser(), nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

TEST_F(LayerPalette, ClosingMidDragStopsTheTimer) {
  ChooseTile();
  Form2& palette = *Palette();
  // No release follows this press, so the closing itself has to stop the timer, even though the
  // chooser is the window closed.
  palette.Option2_MouseDown(kLeftButton, 0, 0, 0);
  Chooser()->close();
  EXPECT_FALSE(palette.Timer1->isActive());
}

}  // namespace
}  // namespace ombrivale::testing
