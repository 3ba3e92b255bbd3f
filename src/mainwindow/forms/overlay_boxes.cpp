#include <QCheckBox>

#include "mainwindow/forms/form1.h"
#include "objects/data/object_markers.h"
#include "platform/qt/toolkit_colour.h"

namespace ombrivale {

// An overlay box takes the colour of its kind's markers while ticked and the
// button face colour while clear, its caption the text colour that reads on
// it. Nothing is drawn until the next redraw.
void Form1::SetOverlayBoxColour(QCheckBox* box, ToolkitColour tickedColour) {
  SetBackColour(box, Value(box) == 1 ? tickedColour : kButtonFaceColour);
  SetReadableCaption(box);
}

void Form1::Check1_Click() { SetOverlayBoxColour(Check1, kNpcMarkerColour); }
void Form1::Check2_Click() { SetOverlayBoxColour(Check2, kChestMarkerColour); }
void Form1::Check3_Click() { SetOverlayBoxColour(Check3, kEventTriggerMarkerColour); }
void Form1::Check4_Click() { SetOverlayBoxColour(Check4, kEntranceMarkerColour); }

// A change of the layers shown makes the next scroll redraw the whole view.
void Form1::Check5_Click() { state_->LayerViewChanged = true; }
void Form1::Check6_Click() { state_->LayerViewChanged = true; }
void Form1::Check7_Click() { state_->LayerViewChanged = true; }

}  // namespace ombrivale
