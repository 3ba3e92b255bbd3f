#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "events/forms/event_script_window.h"
#include "mainwindow/forms/form1.h"
#include "objects/data/object_markers.h"
#include "objects/data/object_picking.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "platform/qt/window_position.h"

// The main window's side of the "Object Info" window: the window's owner,
// the request field's change handler and the objects tool's click on the map
// view.

namespace ombrivale {

void Form1::BuildObjectInfoWindow() {
  EditorState& s = *state_;
  objectInfo_ = std::make_unique<ObjectInfoWindow>(
      ObjectInfoLinks{Text38, Text34, Text33, Text32, Text31, Text30, Text29, Text28, Text27, Text19, Text35, Text36,
                      Text20, s.Image, s.Objects, boxes_, [this] { return Combo1->currentIndex(); }});
  objectInfo_->SetOnLoad([this](Form10& form10) {
    // "Event Editor" lists the script at the position in Text36 afresh.
    form10.SetEventEditorOpener([this] { OpenEventScriptWindow(*this); });
    AddCompanionWindow(&form10);
    // It opens beside the main window, to the right of its frame.
    const QRect frame = WindowFrameGeometry(*this);
    PlaceWindowOnScreen(form10, QPoint(frame.right() + 1, frame.top()));
  });
}

void Form1::Text38_Change() { objectInfo_->Text38_Change(); }

void Form1::SelectObjectAt(QPoint cell) {
  EditorState& s = *state_;
  // The notes field shows the world column clicked, hit or not.
  if (s.WorldMapMode) Text20->setPlainText(QString::number(cell.x()));
  // The cell is compared as bytes: column and row modulo 256.
  s.PickCol = static_cast<std::uint8_t>(cell.x());
  s.PickRow = static_cast<std::uint8_t>(cell.y());

  const MarkerBoxes boxes{Value(Check1), Value(Check2), Value(Check3), Value(Check4)};
  // Each hit is requested in turn; the last one stays shown.
  objectInfo_->RequestObjects(FindObjectsAt(s.Objects, s.NpcPositions, boxes, s.WorldMapMode, s.PickCol, s.PickRow));
}

}  // namespace ombrivale
