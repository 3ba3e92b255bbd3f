/*
 * Builds the editor's main window: the menus, controls and layouts come first, then the signal
 * connections, then the form's own load step. Most controls are created without a parent and kept
 * in members; the layout that takes a control also gives it the parent that later deletes it. Once
 * the handlers are connected, a change made by code can run them just as a user's change does. Two
 * functions carry the map properties between the edit fields and a plain text record, both driven
 * by one table of member pointers. Closing the window first asks the unload step, which can
 * refuse.
 */
#include "mainwindow/forms/form1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "mainwindow/forms/tool_icons.h"
#include "objects/forms/object_hand_over.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/menus.h"
#include "platform/qt/option_buttons.h"
#include "platform/qt/toolkit_colour.h"

namespace ombrivale {

namespace {

// Pixel side of the square map view. A cell is 32 / Zoom pixels, so 512 pixels show 16 cells a
// side at zoom 1, 4 at zoom 0.25 and 32 at zoom 2.
constexpr int kMapViewSide = 512;
// Shared by the hidden canvas Picture3 and the icon on Command1, so the picture copied from one to
// the other keeps its size.
constexpr int kTilePreviewSide = 64;
constexpr int kFieldWidth = 56;
constexpr int kScrollBarThickness = 17;
// Range of the map scroll bars before the first build, and of the world ones.
constexpr int kMapScrollMaximum = 128;
// Unlike the map bars, whose range Build/Refresh Map recomputes from the loaded layers, the world
// bars are not given a new range by a build.
constexpr int kWorldScrollMaximum = 224;

// Creates a widget on the heap under the given object name and passes the other arguments to its
// constructor. Unless a parent is among them the widget has no owner yet, so the caller must put
// it into a layout or set its parent.
template <class Widget, class... Args>
Widget* Named(const char* name, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The fixed width stops the grid columns from following the layout's wishes; 56 pixels unless the
// caller gives another width, as Text4 does with 48.
QLineEdit* Field(const char* name, int width = kFieldWidth) {
  auto* field = Named<QLineEdit>(name);
  field->setFixedWidth(width);
  return field;
}

QLabel* Caption(const char* name, const char* text) { return Named<QLabel>(name, QString::fromLatin1(text)); }

// Makes a bar as long as the canvas widget beside it, border included: 512 pixels plus the border
// on both ends. Its range starts at 0 and can be changed later, and a click beside the thumb moves
// it 4 cells, an arrow 1.
QScrollBar* ScrollBar(const char* name, Qt::Orientation orientation, int maximum) {
  auto* bar = Named<QScrollBar>(name, orientation);
  bar->setRange(0, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(4);
  // The change handler runs when the thumb is let go, not while it is dragged.
  bar->setTracking(false);
  if (orientation == Qt::Horizontal) {
    bar->setFixedSize(kMapViewSide + 2 * PixelCanvasWidget::kBorder, kScrollBarThickness);
  } else {
    bar->setFixedSize(kScrollBarThickness, kMapViewSide + 2 * PixelCanvasWidget::kBorder);
  }
  return bar;
}

// A group box without a title: it draws the frame and is the parent of the option buttons inside
// it.
QGroupBox* CaptionlessFrame(const char* name) {
  auto* frame = Named<QGroupBox>(name);
  frame->setFlat(false);
  return frame;
}

// Which property control holds which text of the working copy.
struct PropertyFieldBinding {
  // Both sides are pointers to members, not to objects, so the table can be constant and is
  // applied to whatever form and text record are at hand.
  std::string MapPropertyTexts::*text;
  QLineEdit* Form1::*field;
};

// Used for reading and for writing, so the two directions can't drift apart; a field left out here
// is neither collected nor filled. Text24 is not listed, though it shares a grid cell with Text14,
// and Check8 is handled separately because it is no text field.
constexpr PropertyFieldBinding kPropertyFields[] = {
    {&MapPropertyTexts::Text2, &Form1::Text2},   {&MapPropertyTexts::Text1, &Form1::Text1},
    {&MapPropertyTexts::Text21, &Form1::Text21}, {&MapPropertyTexts::Text5, &Form1::Text5},
    {&MapPropertyTexts::Text3, &Form1::Text3},   {&MapPropertyTexts::Text22, &Form1::Text22},
    {&MapPropertyTexts::Text6, &Form1::Text6},   {&MapPropertyTexts::Text7, &Form1::Text7},
    {&MapPropertyTexts::Text23, &Form1::Text23}, {&MapPropertyTexts::Text14, &Form1::Text14},
    {&MapPropertyTexts::Text12, &Form1::Text12}, {&MapPropertyTexts::Text25, &Form1::Text25},
    {&MapPropertyTexts::Text39, &Form1::Text39}, {&MapPropertyTexts::Text40, &Form1::Text40},
    {&MapPropertyTexts::Text42, &Form1::Text42}, {&MapPropertyTexts::Text43, &Form1::Text43},
    {&MapPropertyTexts::Text8, &Form1::Text8},   {&MapPropertyTexts::Text9, &Form1::Text9},
    {&MapPropertyTexts::Text10, &Form1::Text10}, {&MapPropertyTexts::Text11, &Form1::Text11},
    {&MapPropertyTexts::Text18, &Form1::Text18}, {&MapPropertyTexts::Text16, &Form1::Text16},
    {&MapPropertyTexts::Text17, &Form1::Text17}, {&MapPropertyTexts::Text13, &Form1::Text13},
    {&MapPropertyTexts::Text45, &Form1::Text45}, {&MapPropertyTexts::Text37, &Form1::Text37},
    {&MapPropertyTexts::Text44, &Form1::Text44}, {&MapPropertyTexts::Text46, &Form1::Text46},
    {&MapPropertyTexts::Text41, &Form1::Text41},
};

}  // namespace

// The order of the steps matters: the state is created before the body runs, the menus and
// controls exist before anything connects to them, and Form_Load comes last, when it can use all
// of these.
Form1::Form1(MessageBoxes& boxes, FileDialogs& commonDialog, QWidget* parent)
    : QMainWindow(parent), CommonDialog1(commonDialog), boxes_(boxes), state_(std::make_unique<EditorState>()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ombrivale Map Editor 1.00"));
  UseEditorFont(*this);
  BuildMenus();
  BuildControls();
  // The window is as large as its controls need: a larger one would only
  // add empty space, so the window frame offers no resizing.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  BuildObjectInfoWindow();
  // Nothing BuildControls sets runs a handler, as none is connected until here. From here on
  // changes by code do: adding the first entry to the empty Combo1, for example, selects it and
  // runs Combo1_Click.
  ConnectHandlers();
  Form_Load();
}

// Members go before the base class deletes the child widgets, so state_ no longer exists while the
// controls are destroyed. Nothing that runs at their destruction may use it.
Form1::~Form1() = default;

// Adds the menus and items in the order they are shown and keeps each item in a member, where
// ConnectHandlers finds it. An ampersand marks the letter that opens the entry from the keyboard,
// so "Save &As" answers to A.
void Form1::BuildMenus() {
  QMenuBar& bar = *menuBar();
  File = AddMenu(bar, "File", "&File");
  Open = AddMenuItem(*File, this, "Open", "&Open");
  Save = AddMenuItem(*File, this, "Save", "&Save");
  SaveAs = AddMenuItem(*File, this, "SaveAs", "Save &As");
  menuspace1 = File->addSeparator();
  // A separator comes from Qt without an object name, while the helper for the other entries is
  // handed one, so it is named by hand.
  menuspace1->setObjectName(QStringLiteral("menuspace1"));
  Exit = AddMenuItem(*File, this, "Exit", "E&xit");

  Mode = AddMenu(bar, "Mode", "&Mode 7");
  Verdance = AddMenuItem(*Mode, this, "Verdance", "World of Verdance");
  Cinder = AddMenuItem(*Mode, this, "Cinder", "World of Cinder");

  Options = AddMenu(bar, "Options", "&Options");
  Clear = AddMenuItem(*Options, this, "Clear", "Clear Map");
  Copy = AddMenuItem(*Options, this, "Copy", "Copy Tile Formations");
  Paste = AddMenuItem(*Options, this, "Paste", "Paste Tile Formation");

  Mem = AddMenu(bar, "Mem", "&Memory Managment");
  Memory_Mng = AddMenuItem(*Mem, this, "Memory_Mng", "Memory Manager");
  Expand = AddMenuItem(*Mem, this, "Expand", "Expand Rom to 32mbit");

  Patches = AddMenu(bar, "Patches", "Apply Patches");
  Dialogue_Patch = AddMenuItem(*Patches, this, "Dialogue_Patch", "Dialogue Patch");

  About = AddMenu(bar, "About", "&About");
  About1 = AddMenuItem(*About, this, "About1", "&About");
}

// Creates the controls and nests their layouts: commands and property grid on the left, the map
// view on the right, and a last column of controls that start hidden. It must run once, before any
// code that reads a control, since it assigns the members they are reached by.
void Form1::BuildControls() {
  // A QMainWindow has a layout of its own for menus and docks, so the controls need a central
  // widget that carries theirs.
  auto* central = Named<QWidget>("Form1Client");
  setCentralWidget(central);
  auto* window = new QHBoxLayout(central);
  // The central widget follows the size its layout asks for, and the main window's own constraint
  // follows the central widget in turn; both are needed for the window to fit its controls.
  window->setSizeConstraint(QLayout::SetFixedSize);
  window->setContentsMargins(6, 6, 6, 6);
  window->setSpacing(10);

  // ---- Left part: command area above the property grid.
  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  window->addLayout(left);

  auto* listRow = new QHBoxLayout;
  Label8 = Caption("Label8", "Select Map");
  Combo1 = Named<QComboBox>("Combo1");
  Combo1->setEditable(false);
  Combo1->setMaxVisibleItems(20);
  // The list has no entries yet, so without a minimum it would be laid out for an empty box.
  Combo1->setMinimumWidth(120);
  listRow->addWidget(Label8);
  listRow->addWidget(Combo1);
  listRow->addStretch();
  left->addLayout(listRow);

  auto* commands = new QHBoxLayout;
  commands->setSpacing(8);
  left->addLayout(commands);

  auto* buildButtons = new QVBoxLayout;
  Command3 = Named<QPushButton>("Command3", QStringLiteral("Build Tileset"));
  Command2 = Named<QPushButton>("Command2", QStringLiteral("Build/Refresh Map"));
  buildButtons->addWidget(Command3);
  buildButtons->addWidget(Command2);
  // Keeps the two buttons together at the top when a neighbour in the row is taller, instead of
  // spreading them over the height.
  buildButtons->setAlignment(Qt::AlignTop);
  commands->addLayout(buildButtons);

  Frame1 = CaptionlessFrame("Frame1");
  auto* editLayer = new QVBoxLayout(Frame1);
  editLayer->setContentsMargins(6, 4, 6, 4);
  editLayer->setSpacing(2);
  Label13 = Caption("Label13", " Edit Layer");
  Option1 = Named<QRadioButton>("Option1", QStringLiteral("Layer 1"));
  Option2 = Named<QRadioButton>("Option2", QStringLiteral("Layer 2"));
  Option3 = Named<QRadioButton>("Option3", QStringLiteral("Layer 3"));
  editLayer->addWidget(Label13);
  editLayer->addWidget(Option1);
  editLayer->addWidget(Option2);
  editLayer->addWidget(Option3);
  commands->addWidget(Frame1, 0, Qt::AlignTop);

  auto* chooser = new QVBoxLayout;
  chooser->setSpacing(2);
  Label14 = Caption("Label14", "Choose Tile");
  Command1 = Named<QPushButton>("Command1");
  Command1->setFixedSize(kTilePreviewSide + 8, kTilePreviewSide + 8);
  // Without this the style's own, usually much smaller, icon size would apply. The button is 64 +
  // 8 = 72 pixels a side, which leaves 4 around the picture.
  Command1->setIconSize(QSize(kTilePreviewSide, kTilePreviewSide));
  chooser->addWidget(Label14);
  chooser->addWidget(Command1);
  chooser->setAlignment(Qt::AlignTop);
  commands->addLayout(chooser);

  auto* overlays = new QGridLayout;
  overlays->setVerticalSpacing(2);
  Check1 = Named<QCheckBox>("Check1", QStringLiteral("NPC's"));
  Check2 = Named<QCheckBox>("Check2", QStringLiteral("Treasure"));
  Check3 = Named<QCheckBox>("Check3", QStringLiteral("Events"));
  Check4 = Named<QCheckBox>("Check4", QStringLiteral("Entrance"));
  Label27 = Caption("Label27", "0");
  Label28 = Caption("Label28", "0");
  Label29 = Caption("Label29", "0");
  Label30 = Caption("Label30", "0");
  // The two arrays belong together by index: the count in Label27 stands beside Check1, Label28
  // beside Check2, and so on. Another kind needs an entry in both and a higher loop limit.
  QCheckBox* overlayBoxes[] = {Check1, Check2, Check3, Check4};
  QLabel* countLabels[] = {Label27, Label28, Label29, Label30};
  for (int i = 0; i < 4; ++i) {
    // A check box normally lets its parent's background show through; it fills its own rectangle
    // with its background colour only when this is on.
    overlayBoxes[i]->setAutoFillBackground(true);
    SetBackColour(overlayBoxes[i], kButtonFaceColour);
    SetReadableCaption(overlayBoxes[i]);
    countLabels[i]->setMinimumWidth(24);
    overlays->addWidget(overlayBoxes[i], i, 0);
    overlays->addWidget(countLabels[i], i, 1);
  }
  overlays->setAlignment(Qt::AlignTop);
  commands->addLayout(overlays);
  commands->addStretch();

  auto* viewLayers = new QHBoxLayout;
  Label34 = Caption("Label34", "View Layer");
  Check5 = Named<QCheckBox>("Check5", QStringLiteral("Layer 1"));
  Check6 = Named<QCheckBox>("Check6", QStringLiteral("Layer 2"));
  Check7 = Named<QCheckBox>("Check7", QStringLiteral("Layer 3"));
  viewLayers->addWidget(Label34);
  viewLayers->addWidget(Check5);
  viewLayers->addWidget(Check6);
  viewLayers->addWidget(Check7);
  viewLayers->addStretch();
  left->addLayout(viewLayers);

  // Property grid, with the tools to the right of its top rows.
  auto* propertiesAndTools = new QHBoxLayout;
  left->addLayout(propertiesAndTools);
  left->addStretch();
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  propertiesAndTools->addLayout(grid);

  Label2 = Caption("Label2", "Layer1");
  Label3 = Caption("Label3", "Layer2");
  Label23 = Caption("Label23", "Layer 3");
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(Label3, 0, 2);
  grid->addWidget(Label23, 0, 3);

  // Fills one grid row: the label goes into column 0 and the cells into columns 1, 2, 3 and so on.
  // For row 8 that puts Text18 in column 1, Label18 in 2, Text16 in 3 and Text17 in 4. The first
  // widget need not be a label; row 11 has Check8 there.
  auto row = [grid](int r, QWidget* label, std::initializer_list<QWidget*> cells) {
    grid->addWidget(label, r, 0);
    int column = 1;
    for (QWidget* cell : cells) {
      // A null entry leaves its column empty, but the column still advances, so the cells after
      // the gap keep their places.
      if (cell != nullptr) grid->addWidget(cell, r, column);
      ++column;
    }
  };
  Label21 = Caption("Label21", "Map Width");
  Text2 = Field("Text2");
  Text1 = Field("Text1");
  Text21 = Field("Text21");
  // The field numbers don't follow the layers: Text2 is layer 1 and Text1 layer 2. The next rows
  // do the same with Text5 and Text3, and with Text14 and Text12, so go by the column and not by
  // the number.
  row(1, Label21, {Text2, Text1, Text21});
  Label22 = Caption("Label22", "Map Height");
  Text5 = Field("Text5");
  Text3 = Field("Text3");
  Text22 = Field("Text22");
  row(2, Label22, {Text5, Text3, Text22});
  Label4 = Caption("Label4", "Tile Formations");
  Text6 = Field("Text6");
  Text7 = Field("Text7");
  Text23 = Field("Text23");
  row(3, Label4, {Text6, Text7, Text23});
  Label6 = Caption("Label6", "Map Data Location");
  Text14 = Field("Text14");
  Text24 = Field("Text24");
  Text12 = Field("Text12");
  Text25 = Field("Text25");
  row(4, Label6, {Text14, Text12, Text25});
  // The world map's data location covers the first layer's while shown.
  grid->addWidget(Text24, 4, 1);
  // Two widgets in one grid cell overlap. The one on top is painted last and gets the clicks, so
  // while Text24 shows, Text14 below it can't be edited with the mouse.
  Text24->raise();
  Label24 = Caption("Label24", "Left Shift");
  Text39 = Field("Text39");
  Text40 = Field("Text40");
  row(5, Label24, {Text39, Text40});
  Label31 = Caption("Label31", "Upward Shift");
  Text42 = Field("Text42");
  Text43 = Field("Text43");
  row(6, Label31, {Text42, Text43});
  Label5 = Caption("Label5", "Tilesets");
  Text8 = Field("Text8");
  Text9 = Field("Text9");
  Text10 = Field("Text10");
  Text11 = Field("Text11");
  row(7, Label5, {Text8, Text9, Text10, Text11});
  Label17 = Caption("Label17", "Animated Tileset");
  Text18 = Field("Text18");
  Label18 = Caption("Label18", "Viewable Map Size");
  Text16 = Field("Text16");
  Text17 = Field("Text17");
  row(8, Label17, {Text18, Label18, Text16, Text17});
  Label7 = Caption("Label7", "Palette");
  Text13 = Field("Text13");
  Label32 = Caption("Label32", "Scoll Index");
  Text45 = Field("Text45");
  row(9, Label7, {Text13, Label32, Text45});
  Label25 = Caption("Label25", "Layer Priorities");
  Text37 = Field("Text37");
  Label12 = Caption("Label12", "Song");
  Text44 = Field("Text44");
  row(10, Label25, {Text37, Label12, Text44});
  Check8 = Named<QCheckBox>("Check8", QStringLiteral("Enable Battles"));
  Label33 = Caption("Label33", "Battle BG");
  Text46 = Field("Text46");
  Label11 = Caption("Label11", "Monster Set");
  Text41 = Field("Text41");
  row(11, Check8, {Label33, Text46, Label11, Text41});
  // Labels that stand in a field column wrap to its width.
  for (QLabel* label : {Label18, Label32, Label12, Label33, Label11}) {
    label->setWordWrap(true);
    // Width 56 + 4 = 60 pixels. Wrapping alone sets no limit, and a caption such as "Viewable Map
    // Size" could then widen the whole column of fields above and below it.
    label->setFixedWidth(kFieldWidth + 4);
  }

  auto* tools = new QVBoxLayout;
  tools->setSpacing(2);
  Label9 = Caption("Label9", "Tools");
  Frame4 = CaptionlessFrame("Frame4");
  auto* toolButtons = new QVBoxLayout(Frame4);
  toolButtons->setContentsMargins(4, 4, 4, 4);
  toolButtons->setSpacing(2);
  // Makes one tool button and adds it to the frame's column. It must be checkable, since the
  // chosen tool is the button that stays pressed in the exclusive group made at the end.
  auto tool = [toolButtons](const char* name, const QIcon& icon, const char* tip) {
    auto* button = Named<QToolButton>(name);
    button->setCheckable(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(32, 32);
    button->setToolTip(QString::fromLatin1(tip));
    toolButtons->addWidget(button);
    return button;
  };
  Option10 = tool("Option10", DrawToolIcon(), "Draw");
  Option11 = tool("Option11", GetTileToolIcon(), "Get Tile");
  Option12 = tool("Option12", ObjectsToolIcon(), "NPC's Ect...");
  tools->addWidget(Label9);
  tools->addWidget(Frame4);
  tools->addStretch();
  propertiesAndTools->addLayout(tools);

  // ---- Right part: the map view with its scroll bars and the row below.
  auto* right = new QVBoxLayout;
  right->setSpacing(2);
  window->addLayout(right);

  Label20 = Named<QLabel>("Label20");
  // The label shows the image's path. The window takes its size from its contents, so without a
  // fixed width a long path would widen the whole window.
  Label20->setFixedWidth(kMapViewSide + 2 * PixelCanvasWidget::kBorder);
  right->addWidget(Label20);

  auto* view = new QGridLayout;
  view->setSpacing(0);
  Picture1 = Named<PixelCanvasWidget>("Picture1", kMapViewSide, kMapViewSide);
  HScroll1 = ScrollBar("HScroll1", Qt::Horizontal, kMapScrollMaximum);
  VScroll1 = ScrollBar("VScroll1", Qt::Vertical, kMapScrollMaximum);
  HScroll2 = ScrollBar("HScroll2", Qt::Horizontal, kWorldScrollMaximum);
  VScroll2 = ScrollBar("VScroll2", Qt::Vertical, kWorldScrollMaximum);
  view->addWidget(Picture1, 0, 0);
  // The map's bars and the world map's bars share the same two cells, so only one pair is meant to
  // be visible at a time.
  view->addWidget(VScroll1, 0, 1);
  view->addWidget(VScroll2, 0, 1);
  view->addWidget(HScroll1, 1, 0);
  view->addWidget(HScroll2, 1, 0);
  // The map's pair shows first. A widget hidden explicitly stays hidden when the window is shown,
  // until code shows it.
  HScroll2->hide();
  VScroll2->hide();
  right->addLayout(view);

  auto* below = new QHBoxLayout;
  below->setSpacing(8);
  right->addLayout(below);
  auto* zoom = new QGridLayout;
  zoom->setSpacing(2);
  Label15 = Caption("Label15", "Zoom In");
  Label16 = Caption("Label16", "Zoom Out");
  Command4 = Named<QPushButton>("Command4");
  Command5 = Named<QPushButton>("Command5");
  Command4->setIcon(ZoomInIcon());
  Command5->setIcon(ZoomOutIcon());
  for (QPushButton* button : {Command4, Command5}) {
    button->setFixedSize(26, 26);
    button->setIconSize(QSize(20, 20));
  }
  zoom->addWidget(Label15, 0, 0);
  zoom->addWidget(Command4, 0, 1);
  zoom->addWidget(Label16, 1, 0);
  zoom->addWidget(Command5, 1, 1);
  below->addLayout(zoom);

  auto* magnification = new QVBoxLayout;
  magnification->setSpacing(2);
  Label1 = Caption("Label1", "map magnification");
  Text4 = Field("Text4", 48);
  magnification->addWidget(Label1);
  magnification->addWidget(Text4);
  magnification->addStretch();
  below->addLayout(magnification);

  Frame2 = CaptionlessFrame("Frame2");
  Frame2->setFixedSize(14, 14);
  Option6 = Named<QRadioButton>("Option6");
  // The world-map indicator stands alone and is set and cleared by code.
  Option6->setAutoExclusive(false);
  // Frame2 has no layout that would adopt the button, so its parent is set directly; this also
  // makes the frame its owner.
  Option6->setParent(Frame2);
  Option6->hide();
  below->addWidget(Frame2, 0, Qt::AlignTop);

  auto* gridOptions = new QVBoxLayout;
  gridOptions->setSpacing(2);
  Option4 = Named<QRadioButton>("Option4", QStringLiteral("Grid On"));
  Option5 = Named<QRadioButton>("Option5", QStringLiteral("Grid Off"));
  gridOptions->addWidget(Option4);
  gridOptions->addWidget(Option5);
  gridOptions->addStretch();
  below->addLayout(gridOptions);

  Label19 = Caption("Label19", "Notes");
  Text20 = Named<QPlainTextEdit>("Text20");
  // The size stays the same however much text the notes receive; longer text scrolls inside the
  // box.
  Text20->setFixedSize(130, 44);
  below->addWidget(Label19, 0, Qt::AlignTop);
  below->addWidget(Text20, 0, Qt::AlignTop);
  below->addStretch();
  Label26 = Named<QLabel>("Label26");
  // The caption changes at every mouse move over the view, so the label is
  // cheap to repaint: plain text, of a fixed size that holds the longest
  // caption (two eight-digit hex numbers), so that nothing is laid out anew,
  // and filling its own background, so that nothing below it is painted.
  Label26->setTextFormat(Qt::PlainText);
  const int longestCaption = Label26->fontMetrics().horizontalAdvance(QStringLiteral("FFFFFFFF FFFFFFFF"));
  // The caption's width plus 4 pixels of room, and never less than 60 even where the font is
  // narrow.
  Label26->setFixedSize(std::max(60, longestCaption + 4), Label26->sizeHint().height());
  Label26->setAutoFillBackground(true);
  below->addWidget(Label26, 0, Qt::AlignTop);

  // ---- Hidden controls, in a column at the right edge.
  auto* hidden = new QVBoxLayout;
  window->addLayout(hidden);
  // A drawing surface that is not shown itself: what is drawn here reaches the user through
  // SetCommand1PictureFromPicture3, as the icon of the Choose Tile button.
  Picture3 = Named<PixelCanvasWidget>("Picture3", kTilePreviewSide, kTilePreviewSide);
  Text15 = Field("Text15");
  Text36 = Field("Text36");
  Text19 = Field("Text19");
  Text27 = Field("Text27");
  Text28 = Field("Text28");
  Text29 = Field("Text29");
  Text30 = Field("Text30");
  Text31 = Field("Text31");
  Text32 = Field("Text32");
  Text33 = Field("Text33");
  Text34 = Field("Text34");
  Text35 = Field("Text35");
  Text38 = Field("Text38");
  Frame3 = CaptionlessFrame("Frame3");
  auto* chooserLayers = new QVBoxLayout(Frame3);
  Option7 = Named<QRadioButton>("Option7", QStringLiteral("Layer 1"));
  Option8 = Named<QRadioButton>("Option8", QStringLiteral("Layer 2"));
  Option9 = Named<QRadioButton>("Option9", QStringLiteral("Layer 3"));
  chooserLayers->addWidget(Option7);
  chooserLayers->addWidget(Option8);
  chooserLayers->addWidget(Option9);
  for (QWidget* w : std::initializer_list<QWidget*>{Picture3, Text15, Text36, Text19, Text27, Text28, Text29, Text30,
                                                     Text31, Text32, Text33, Text34, Text35, Text38, Frame3}) {
    // Even a hidden control needs a place in a layout, which gives it a parent. Without one nobody
    // would delete it, and showing it would open it as a window of its own. While hidden it takes
    // up no room and still holds its text and sends its signals.
    hidden->addWidget(w);
    w->hide();
  }
  // Hidden apart from the loop because it stands in the property grid, not in the hidden column.
  // Text14, in the same cell, is what shows until Text24 is made visible.
  Text24->hide();

  // Option buttons choose one of their frame (or of the window).
  auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
    // The group belongs to the window and does not own its buttons. The tool buttons depend on it,
    // as they are not exclusive on their own; radio buttons with a common parent would be, but the
    // group doesn't rely on where they stand.
    auto* g = new QButtonGroup(this);
    g->setExclusive(true);
    for (QAbstractButton* b : buttons) g->addButton(b);
  };
  group({Option1, Option2, Option3});
  group({Option10, Option11, Option12});
  group({Option7, Option8, Option9});
  group({Option4, Option5});
}

// Must run exactly once, after the menus and controls are made: Qt keeps each connection
// separately, so a second run would make every handler run twice for one signal.
void Form1::ConnectHandlers() {
  connect(Open, &QAction::triggered, this, &Form1::Open_Click);
  connect(Save, &QAction::triggered, this, &Form1::Save_Click);
  connect(SaveAs, &QAction::triggered, this, &Form1::SaveAs_Click);
  connect(Exit, &QAction::triggered, this, &Form1::Exit_Click);
  connect(Verdance, &QAction::triggered, this, &Form1::Verdance_Click);
  connect(Cinder, &QAction::triggered, this, &Form1::Cinder_Click);
  connect(Clear, &QAction::triggered, this, &Form1::Clear_Click);
  connect(Copy, &QAction::triggered, this, &Form1::Copy_Click);
  connect(Paste, &QAction::triggered, this, &Form1::Paste_Click);
  connect(Memory_Mng, &QAction::triggered, this, &Form1::Memory_Mng_Click);
  connect(Expand, &QAction::triggered, this, &Form1::Expand_Click);
  connect(Dialogue_Patch, &QAction::triggered, this, &Form1::Dialogue_Patch_Click);
  connect(About1, &QAction::triggered, this, &Form1::About1_Click);

  // The list's selection handler runs whenever the selected entry changes.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);

  // The edit layer options and the tool buttons have no click handler in this list, so choosing
  // one runs no code from here.
  ConnectOptionClick(Option4, this, &Form1::Option4_Click);
  ConnectOptionClick(Option5, this, &Form1::Option5_Click);
  ConnectOptionClick(Option7, this, &Form1::Option7_Click);
  ConnectOptionClick(Option8, this, &Form1::Option8_Click);
  ConnectOptionClick(Option9, this, &Form1::Option9_Click);

  // A check box's click handler runs whenever its value changes.
  connect(Check1, &QCheckBox::toggled, this, &Form1::Check1_Click);
  // Ticking a box from code runs its handler too, unless the box already has that value. Check8 is
  // not among these: it is a map property, collected with the texts by ReadPropertyFields.
  connect(Check2, &QCheckBox::toggled, this, &Form1::Check2_Click);
  connect(Check3, &QCheckBox::toggled, this, &Form1::Check3_Click);
  connect(Check4, &QCheckBox::toggled, this, &Form1::Check4_Click);
  connect(Check5, &QCheckBox::toggled, this, &Form1::Check5_Click);
  connect(Check6, &QCheckBox::toggled, this, &Form1::Check6_Click);
  connect(Check7, &QCheckBox::toggled, this, &Form1::Check7_Click);

  // The signal also comes when code moves a bar, and when a new range forces it to: a bar at 100
  // given the maximum 40 jumps to 40 and runs its handler. Setting the bars to 0 before changing
  // their ranges, as the build commands do, avoids that second case.
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
  connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
  connect(HScroll2, &QScrollBar::valueChanged, this, &Form1::HScroll2_Change);
  connect(VScroll2, &QScrollBar::valueChanged, this, &Form1::VScroll2_Change);

  connect(Picture1, &PixelCanvasWidget::mouseDown, this, &Form1::Picture1_MouseDown);
  connect(Picture1, &PixelCanvasWidget::mouseMove, this, &Form1::Picture1_MouseMove);
  connect(Picture1, &PixelCanvasWidget::mouseUp, this, &Form1::Picture1_MouseUp);
  connect(Picture1, &PixelCanvasWidget::clicked, this, &Form1::Picture1_Click);

  // Uses textChanged and not textEdited because the field is hidden: its text is set by code,
  // which textEdited does not report.
  connect(Text38, &QLineEdit::textChanged, this, &Form1::Text38_Change);
}

// Takes a copy of the fields as they stand, saved or not. The texts are not checked or converted,
// so a caller that needs numbers has to parse them and deal with empty or invalid input.
MapPropertyTexts Form1::ReadPropertyFields() const {
  MapPropertyTexts texts;
  for (const PropertyFieldBinding& binding : kPropertyFields)
    texts.*binding.text = (this->*binding.field)->text().toStdString();
  texts.Check8 = Value(Check8);
  return texts;
}

// The reverse of ReadPropertyFields: overwrites every field in the table, and with it anything
// typed there. A record read from the form and written back leaves the form as it was.
void Form1::WritePropertyFields(const MapPropertyTexts& texts) {
  for (const PropertyFieldBinding& binding : kPropertyFields)
    (this->*binding.field)->setText(QString::fromStdString(texts.*binding.text));
  // Only 1 ticks the box; 0 and any other number clear it, which matches the 1 or 0 that Value
  // gives.
  Check8->setChecked(texts.Check8 == 1);
}

int Form1::Value(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// The icon is a copy of the canvas at this moment. Later drawing on Picture3 does not change the
// button, so this has to be called again after each redraw.
void Form1::SetCommand1PictureFromPicture3() {
  Command1->setIcon(QIcon(QPixmap::fromImage(CanvasToImage(Picture3->Canvas()))));
}

// Keeps a list of windows without owning them: each entry is a QPointer, which turns null by
// itself when its window is deleted.
void Form1::AddCompanionWindow(QWidget* window) {
  // Windows made afresh at every opening would otherwise leave one entry
  // each behind them.
  std::erase_if(companions_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  // A window that is already listed is not added again, so registering it at every opening does no
  // harm. The search comes after the sweep, so it compares with windows that still exist.
  if (std::find(companions_.begin(), companions_.end(), window) == companions_.end()) companions_.emplace_back(window);
}

void Form1::closeEvent(QCloseEvent* event) {
  int cancel = 0;
  // The unload step runs before the window closes and reports through its argument: 0 lets the
  // window close, any other value keeps it open.
  Form_Unload(cancel);
  if (cancel != 0) {
    // A close event arrives accepted, so leaving it alone would close the window; it has to be
    // ignored explicitly, and the return keeps the accept below from undoing that.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace ombrivale
