#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "core/map_properties.h"
#include "core/message_boxes.h"
#include "mainwindow/forms/editor_state.h"
#include "mainwindow/forms/unsaved_work.h"
#include "mainwindow/view/map_view_drawing.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/pixel_canvas_widget.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace ombrivale {

class ObjectInfoWindow;

// The question asked before edits of the map shown (painted tiles or
// chunks, typed property fields, Paste, Clear Map) are dropped for another
// map or world map (OK/Cancel, no title of its own).
inline constexpr const char* kUnsavedMapSwitchPrompt =
    "Selecting another map without saving will erase your changes, continue?";
// The question of the same kind asked before File > Exit or closing the
// main window drops them.
inline constexpr const char* kUnsavedExitPrompt = "Exiting without saving will erase your changes, continue?";

// The editor's main window. It owns the editor state for the whole run
// (State()) and every control keeps its design name, as a public member and
// as its objectName, so that the other modules and the tests reach them by
// name. Message boxes and the file dialog come from outside, so that tests
// script them.
//
// A change that code makes to a control raises the control's handler at
// once, as a user's change does; assigning the value a control already has
// raises nothing. Filling the map list selects nothing.
//
// Its unsaved work is that of the map shown: while a world map is shown,
// its chunks and data location; otherwise, once a map has been selected,
// the property fields, the record and the three layers, wherever they
// differ from what the map was loaded with or last saved as.
class Form1 : public QMainWindow, public UnsavedWork {
  Q_OBJECT

 public:
  Form1(MessageBoxes& boxes, FileDialogs& commonDialog, QWidget* parent = nullptr);
  ~Form1() override;

  EditorState& State() { return *state_; }
  const EditorState& State() const { return *state_; }
  MessageBoxes& Boxes() { return boxes_; }
  // The open and save file dialog, shared by Open and Save As.
  FileDialogs& CommonDialog1;

  // The property fields are the working copy of the map's properties record.
  MapPropertyTexts ReadPropertyFields() const;
  void WritePropertyFields(const MapPropertyTexts& texts);

  // The controls that belong to an ordinary map: disabled while a world map
  // is shown, enabled again by a map selection. Only the enabled state
  // changes.
  std::vector<QWidget*> MapControlGroup() const;
  void ShowMapControls();
  void HideMapControls();

  // Puts the picture of the tile preview Picture3 on the "Choose Tile" button.
  void SetCommand1PictureFromPicture3();

  // The program's other windows (world-map canvas, tile chooser, layer
  // palette, "Object Info", event script): closing the main window closes
  // them too, in the order they were first added, once every question about
  // unsaved work (the main window's own first, then each window that holds
  // UnsavedWork, in that order) has been answered OK. Windows already closed
  // or destroyed are passed over.
  void AddCompanionWindow(QWidget* window);

  // The map shown, as UnsavedWork: a Save could write it and it differs
  // from what the image holds. Giving it up marks it saved.
  bool HoldsUnsavedWork() const override;
  void GiveUpUnsavedWork() override;
  void ShowKeptWork() override;
  std::string ClosingPrompt() const override;
  // The image holds what the map shown (the world map while one is shown)
  // holds now: it was just loaded, or written by Save or Save As (`how`;
  // Save As writes only part of a map's record). Sets Saved.
  void MarkShownMapSaved(MapSaveKind how = MapSaveKind::Save);

  // The "Object Info" window that the objects tool and the request field
  // Text38 serve; it is loaded when first needed.
  ObjectInfoWindow& ObjectInfo() { return *objectInfo_; }

  // A check box's value as the toolkit gives it: 1 ticked, 0 clear.
  static int Value(const QCheckBox* box);

  // Menus and their items.
  QMenu *File, *Mode, *Options, *Mem, *Patches, *About;
  QAction *Open, *Save, *SaveAs, *menuspace1, *Exit;
  QAction *Verdance, *Cinder;
  QAction *Clear, *Copy, *Paste;
  QAction *Memory_Mng, *Expand;
  QAction *Dialogue_Patch;
  QAction *About1;

  // Command area.
  QLabel* Label8;
  QComboBox* Combo1;
  QPushButton *Command3, *Command2;
  QGroupBox* Frame1;
  QLabel* Label13;
  QRadioButton *Option1, *Option2, *Option3;
  QLabel* Label14;
  QPushButton* Command1;
  QCheckBox *Check1, *Check2, *Check3, *Check4;
  QLabel *Label27, *Label28, *Label29, *Label30;
  QLabel* Label34;
  QCheckBox *Check5, *Check6, *Check7;
  QLabel* Label9;
  QGroupBox* Frame4;
  QToolButton *Option10, *Option11, *Option12;

  // Property grid: headings, row labels and fields.
  QLabel *Label2, *Label3, *Label23;
  QLabel *Label21, *Label22, *Label4, *Label6, *Label24, *Label31, *Label5, *Label17, *Label18, *Label7, *Label32,
      *Label25, *Label12, *Label33, *Label11;
  QLineEdit *Text2, *Text1, *Text21;
  QLineEdit *Text5, *Text3, *Text22;
  QLineEdit *Text6, *Text7, *Text23;
  QLineEdit *Text14, *Text24, *Text12, *Text25;
  QLineEdit *Text39, *Text40;
  QLineEdit *Text42, *Text43;
  QLineEdit *Text8, *Text9, *Text10, *Text11;
  QLineEdit *Text18, *Text16, *Text17;
  QLineEdit *Text13, *Text45;
  QLineEdit *Text37, *Text44;
  QCheckBox* Check8;
  QLineEdit *Text46, *Text41;

  // Map view and the row below it.
  QLabel* Label20;
  PixelCanvasWidget* Picture1;
  QScrollBar *HScroll1, *VScroll1, *HScroll2, *VScroll2;
  QLabel *Label15, *Label16;
  QPushButton *Command4, *Command5;
  QLabel* Label1;
  QLineEdit* Text4;
  QGroupBox* Frame2;
  QRadioButton* Option6;
  QRadioButton *Option4, *Option5;
  QLabel* Label19;
  QPlainTextEdit* Text20;
  QLabel* Label26;

  // Hidden controls.
  PixelCanvasWidget* Picture3;
  QLineEdit *Text15, *Text36, *Text19, *Text27, *Text28, *Text29, *Text30, *Text31, *Text32, *Text33, *Text34,
      *Text35, *Text38;
  QGroupBox* Frame3;
  QRadioButton *Option7, *Option8, *Option9;

 public slots:
  // Start-up and shut-down. Form_Unload sets `Cancel` to keep the window
  // open; Exit_Click closes it as the window's close button does.
  void Form_Load();
  void Form_Unload(int& Cancel);
  void Exit_Click();

  // Opening an image and selecting a map.
  void Open_Click();
  void Combo1_Click();

  // Overlay and layer check boxes.
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Check4_Click();
  void Check5_Click();
  void Check6_Click();
  void Check7_Click();

  // Build commands.
  void Command3_Click();
  void Command2_Click();
  // Zoom, grid and scrolling.
  void Command4_Click();
  void Command5_Click();
  void Option4_Click();
  void Option5_Click();
  void HScroll1_Change();
  void VScroll1_Change();
  // World maps.
  void Verdance_Click();
  void Cinder_Click();
  void HScroll2_Change();
  void VScroll2_Change();
  // Painting, picking and selecting objects on the map view; X and Y are
  // canvas pixels from the first pixel inside the view's border.
  void Picture1_MouseDown(int Button, int Shift, int X, int Y);
  void Picture1_MouseMove(int Button, int Shift, int X, int Y);
  void Picture1_MouseUp(int Button, int Shift, int X, int Y);
  void Picture1_Click();
  // Tile chooser.
  void Command1_Click();
  void Option7_Click();
  void Option8_Click();
  void Option9_Click();
  // Saving.
  void Save_Click();
  void SaveAs_Click();
  // The other menu commands.
  void Clear_Click();
  void Copy_Click();
  void Paste_Click();
  void Memory_Mng_Click();
  void Expand_Click();
  void Dialogue_Patch_Click();
  void About1_Click();
  // The object request field.
  void Text38_Change();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  void ConnectHandlers();
  // Loads layer `layer` (1-3) of the map being selected.
  void LoadSelectedMapLayer(int layer);
  void ShowObjectCounts(int map);
  void SetOverlayBoxColour(QCheckBox* box, ToolkitColour tickedColour);

  // Map view. What the drawing reads of the window, from the fields and the
  // scroll bars as they stand.
  MapViewInputs CurrentMapViewInputs() const;
  // At least one "View Layer" box is ticked.
  bool AnyLayerShown() const;
  // DrawMapView into Picture1 at the current scroll values.
  void DrawWholeMapView();
  // The outlines of the ticked object kinds over the view (the last step of
  // every full redraw), their records reloaded first: the ticked kinds', or
  // with `reloadAllKinds` all five. Nothing while no image is open or no map
  // is selected in the list.
  void RefreshMapMarkers(bool reloadAllKinds);
  // The shared ending of the zoom buttons and "Grid Off": the whole view, the
  // grid when "Grid On" is selected, the markers.
  void RedrawMapViewWithGridAndMarkers();
  // The maxima of HScroll1 and VScroll1 by the scroll maximum rule, from the
  // width (height) fields as they stand and the zoom factor; never below 0.
  int HScroll1MaximumByRule() const;
  int VScroll1MaximumByRule() const;
  // A map scroll bar moved: its maximum by the scroll maximum rule, the view
  // moved or redrawn, grid and markers.
  void MapScrollChanged(QScrollBar* bar, int maximum);
  // The map scroll bars shown and the world ones hidden, or the other way
  // round while a world map is shown.
  void ShowScrollBarsFor(bool worldMap);
  // The magnification field Text4 shows the zoom factor in force.
  void ShowZoomFactor();
  // Reads the numbers of the fields a build command reads into `inputs`:
  // Build Tileset's (`tilesetFields`) or Build/Refresh Map's. A field that
  // holds no whole number in its range shows a message naming it, and the
  // command goes no further.
  bool ReadBuildFields(bool tilesetFields, TilesetBuildInputs& inputs);
  // The refresh steps that end both build commands; `loadAnimatedTiles`
  // reloads the animated tile positions from `inputs` first (Build/Refresh
  // Map; Build Tileset has just done so).
  void RunRefreshSteps(bool loadAnimatedTiles, const TilesetBuildInputs& inputs);

  // World-map branches of grid and scrolling, completed with the world-map
  // view: the world grid and the world marker refresh over the shown world
  // map (Grid On), the world map drawn again without grid and the world
  // marker refresh (Grid Off).
  void ShowWorldGrid();
  void HideWorldGrid();

  // World maps: the command of either world; the shown world map drawn into
  // the view at the world scroll bars (with the world grid when "Grid On" is
  // selected); world-map mode put in force; a world scroll bar moved.
  void ShowWorldMapCommand(World world);
  void DrawShownWorldMap();
  void PutWorldMapModeInForce();
  void WorldScrollChanged();

  // Saving: notes what the map selection has just loaded the map with.
  void RememberLoadedMap();
  // What the map and the world map shown hold now, as Save would write them.
  MapContents PresentMap() const;
  WorldMapContents PresentWorldMap() const;

  // Painting and picking on the map view. The view cell under the canvas
  // point (X, Y) into CursorCol and CursorRow; returns the map cell it shows
  // (the world cell while a world map is shown).
  QPoint CellUnderMouse(int X, int Y);
  // The cell lies inside the layer arrays (columns 0-128, rows 0-64), or on a
  // world map inside the world (0-255 both ways): only such cells are read,
  // written or picked.
  bool CellCanBePainted(QPoint cell) const;
  // The edit layer's tile at `cell` picked, its preview drawn.
  void PickMapTile(QPoint cell);
  // The end of every pick, once the preview is drawn into Picture3: the tile
  // into CurrentTile and Text15, JustPicked on, the preview onto Command1,
  // the Draw tool selected.
  void TakePickedTile(std::uint8_t tile);
  // The selected tile (Text15) painted at `cell`: into the edit layer and
  // the view cell, or on a world map by PaintWorldMapCell; clears Saved.
  void PaintCell(QPoint cell);
  // World-map branches of the mouse handlers, completed with the world-map
  // view; each is given a cell inside the world.
  // MouseDown with Get Tile or the right button: the chunk at (x, y) picked
  // (preview from the chunk sheet, then TakePickedTile).
  void PickWorldMapChunk(int x, int y);
  // Painting: CurrentTile written at (x, y) of the world map, the world view
  // drawn again with the entrance and event-trigger markers of the ticked
  // boxes. Saved and CurrentTile are already set.
  void PaintWorldMapCell(int x, int y);
  // A click with Get Tile or the objects tool on a world map: the entrance
  // and event-trigger markers of the ticked boxes reloaded and drawn.
  void RedrawWorldMapMarkers();
  // The objects tool's click on `cell`, the map (or world) cell under the
  // view cell CursorCol, CursorRow: the object there selected in "Object
  // Info".
  void SelectObjectAt(QPoint cell);
  // Makes the "Object Info" window's owner, linked to the hand-over fields,
  // the notes field, the image, the object lists and the map list; run once
  // the controls stand.
  void BuildObjectInfoWindow();

  MessageBoxes& boxes_;
  std::unique_ptr<EditorState> state_;
  // The list entry shown before the selection being handled, for setting the
  // list back when the user keeps the loaded map.
  int combo1ShownIndex_ = -1;
  std::vector<QPointer<QWidget>> companions_;
  // Canvas point and button of the map view's last mouse event: a click
  // belongs to the release before it.
  QPoint picture1MouseAt_;
  int picture1Button_ = kLeftButton;
  std::unique_ptr<ObjectInfoWindow> objectInfo_;
};

}  // namespace ombrivale
