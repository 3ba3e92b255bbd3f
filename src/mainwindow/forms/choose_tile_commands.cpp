#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/tile_chooser.h"
#include "mainwindow/view/world_map.h"

// "Choose Tile" and the chooser-layer options that the layer palette selects.

namespace ombrivale {

// On a world map the chooser shows the chunk sheet of the world shown.
void Form1::Command1_Click() { OpenTileChooser(*this, state_->WorldMap.ChunkSheet); }

void Form1::Option7_Click() { RedrawTileChooser(*this); }
void Form1::Option8_Click() { RedrawTileChooser(*this); }
void Form1::Option9_Click() { RedrawTileChooser(*this); }

}  // namespace ombrivale
