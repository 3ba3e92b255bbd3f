#include "mainwindow/forms/tile_chooser.h"

#include <QRadioButton>
#include <QTimer>

#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/form2.h"
#include "mainwindow/forms/form8.h"
#include "mainwindow/view/map_grid.h"
#include "mainwindow/view/world_map.h"
#include "platform/qt/window_position.h"

namespace ombrivale {

namespace {

// Where the palette stands against the chooser, in twips: over its top-left
// corner.
constexpr double kPaletteBelowChooserTop = 20;
constexpr double kPaletteLeftOfChooser = 20;
// Where the chooser first opens, in pixels from the main window's corner.
constexpr QPoint kChooserFirstOffset{40, 40};

const char* const kWindowsName = "TileChooserWindows";

}  // namespace

TileChooserWindows::TileChooserWindows(Form1& form1) : QObject(&form1), form1_(form1) {
  setObjectName(QString::fromLatin1(kWindowsName));
}

// The windows go with their set; nothing of them runs once it is gone.
TileChooserWindows::~TileChooserWindows() {
  delete form2_.data();
  delete form8_.data();
}

Form8& TileChooserWindows::LoadForm8() {
  if (form8_ == nullptr) {
    form8_ = new Form8(*this, &form1_);
    PlaceWindowOnScreen(*form8_, WindowFrameGeometry(form1_).topLeft() + kChooserFirstOffset);
    form1_.AddCompanionWindow(form8_);
  }
  if (!form8Loaded_) {
    form8Loaded_ = true;
    form8_->Reset();
    // Each opening finds the chooser where it was left, within the screen.
    PlaceWindowOnScreen(*form8_, WindowFrameGeometry(*form8_).topLeft());
  }
  return *form8_;
}

Form2& TileChooserWindows::LoadForm2() {
  if (form2_ == nullptr) {
    form2_ = new Form2(*this, &form1_);
    form1_.AddCompanionWindow(form2_);
  }
  if (!form2Loaded_) {
    form2Loaded_ = true;
    form2_->Reset();
    form2_->Form_Load();
  }
  return *form2_;
}

Form8* TileChooserWindows::LoadedForm8() const { return form8Loaded_ ? form8_.data() : nullptr; }
Form2* TileChooserWindows::LoadedForm2() const { return form2Loaded_ ? form2_.data() : nullptr; }

// A window counts as unloaded from the start of its unload, so the other
// window's unload, which its Form_Unload runs, does not come back to it.
void TileChooserWindows::UnloadForm8() {
  if (!form8Loaded_) return;
  form8Loaded_ = false;
  form8_->Form_Unload();
  form8_->hide();
}

void TileChooserWindows::UnloadForm2() {
  if (!form2Loaded_) return;
  form2Loaded_ = false;
  form2_->Form_Unload();
  form2_->Timer1->stop();
  form2_->hide();
}

TileChooserWindows& TileChooserWindowsOf(Form1& form1) {
  auto* windows = form1.findChild<TileChooserWindows*>(QString::fromLatin1(kWindowsName), Qt::FindDirectChildrenOnly);
  if (windows == nullptr) windows = new TileChooserWindows(form1);
  return *windows;
}

EditLayer SelectedEditLayer(const Form1& form1) {
  if (form1.Option2->isChecked()) return EditLayer::Layer2;
  if (form1.Option3->isChecked()) return EditLayer::Layer3;
  return EditLayer::Layer1;
}

namespace {

// The grid over the chooser's picture, then the picture shown.
void FinishChooserPicture(Form8& form8) {
  DrawChooserGrid(form8.Picture1->Canvas());
  form8.Picture1->Refresh();
}

// The edit layer's tiles and the grid into the chooser, which is then shown.
Form8& ShowEditLayerTiles(Form1& form1, TileChooserWindows& windows) {
  Form8& form8 = windows.LoadForm8();
  DrawTilesetWindow(form8.Picture1->Canvas(), *form1.State().Tiles, SelectedEditLayer(form1));
  FinishChooserPicture(form8);
  form8.show();
  return form8;
}

}  // namespace

void RedrawTileChooser(Form1& form1) { ShowEditLayerTiles(form1, TileChooserWindowsOf(form1)); }

void OpenTileChooser(Form1& form1, const PixelCanvas& chunkSheet) {
  const EditorState& state = form1.State();
  if (!state.FileOpen) return;
  TileChooserWindows& windows = TileChooserWindowsOf(form1);

  if (state.WorldMapMode) {
    Form8& form8 = windows.LoadForm8();
    CopyChunkSheetToChooser(chunkSheet, form8.Picture1->Canvas());
    FinishChooserPicture(form8);
    form8.show();
    return;
  }
  if (!state.MapLoaded) return;

  Form2& form2 = windows.LoadForm2();
  Form8& form8 = ShowEditLayerTiles(form1, windows);
  SetWindowTop(form2, WindowTop(form8) + kPaletteBelowChooserTop);
  SetWindowLeft(form2, WindowLeft(form8) - kPaletteLeftOfChooser);
  PlaceWindowOnScreen(form2, WindowFrameGeometry(form2).topLeft());
  form2.show();
  form2.raise();
}

}  // namespace ombrivale
