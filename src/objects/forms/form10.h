#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "mainwindow/forms/unsaved_work.h"
#include "objects/data/npc_sprite.h"
#include "objects/data/object_kinds.h"
#include "objects/forms/object_info_links.h"
#include "objects/forms/sprite_picture_box.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QTabBar;

namespace ombrivale {

// The questions asked before fields typed in the window and not yet saved
// are dropped: for another object (or the same one shown afresh), and when
// the window closes (also with the main window).
inline constexpr const char* kUnsavedObjectShowPrompt =
    "Showing another object will erase the changes made in the Object Info window since the object was shown or "
    "saved, continue?";
inline constexpr const char* kUnsavedObjectClosePrompt =
    "Closing the Object Info window will erase the changes made in it since the object was shown or saved, "
    "continue?";

// What the window's fields hold as the user can change them: the six text
// fields (Text1, Text2, Text4, Text5, Text6, Text7), the entry chosen in and
// the text shown by each list (Combo1 to Combo4), the three boxes and the
// option button chosen.
struct ObjectInfoFields {
  std::array<std::string, 6> texts;
  std::array<int, 4> listEntries{};
  std::array<std::string, 4> listTexts;
  std::array<bool, 3> checks{};
  int option = 0;
  bool operator==(const ObjectInfoFields&) const = default;
};

// The "Object Info" window: one object of the selected map at a time, one
// kind per tab (1 "NPC's", 2 "Chests", 3 "Events", 4 "Entrances", 5 "Long
// Entrances"). It keeps no object data of its own: the selected object
// arrives through the main window's request field and hand-over fields
// (ObjectInfoLinks), and its fields are the working copy that Save writes
// back. Controls keep their design names, as members and as objectNames;
// positions are those of the design in twips, 15 to a pixel.
//
// A change that code makes to a control raises its handler at once;
// assigning the value a control already has raises nothing. Filling a list
// selects no entry.
//
// Fields typed since the object was shown (or saved, which shows it again)
// are its UnsavedWork, as long as its Save could write that object: another
// object, another tab or closing the window ask before they go.
class Form10 : public QMainWindow, public UnsavedWork {
  Q_OBJECT

 public:
  explicit Form10(ObjectInfoLinks& links, QWidget* parent = nullptr);
  ~Form10() override;

  // The selected tab, 1 to 5, or 0 when none is; and its kind.
  int SelectedTab() const;
  std::optional<ObjectKind> SelectedKind() const;
  // Makes tab 1-5 the selected one (raising TabStrip1_Click when it changes).
  void SelectTab(int tab);
  // The selected one of Option1 to Option5 (1-5), 0 when none is.
  int SelectedOption() const;

  // True once the user has closed the window: the next load makes a new one.
  bool Unloaded() const { return unloaded_; }

  // The fields as they stand.
  ObjectInfoFields Fields() const;
  // Before another object is requested: asks kUnsavedObjectShowPrompt while
  // typed fields would go. False when the user keeps them.
  bool MayShowAnotherObject();
  // UnsavedWork: fields typed since the object shown was shown, while its
  // Save could write the object.
  bool HoldsUnsavedWork() const override;
  void GiveUpUnsavedWork() override;
  void ShowKeptWork() override;
  std::string ClosingPrompt() const override;

  // What "Event Editor" opens for an NPC or an event trigger; until one is
  // set the menu does nothing.
  void SetEventEditorOpener(std::function<void()> open) { openEventEditor_ = std::move(open); }

  // The record in the hand-over fields, shown on the selected tab's
  // controls, the scroll bar brought to the requested object.
  void ShowObjectInfo();
  // Shows, hides, captions and places the controls for the selected tab.
  void LayoutObjectInfoTab();
  // Fills the contents list with the 256 item names of the image.
  void FillChestItemList();
  // Reads the sprite colours, hands the sprite position over and draws the
  // selected NPC's sprite.
  void RedrawSpritePreview();
  // Draws the first frame of the sprite in Text7, palette Text2, from the
  // graphics at the handed-over position, six times enlarged.
  void DrawNpcSpritePreview(const SpriteColours& colours);

  // Menus.
  QMenu *File, *Event;
  QAction *Save, *Event_Editor;

  // Controls.
  QTabBar* TabStrip1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label10, *Label11, *Label12;
  QLineEdit *Text1, *Text2, *Text4, *Text5, *Text6, *Text7;
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
  QCheckBox *Check1, *Check2, *Check3;
  QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5;
  SpritePictureBox* Picture1;
  QScrollBar* HScroll1;
  QFrame *Line1, *Line2, *Line3, *Line4, *Line5, *Line6;

 public slots:
  void Form_Load();
  void TabStrip1_Click();
  void HScroll1_Change();
  void Save_Click();
  void Event_Editor_Click();
  void Text2_Change();
  void Text7_Change();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  void ConnectHandlers();
  void RefillNpcLists();
  void ShowRecordFields(ObjectKind kind);
  // Selects option button 1-5, or none for 0.
  void SelectOption(int option);
  // The design places each field over the right part of the label beside
  // it: the label's caption ends short of the field, so that it neither runs
  // under the field nor touches it, and breaks onto a further line where it
  // does not fit the room left.
  void KeepCaptionsClearOfFields();

  ObjectInfoLinks& links_;
  QButtonGroup* options_ = nullptr;
  // The last frame decoded; a smaller frame leaves the rows below it.
  SpritePixels spritePixels_{};
  std::function<void()> openEventEditor_;
  bool unloaded_ = false;
  // The fields as the last display showed them, and its tab.
  std::optional<ObjectInfoFields> shownFields_;
  int shownTab_ = 0;
};

}  // namespace ombrivale
