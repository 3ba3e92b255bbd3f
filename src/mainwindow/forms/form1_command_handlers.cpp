#include "mainwindow/forms/form1.h"

// Handlers of the main window's commands that act only on a loaded map or an
// open image and whose work lives in the map-view, world-map, saving and
// object modules. Each is connected to its control; its body is filled in
// with the module it belongs to. Until then it does nothing.

namespace ombrivale {

void Form1::Verdance_Click() {}
void Form1::Cinder_Click() {}
void Form1::HScroll2_Change() {}
void Form1::VScroll2_Change() {}
// Grid On and Grid Off while a world map is shown.
void Form1::ShowWorldGrid() {}
void Form1::HideWorldGrid() {}
void Form1::Picture1_MouseDown(int, int, int, int) {}
void Form1::Picture1_MouseMove(int, int, int, int) {}
void Form1::Picture1_MouseUp(int, int, int, int) {}
void Form1::Picture1_Click() {}
void Form1::Command1_Click() {}
void Form1::Option7_Click() {}
void Form1::Option8_Click() {}
void Form1::Option9_Click() {}
void Form1::Save_Click() {}
void Form1::SaveAs_Click() {}
void Form1::Clear_Click() {}
void Form1::Copy_Click() {}
void Form1::Paste_Click() {}
void Form1::Memory_Mng_Click() {}
void Form1::Expand_Click() {}
void Form1::Dialogue_Patch_Click() {}
void Form1::About1_Click() {}
void Form1::Text38_Change() {}

}  // namespace ombrivale
