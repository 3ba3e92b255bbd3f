#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_position.h"
#include "events/forms/event_grid_view.h"
#include "events/forms/event_script_window.h"
#include "events/forms/form9.h"
#include "mainwindow/forms/form1_fixture.h"
#include "support/loaded_event_rows.h"

namespace ombrivale::testing {

using loaded::Action;
using loaded::Head;
using loaded::Param;

// The view shows every cell, height and width of its grid.
inline void ExpectShowsModel(const EventGridView& view) {
  const EventGrid& model = view.Model();
  ASSERT_EQ(view.rowCount(), model.Rows() - 1);
  std::vector<int> heights, widths;
  for (int r = 1; r < model.Rows(); ++r) heights.push_back(model.RowHeight(r));
  for (int c = 0; c < model.Cols(); ++c) widths.push_back(model.ColWidth(c));
  const std::vector<int> rowPixels = PixelSpans(heights);
  const std::vector<int> colPixels = PixelSpans(widths);
  for (int r = 0; r < model.Rows(); ++r) {
    for (int c = 0; c < model.Cols(); ++c)
      EXPECT_EQ(view.ShownText(r, c), DisplayText(model.TextMatrix(r, c))) << "cell " << r << "," << c;
    if (r > 0) {
      EXPECT_EQ(view.ShownRowHeight(r), rowPixels[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
  }
  EXPECT_EQ(view.ShownRowHeight(0), (model.RowHeight(0) * 2 + 15) / 30);
  for (int c = 0; c < model.Cols(); ++c) EXPECT_EQ(view.ShownColWidth(c), colPixels[static_cast<std::size_t>(c)]);
}

// A mouse click in the middle of a cell of the view (grid row `row`, from 1).
inline void ClickCell(EventGridView& view, int row, int col) {
  QTableWidgetItem* cell = view.item(row - 1, col);
  ASSERT_NE(cell, nullptr);
  view.scrollToItem(cell);
  const QPointF at = view.visualItemRect(cell).center();
  const QPointF global = view.viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &press);
  QApplication::sendEvent(view.viewport(), &release);
}

// Keys typed into a field as the user types them; "\r" is Enter.
inline void Type(QWidget* field, const std::string& keys) {
  for (char ch : keys) {
    const bool enter = ch == '\r';
    const int key = enter ? int{Qt::Key_Return} : int{QChar::fromLatin1(ch).toUpper().unicode()};
    const QString text = enter ? QStringLiteral("\r") : QString(QChar::fromLatin1(ch));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
  }
}

// Windows that were unloaded are deleted once control returns to the event
// loop; tests let that happen here.
inline void DeleteUnloadedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A main window with an image open whose event scripts the tests choose.
class EventWindowTest : public Form1Test {
 protected:
  static constexpr ImagePosition kScriptAt = 0xA0200;
  // An unexpanded image, the shortest that Open takes whole.
  static constexpr ImagePosition kImageLength = 0x300200;

  EventWindowTest() : image(kImageLength) {
    QObject::connect(form->Text20, &QPlainTextEdit::textChanged,
                     [this] { notes.push_back(form->Text20->toPlainText().toStdString()); });
  }
  ~EventWindowTest() override {
    if (form) UnloadEventScriptWindow(*form);
    DeleteUnloadedWindows();
  }

  void PutScript(ImagePosition at, std::initializer_list<std::uint8_t> bytes) { image.Put(at, bytes); }
  void OpenImage() {
    OpenThroughMenu(image);
    notes.clear();
    boxes.Clear();
  }
  // What the "Object Info" window does for a script at `at`.
  Form9& OpenWindowAt(ImagePosition at) {
    form->Text36->setText(QString::number(at + 1));
    return OpenEventScriptWindow(*form);
  }
  Form9* Loaded() { return LoadedEventScriptWindow(*form); }
  // The bytes of the image's file as they are now.
  std::vector<std::uint8_t> OnDisk() const { return ReadWholeFile(image.path()); }

  std::vector<Cells> Listed(const Form9& window) const {
    return AllRows(window.GridModel());
  }

  SyntheticImage image;
  // Every text the notes field took, in order.
  std::vector<std::string> notes;
};

// Two scripts in the image: 0x35 7, 0x3D C and Return at kScriptAt, 0x45 and
// Return at kOtherScriptAt.
class TwoScriptsTest : public EventWindowTest {
 protected:
  static constexpr ImagePosition kOtherScriptAt = 0xA0300;
  static inline const std::vector<Cells> kTwoCommandListing = {Head("35", "Unknown"),       Param("7", "Unknown"),
                                                               Head("3D", "Create Object"), Param("C", "Object Number"),
                                                               Head("FE", "Return"),        Spare()};
  static inline const std::vector<Cells> kRefreshListing = {Head("45", "Refresh Objects"), Head("FE", "Return"),
                                                            Spare()};

  TwoScriptsTest() {
    PutScript(kScriptAt, {0x35, 0x07, 0x3D, 0x0C, 0xFE});
    PutScript(kOtherScriptAt, {0x45, 0xFE});
  }
};

}  // namespace ombrivale::testing
