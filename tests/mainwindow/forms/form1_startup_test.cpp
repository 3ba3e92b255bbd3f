/*
 * Checks a newly built main window: first its names, captions, starting state and arrangement,
 * then what its controls do while no image is open. The fixture's constructor gives each test a
 * fresh Form1 together with message boxes and file dialogs that record what was asked, so an empty
 * record proves that a command asked nothing. Tests act on the control members directly and then
 * read the state struct or the controls, since the handlers run before the triggering call
 * returns. The window stays unshown except in the tests of layout and closing, which call show()
 * themselves.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <utility>
#include <vector>

#include "mainwindow/forms/form1_fixture.h"
#include "platform/qt/toolkit_colour.h"

namespace ombrivale::testing {
namespace {

using Form1StartUp = Form1Test;

// Pairs each control with the name it must carry, upcast to QObject* so that buttons, fields,
// scroll bars and frames fit one list. The numbering has gaps (there is no Text26 or Picture2), so
// the list is written out instead of generated. Most labels are left to the caption test, which
// looks them up by name itself.
std::vector<std::pair<const char*, QObject*>> DesignNames(Form1& f) {
  return {
      {"Combo1", f.Combo1},     {"Command1", f.Command1}, {"Command2", f.Command2}, {"Command3", f.Command3},
      {"Command4", f.Command4}, {"Command5", f.Command5}, {"Option1", f.Option1},   {"Option2", f.Option2},
      {"Option3", f.Option3},   {"Option4", f.Option4},   {"Option5", f.Option5},   {"Option6", f.Option6},
      {"Option7", f.Option7},   {"Option8", f.Option8},   {"Option9", f.Option9},   {"Option10", f.Option10},
      {"Option11", f.Option11}, {"Option12", f.Option12}, {"Check1", f.Check1},     {"Check2", f.Check2},
      {"Check3", f.Check3},     {"Check4", f.Check4},     {"Check5", f.Check5},     {"Check6", f.Check6},
      {"Check7", f.Check7},     {"Check8", f.Check8},     {"Text1", f.Text1},       {"Text2", f.Text2},
      {"Text3", f.Text3},       {"Text4", f.Text4},       {"Text5", f.Text5},       {"Text6", f.Text6},
      {"Text7", f.Text7},       {"Text8", f.Text8},       {"Text9", f.Text9},       {"Text10", f.Text10},
      {"Text11", f.Text11},     {"Text12", f.Text12},     {"Text13", f.Text13},     {"Text14", f.Text14},
      {"Text15", f.Text15},     {"Text16", f.Text16},     {"Text17", f.Text17},     {"Text18", f.Text18},
      {"Text19", f.Text19},     {"Text20", f.Text20},     {"Text21", f.Text21},     {"Text22", f.Text22},
      {"Text23", f.Text23},     {"Text24", f.Text24},     {"Text25", f.Text25},     {"Text27", f.Text27},
      {"Text28", f.Text28},     {"Text29", f.Text29},     {"Text30", f.Text30},     {"Text31", f.Text31},
      {"Text32", f.Text32},     {"Text33", f.Text33},     {"Text34", f.Text34},     {"Text35", f.Text35},
      {"Text36", f.Text36},     {"Text37", f.Text37},     {"Text38", f.Text38},     {"Text39", f.Text39},
      {"Text40", f.Text40},     {"Text41", f.Text41},     {"Text42", f.Text42},     {"Text43", f.Text43},
      {"Text44", f.Text44},     {"Text45", f.Text45},     {"Text46", f.Text46},     {"Picture1", f.Picture1},
      {"Picture3", f.Picture3}, {"HScroll1", f.HScroll1}, {"HScroll2", f.HScroll2}, {"VScroll1", f.VScroll1},
      {"VScroll2", f.VScroll2}, {"Frame1", f.Frame1},     {"Frame2", f.Frame2},     {"Frame3", f.Frame3},
      {"Frame4", f.Frame4},     {"Label20", f.Label20},   {"Label26", f.Label26},   {"Label27", f.Label27},
      {"Label28", f.Label28},   {"Label29", f.Label29},   {"Label30", f.Label30},
  };
}

// Looks at each control from both sides: the member must carry the name, and a search by that name
// must lead back to the same member.
TEST_F(Form1StartUp, EveryControlIsReachableByItsDesignName) {
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(form->windowTitle(), "Ombrivale Map Editor 1.00");
  for (const auto& [name, member] : DesignNames(*form)) {
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(member, nullptr) << name;
    EXPECT_EQ(member->objectName(), name);
    // findChild searches the whole tree below the window and returns one match. It therefore fails
    // for a control that was never parented into the window, and can also fail when a second
    // object bears the same name.
    EXPECT_EQ(form->findChild<QObject*>(name), member) << name;
  }
}

// Captions are compared as whole strings, so the leading space of " Edit Layer" counts and a
// tidied caption fails here.
TEST_F(Form1StartUp, LabelsAndCaptionsAreThoseOfTheDesign) {
  struct Label {
    const char* name;
    QLabel* member;
    const char* text;
  };
  // Label20 and Label26 start empty because their text comes at run time; Label26, for one, takes
  // the cell under the mouse once the mouse moves over the view.
  const std::vector<Label> labels = {
      {"Label1", form->Label1, "map magnification"}, {"Label2", form->Label2, "Layer1"},
      {"Label3", form->Label3, "Layer2"},            {"Label4", form->Label4, "Tile Formations"},
      {"Label5", form->Label5, "Tilesets"},          {"Label6", form->Label6, "Map Data Location"},
      {"Label7", form->Label7, "Palette"},           {"Label8", form->Label8, "Select Map"},
      {"Label9", form->Label9, "Tools"},             {"Label11", form->Label11, "Monster Set"},
      {"Label12", form->Label12, "Song"},            {"Label13", form->Label13, " Edit Layer"},
      {"Label14", form->Label14, "Choose Tile"},     {"Label15", form->Label15, "Zoom In"},
      {"Label16", form->Label16, "Zoom Out"},        {"Label17", form->Label17, "Animated Tileset"},
      {"Label18", form->Label18, "Viewable Map Size"}, {"Label19", form->Label19, "Notes"},
      {"Label20", form->Label20, ""},                {"Label21", form->Label21, "Map Width"},
      {"Label22", form->Label22, "Map Height"},      {"Label23", form->Label23, "Layer 3"},
      {"Label24", form->Label24, "Left Shift"},      {"Label25", form->Label25, "Layer Priorities"},
      {"Label26", form->Label26, ""},                {"Label31", form->Label31, "Upward Shift"},
      {"Label32", form->Label32, "Scoll Index"},     {"Label33", form->Label33, "Battle BG"},
      {"Label34", form->Label34, "View Layer"},
  };
  // The lookup by name ties the member to its object name, so the text check on the next line is
  // known to concern the label of that name.
  for (const Label& label : labels) {
    EXPECT_EQ(form->findChild<QLabel*>(label.name), label.member) << label.name;
    EXPECT_EQ(label.member->text(), label.text) << label.name;
  }

  // QAbstractButton is the common base of push buttons, radio buttons and check boxes, so one
  // table covers them all. Command1 has no text because it shows a picture of the chosen tile as
  // its icon.
  const std::vector<std::pair<QAbstractButton*, const char*>> buttons = {
      {form->Command3, "Build Tileset"}, {form->Command2, "Build/Refresh Map"},
      {form->Command1, ""},              {form->Command4, ""},
      {form->Command5, ""},              {form->Option1, "Layer 1"},
      {form->Option2, "Layer 2"},        {form->Option3, "Layer 3"},
      {form->Option4, "Grid On"},        {form->Option5, "Grid Off"},
      {form->Check1, "NPC's"},           {form->Check2, "Treasure"},
      {form->Check3, "Events"},          {form->Check4, "Entrance"},
      {form->Check5, "Layer 1"},         {form->Check6, "Layer 2"},
      {form->Check7, "Layer 3"},         {form->Check8, "Enable Battles"},
  };
  for (const auto& [button, text] : buttons) EXPECT_EQ(button->text(), text) << button->objectName().toStdString();

  EXPECT_EQ(form->Option10->toolTip(), "Draw");
  EXPECT_EQ(form->Option11->toolTip(), "Get Tile");
  EXPECT_EQ(form->Option12->toolTip(), "NPC's Ect...");
  // The three tools are told apart by icon alone, so a missing icon would leave a blank button
  // whose tool tip is the only clue.
  for (QToolButton* tool : {form->Option10, form->Option11, form->Option12}) {
    EXPECT_TRUE(tool->text().isEmpty());
    EXPECT_FALSE(tool->icon().isNull());
  }
}

// Checks the menus in three passes: the bar with its titles and actions, then the object names,
// then the place of the separator in the File menu.
TEST_F(Form1StartUp, MenusCarryTheirCaptionsAndNoShortcutKeys) {
  struct Item {
    QMenu* menu;
    const char* menuCaption;
    std::vector<std::pair<QAction*, const char*>> items;
  };
  // The order of the outer list matters, since entry m is compared with position m of the menu
  // bar. The order inside a menu is not checked; an item only has to be in its menu.
  const std::vector<Item> menus = {
      {form->File,
       "&File",
       {{form->Open, "&Open"}, {form->Save, "&Save"}, {form->SaveAs, "Save &As"}, {form->Exit, "E&xit"}}},
      {form->Mode, "&Mode 7", {{form->Verdance, "World of Verdance"}, {form->Cinder, "World of Cinder"}}},
      {form->Options,
       "&Options",
       {{form->Clear, "Clear Map"}, {form->Copy, "Copy Tile Formations"}, {form->Paste, "Paste Tile Formation"}}},
      {form->Mem, "&Memory Managment", {{form->Memory_Mng, "Memory Manager"}, {form->Expand, "Expand Rom to 32mbit"}}},
      {form->Patches, "Apply Patches", {{form->Dialogue_Patch, "Dialogue Patch"}}},
      {form->About, "&About", {{form->About1, "&About"}}},
  };
  const QList<QAction*> bar = form->menuBar()->actions();
  // ASSERT, because the loop below indexes the bar by the positions of the table. The cast is
  // needed as Qt's sizes are signed and the vector's are not.
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(bar[static_cast<qsizetype>(m)]->menu(), menus[m].menu);
    EXPECT_EQ(menus[m].menu->title(), menus[m].menuCaption);
    // The menu is searched under whatever name it has, which shows that it belongs to the window
    // and that the name finds no other menu. Whether the name is the right one is settled by the
    // table further down.
    EXPECT_EQ(form->findChild<QMenu*>(menus[m].menu->objectName()), menus[m].menu);
    for (const auto& [action, caption] : menus[m].items) {
      EXPECT_EQ(action->text(), caption);
      EXPECT_EQ(form->findChild<QAction*>(action->objectName()), action) << caption;
      // An ampersand in a caption gives only a menu mnemonic; this line rules out a separate key
      // such as Ctrl+S that would work without opening the menu.
      EXPECT_TRUE(action->shortcut().isEmpty()) << caption;
      EXPECT_TRUE(menus[m].menu->actions().contains(action)) << caption;
    }
  }
  // QObject* lets menus, actions and the separator share one table of names.
  const std::vector<std::pair<QObject*, const char*>> menuNames = {
      {form->File, "File"},       {form->Mode, "Mode"},          {form->Options, "Options"},
      {form->Mem, "Mem"},         {form->Patches, "Patches"},    {form->About, "About"},
      {form->Open, "Open"},       {form->Save, "Save"},          {form->SaveAs, "SaveAs"},
      {form->Exit, "Exit"},       {form->Verdance, "Verdance"},  {form->Cinder, "Cinder"},
      {form->Clear, "Clear"},     {form->Copy, "Copy"},          {form->Paste, "Paste"},
      {form->Memory_Mng, "Memory_Mng"}, {form->Expand, "Expand"}, {form->Dialogue_Patch, "Dialogue_Patch"},
      {form->About1, "About1"},   {form->menuspace1, "menuspace1"},
  };
  for (const auto& [object, name] : menuNames) EXPECT_EQ(object->objectName(), name);
  EXPECT_TRUE(form->menuspace1->isSeparator());
  // Index 3 leaves exactly three actions above the separator in the File menu.
  EXPECT_EQ(form->File->actions().indexOf(form->menuspace1), 3);
}

// Pins the values that other tests rely on without setting them, such as zoom 1, the Draw tool,
// edit layer 1 and the grid turned off.
TEST_F(Form1StartUp, StateAndControlsAfterLoad) {
  // A reference to the live state, not a snapshot; nothing in this test changes it after
  // construction.
  const EditorState& s = state();
  EXPECT_FALSE(s.FileOpen);
  EXPECT_FALSE(s.MapLoaded);
  EXPECT_TRUE(s.Saved);
  EXPECT_FALSE(s.WorldMapMode);
  EXPECT_FALSE(s.WorldMapSave);
  // Exact comparison is fine here, as 1.0 has an exact float representation.
  EXPECT_EQ(s.Zoom, 1.0f);
  // Ticking the three layer boxes ran their handlers.
  EXPECT_TRUE(s.LayerViewChanged);
  const PatchFlags& flags = s.PatchFlags;
  for (bool flag : flags.a) EXPECT_FALSE(flag);
  EXPECT_FALSE(flags.dialoguePatched || flags.b0 || flags.b2 || flags.b3 || flags.b4);

  // The map list: all 414 maps, none selected, closed until an image is open.
  EXPECT_FALSE(form->Combo1->isEnabled());
  EXPECT_FALSE(form->Combo1->isEditable());
  // The indexes run from 0 to 413, so the last entry is "map 413". ASSERT stops here on a wrong
  // count, which would only make the item checks below fail as well.
  ASSERT_EQ(form->Combo1->count(), 414);
  EXPECT_EQ(form->Combo1->itemText(0), "map 0");
  EXPECT_EQ(form->Combo1->itemText(1), "map 1");
  EXPECT_EQ(form->Combo1->itemText(413), "map 413");
  // With no current entry, a later selection of map 0 is still a change of index and raises the
  // combo box's signal.
  EXPECT_EQ(form->Combo1->currentIndex(), -1);

  // Option5, Option1 and Option10 are all checked at once, so grid, edit layer and tool must be
  // three separate exclusive groups. If two of them shared a parent without groups of their own,
  // checking one button would clear another.
  EXPECT_TRUE(form->Option5->isChecked());
  EXPECT_FALSE(form->Option4->isChecked());
  EXPECT_TRUE(form->Option1->isChecked());
  EXPECT_TRUE(form->Option10->isChecked());
  EXPECT_FALSE(form->Option11->isChecked() || form->Option12->isChecked());
  for (QCheckBox* box : {form->Check5, form->Check6, form->Check7}) EXPECT_TRUE(box->isChecked());
  for (QCheckBox* box : {form->Check1, form->Check2, form->Check3, form->Check4, form->Check8}) {
    EXPECT_FALSE(box->isChecked());
  }
  // Check8 is left out here, as it has no marker colour; the four overlay boxes must start with
  // the plain button face because none of them is ticked.
  for (QCheckBox* box : {form->Check1, form->Check2, form->Check3, form->Check4})
    EXPECT_EQ(BackColour(box), ToolkitColourToQColor(kButtonFaceColour));

  // A field missing from this list is either checked separately, like Text4 and Text20, or not
  // covered by this test.
  for (QLineEdit* field :
       {form->Text1,  form->Text2,  form->Text3,  form->Text5,  form->Text6,  form->Text7,  form->Text8,
        form->Text9,  form->Text10, form->Text11, form->Text12, form->Text13, form->Text14, form->Text15,
        form->Text16, form->Text17, form->Text18, form->Text21, form->Text22, form->Text23, form->Text25,
        form->Text37, form->Text39, form->Text40, form->Text41, form->Text42, form->Text43, form->Text44,
        form->Text45, form->Text46})
    EXPECT_EQ(field->text(), "0") << field->objectName().toStdString();
  EXPECT_EQ(form->Text4->text(), "1");
  // Text20 is a multi-line field, hence toPlainText(); it starts with a single space, not empty.
  EXPECT_EQ(form->Text20->toPlainText(), " ");

  // HScroll1 counts in map cells, not pixels: its value is added to the view column, so value 4
  // puts map column 7 at view column 3.
  EXPECT_EQ(form->HScroll1->maximum(), 128);
  EXPECT_EQ(form->VScroll1->maximum(), 128);
  EXPECT_EQ(form->HScroll2->maximum(), 224);
  EXPECT_EQ(form->VScroll2->maximum(), 224);
  for (QScrollBar* bar : {form->HScroll1, form->VScroll1, form->HScroll2, form->VScroll2}) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->value(), 0);
  }
  // 512 pixels hold 16 cells of 32 pixels at zoom 1, in both directions.
  EXPECT_EQ(form->Picture1->Canvas().Width(), 512);
  EXPECT_EQ(form->Picture1->Canvas().Height(), 512);
  EXPECT_EQ(form->Picture3->Canvas().Width(), 64);
  for (QWidget* control : form->MapControlGroup()) EXPECT_TRUE(control->isEnabled());
}

// isHidden() reads a widget's own flag. The window itself is not shown here, so isVisible() would
// be false for every control and could not tell the two lists apart.
TEST_F(Form1StartUp, HiddenControlsAreHiddenAndTheRestShown) {
  const std::vector<QWidget*> hidden = {form->Picture3, form->Text15, form->Text36, form->Text19, form->Text27,
                                        form->Text28,   form->Text29, form->Text30, form->Text31, form->Text32,
                                        form->Text33,   form->Text34, form->Text35, form->Text38, form->Text24,
                                        form->Frame3,   form->HScroll2, form->VScroll2, form->Option6};
  // A control inside a hidden frame does not count as hidden by itself, so each one listed here
  // must have been hidden individually.
  for (QWidget* w : hidden) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  const std::vector<QWidget*> shown = {form->Combo1,   form->Command1, form->Command2, form->Command3, form->Command4,
                                       form->Command5, form->Frame1,   form->Frame2,   form->Frame4,   form->Picture1,
                                       form->HScroll1, form->VScroll1, form->Text14,   form->Text20,   form->Text4,
                                       form->Label20,  form->Label26,  form->Option4,  form->Option5,  form->Check8};
  for (QWidget* w : shown) EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
}

// Where a control stands, in the window's own coordinates.
QRect PlaceOf(const Form1& form, const QWidget* w) { return QRect(w->mapTo(&form, QPoint(0, 0)), w->size()); }

// Compares places relative to each other instead of fixed coordinates, so fonts and styles may
// differ between systems. QRect's right() and bottom() name the last pixel inside the rectangle,
// so a strict "less than" means no overlap while still allowing two controls to touch.
TEST_F(Form1StartUp, ArrangementPutsTheViewRightOfTheCommandsAndGrid) {
  // Layouts give their widgets final places only once the window is shown and its events have run;
  // measuring earlier would read provisional geometry.
  form->show();
  QApplication::processEvents();
  const QRect view = PlaceOf(*form, form->Picture1);
  // The border adds 2 pixels on each side: 512 + 2 + 2 = 516.
  EXPECT_EQ(view.size(), QSize(516, 516)) << "512 x 512 pixels inside a 2-pixel border";

  // Command area and property grid on the left, the view on the right.
  for (QWidget* w : {static_cast<QWidget*>(form->Combo1), static_cast<QWidget*>(form->Command3),
                     static_cast<QWidget*>(form->Check4), static_cast<QWidget*>(form->Text11),
                     static_cast<QWidget*>(form->Text41), static_cast<QWidget*>(form->Frame4)})
    EXPECT_LT(PlaceOf(*form, w).right(), view.left()) << w->objectName().toStdString();
  // The list at the top, the buttons below it, the grid below the buttons.
  EXPECT_LT(PlaceOf(*form, form->Combo1).bottom(), PlaceOf(*form, form->Command3).top());
  EXPECT_LT(PlaceOf(*form, form->Command3).bottom(), PlaceOf(*form, form->Command2).top());
  EXPECT_LT(PlaceOf(*form, form->Command2).bottom(), PlaceOf(*form, form->Check5).top());
  EXPECT_LT(PlaceOf(*form, form->Check5).bottom(), PlaceOf(*form, form->Text2).top());
  EXPECT_LT(PlaceOf(*form, form->Text2).bottom(), PlaceOf(*form, form->Text41).top());
  // Columns of the grid: Layer1, Layer2, Layer 3 from left to right.
  EXPECT_LT(PlaceOf(*form, form->Text2).right(), PlaceOf(*form, form->Text1).left());
  EXPECT_LT(PlaceOf(*form, form->Text1).right(), PlaceOf(*form, form->Text21).left());
  EXPECT_LT(PlaceOf(*form, form->Text2).right(), PlaceOf(*form, form->Frame4).left());

  // The path above the view, scroll bars along its bottom and right edge,
  // the small controls below it.
  EXPECT_LE(PlaceOf(*form, form->Label20).bottom(), view.top());
  const QRect h = PlaceOf(*form, form->HScroll1);
  const QRect v = PlaceOf(*form, form->VScroll1);
  // The horizontal bar must match the view's left edge and width exactly; of the vertical bar only
  // the top edge and the side are fixed.
  EXPECT_EQ(h.left(), view.left());
  EXPECT_EQ(h.width(), view.width());
  EXPECT_GT(h.top(), view.bottom());
  EXPECT_EQ(v.top(), view.top());
  EXPECT_GT(v.left(), view.right());
  // The casts give the braced list one element type; without them a list of mixed widget classes
  // does not compile.
  for (QWidget* w : {static_cast<QWidget*>(form->Command4), static_cast<QWidget*>(form->Text4),
                     static_cast<QWidget*>(form->Option5), static_cast<QWidget*>(form->Text20)})
    EXPECT_GT(PlaceOf(*form, w).top(), h.bottom()) << w->objectName().toStdString();

  // The world-map stand-ins take the place of the map's controls.
  form->Text24->show();
  form->HScroll2->show();
  form->VScroll2->show();
  // Lets the layout settle again, as showing a widget only requests a new arrangement.
  QApplication::processEvents();
  // Equal rectangles mean both the same place and the same size, so switching between the two sets
  // of controls makes nothing jump.
  EXPECT_EQ(PlaceOf(*form, form->Text24), PlaceOf(*form, form->Text14));
  EXPECT_EQ(PlaceOf(*form, form->HScroll2), h);
  EXPECT_EQ(PlaceOf(*form, form->VScroll2), v);
}

// Draws a known picture into the hidden preview canvas, copies it to the button and reads it back
// from the button's icon.
TEST_F(Form1StartUp, ChooseTileButtonShowsThePreviewPicture) {
  EXPECT_EQ(form->Command1->iconSize(), QSize(64, 64));
  form->Picture3->Canvas().Fill(0x00FF00);
  // One pixel of another colour in the corner shows that the picture arrives unshifted and
  // unscaled, which a plain fill could not reveal.
  form->Picture3->Canvas().SetPixel(0, 0, 0xFF0000);
  form->SetCommand1PictureFromPicture3();
  const QImage shown = form->Command1->icon().pixmap(QSize(64, 64)).toImage();
  // ASSERT, because the far corner (63, 63) exists only in a picture of full size.
  ASSERT_EQ(shown.size(), QSize(64, 64));
  // The canvas takes colours as 0xRRGGBB, while QImage::pixel() returns them with alpha on top:
  // 0xFF0000 comes back as 0xFFFF0000.
  EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(shown.pixel(63, 63), 0xFF00FF00u);
}

// Goes through ticking and clearing for each box, and through two ways of doing it: by code with
// setChecked() and as the user does with click().
TEST_F(Form1StartUp, OverlayBoxesTakeTheirMarkerColourWhileTicked) {
  struct Case {
    QCheckBox* box;
    QColor ticked;
  };
  const Case cases[] = {
      {form->Check1, QColor(255, 0, 0)},
      {form->Check2, QColor(255, 255, 0)},
      {form->Check3, QColor(0, 0, 255)},
      {form->Check4, QColor(0, 255, 0)},
  };
  // The colour to return to is read from the running palette, so the test does not depend on the
  // desktop's theme.
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (const Case& c : cases) {
    c.box->setChecked(true);
    EXPECT_EQ(BackColour(c.box), c.ticked) << c.box->objectName().toStdString();
    c.box->click();  // the user clears it
    EXPECT_EQ(BackColour(c.box), face) << c.box->objectName().toStdString();
  }
  // No image is open here, and toggling an overlay must not raise a complaint about that.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form1StartUp, LayerBoxesMarkTheLayerChoiceChangedEitherWay) {
  for (QCheckBox* box : {form->Check5, form->Check6, form->Check7}) {
    // The flag is already true after start-up, so it has to be cleared before every step;
    // otherwise a handler that did nothing would pass.
    state().LayerViewChanged = false;
    box->click();
    // The boxes start ticked, so a click clears them. This confirms that the step tested the
    // clearing direction.
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(state().LayerViewChanged) << box->objectName().toStdString();
    state().LayerViewChanged = false;
    box->setChecked(true);
    EXPECT_TRUE(state().LayerViewChanged) << box->objectName().toStdString();
    // Ticking a ticked box changes nothing and raises nothing.
    state().LayerViewChanged = false;
    // Qt emits a toggle signal only when the checked state really changes, so the handler does not
    // run here.
    box->setChecked(true);
    EXPECT_FALSE(state().LayerViewChanged);
  }
}

// Runs the commands one after another on the same window and checks the result once at the end, so
// an effect of any of them shows unless a later one undoes it.
TEST_F(Form1StartUp, NothingHappensBeforeAnImageIsOpen) {
  // trigger() and click() do nothing on a disabled command, so this holds whether a command is
  // disabled or its handler returns early.
  for (QAction* command : {form->Save, form->SaveAs, form->Clear, form->Verdance, form->Cinder, form->Expand,
                           form->Dialogue_Patch})
    command->trigger();
  form->Command3->click();
  form->Command2->click();
  form->Option4->click();
  form->Option5->click();
  form->Command1->click();
  // Called directly, so the handler itself is tested without a mouse event or a position.
  form->Picture1_Click();

  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(state().FileOpen);
  EXPECT_FALSE(state().MapLoaded);
  EXPECT_FALSE(state().WorldMapMode);
  EXPECT_FALSE(state().WorldMapSave);
  EXPECT_TRUE(state().Saved);
  EXPECT_FALSE(state().Image.IsOpen());
  EXPECT_TRUE(form->Text24->isHidden());
  EXPECT_FALSE(form->HScroll1->isHidden());

  // A selection by code with no image open only leaves world-map mode.
  state().WorldMapMode = true;
  // Both flags are set by hand, since without an image the menu commands cannot set them; only
  // then is their clearing visible.
  state().WorldMapSave = true;
  // The list is disabled for the user, but setCurrentIndex() still works from code. Going from -1
  // to 7 is a change, so the handler runs.
  form->Combo1->setCurrentIndex(7);
  EXPECT_FALSE(state().WorldMapMode);
  EXPECT_FALSE(state().WorldMapSave);
  // The number stays 0 instead of becoming 7, so the handler stops before it takes over the
  // selection.
  EXPECT_EQ(state().MapNumber, 0);
  EXPECT_FALSE(state().MapLoaded);
  EXPECT_EQ(form->Text2->text(), "0");
  EXPECT_TRUE(boxes.shown.empty());
}

// Registers three windows, destroys the middle one, and closes the main window through the Exit
// command.
TEST_F(Form1StartUp, ClosingTheMainWindowClosesTheProgramsOtherWindows) {
  // These windows are locals and die at the end of the test body, before the fixture destroys the
  // form. The form must therefore not touch a companion that is already gone.
  QWidget chooser, objectInfo;
  auto* dropped = new QWidget;
  form->AddCompanionWindow(&chooser);
  // Registered between the other two, so a loop that stopped at the missing window would leave
  // objectInfo open.
  form->AddCompanionWindow(dropped);
  form->AddCompanionWindow(&objectInfo);
  form->show();
  chooser.show();
  objectInfo.show();
  delete dropped;  // a window that is gone already is passed over

  form->Exit->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_FALSE(objectInfo.isVisible());
  // With nothing painted there is nothing to ask about.
  EXPECT_TRUE(boxes.shown.empty());
}

// Uses close() on the window itself, the route of the title bar's close button, where the test
// above uses the menu.
TEST_F(Form1StartUp, ClosingTheWindowDirectlyClosesTheOthersToo) {
  QWidget palette;
  form->AddCompanionWindow(&palette);
  form->show();
  palette.show();
  // Without an open image nothing can be lost.
  state().Saved = false;
  // close() returns false when the window refuses to close, so this also shows that the unsaved
  // mark alone does not hold it back.
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(palette.isVisible());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ombrivale::testing
