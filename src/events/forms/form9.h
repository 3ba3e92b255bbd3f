#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <string>

#include "events/editor/event_editor_window.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"
#include "mainwindow/forms/unsaved_work.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ombrivale {

// The questions asked before the event script window drops edits not yet
// saved: when it closes (also with the main window), and when "Event
// Editor" or its own offset field lists a script in it afresh.
inline constexpr const char* kUnsavedScriptEditsPrompt =
    "Closing the event script window will erase the changes made in it since it was listed or saved, continue?";
inline constexpr const char* kUnsavedScriptRelistPrompt =
    "Listing the script again will erase the changes made in the event script window since it was listed or saved, "
    "continue?";

class EventGridView;
class EventScriptEditor;
class Form1;

// The event script window: one event script of the open image listed as
// rows of a grid, a command per block of rows, with the offset field that
// lists another script. Controls keep their design names, as members and as
// objectNames; positions are those of the design in twips, 15 to a pixel.
//
// A window object is one loading of the window: its Form_Load lists the
// script once, and opening the window again makes a new object (see
// event_script_window.h). Unload() drops it without asking; closing it asks
// first while its grid holds edits not yet saved. The edits are its
// UnsavedWork: its grid differs from the script as listed or last saved.
class Form9 : public QMainWindow, public EventEditorWindow, public UnsavedWork {
  Q_OBJECT

 public:
  explicit Form9(Form1& form1, QWidget* parent = nullptr);
  ~Form9() override;

  // The grid the listing and the editing work on, which `grid` shows.
  EventGrid& GridModel() { return gridModel_; }
  const EventGrid& GridModel() const { return gridModel_; }
  // The script as loaded.
  EventScriptFields& Fields() { return fields_; }
  const EventScriptFields& Fields() const { return fields_; }

  // The window is gone for the rest of the editor from the moment it is
  // unloaded; the object itself is deleted once control returns to the
  // event loop, so that a handler that unloads its own window can finish.
  bool Unloaded() const { return unloaded_; }
  void Unload();

  // The in-cell editor Text2 as the editing logic handles it; places and
  // sizes in twips on the window's client area.
  std::string EditorText() const override;
  void SetEditorText(const std::string& text) override;
  bool EditorVisible() const override;
  void SetEditorVisible(bool visible) override;
  void FocusEditor() override;
  void MoveEditor(int left, int top) override;
  void ResizeEditor(int width, int height) override;
  // The editor's place and size as last set, in twips (on the screen it
  // stands at the nearest pixels).
  QRect EditorTwips() const { return editorTwips_; }
  // Form1.Text36.
  void SetScriptPositionText(const std::string& decimalText) override;
  // Opens the window afresh: this one is unloaded by it.
  void ReloadWindow() override;
  // The offset field's reload: asks kUnsavedScriptRelistPrompt while the
  // grid holds edits; on Cancel the offset field shows the listed script's
  // offset again.
  bool MayDropUnsavedEdits() override;

  // UnsavedWork: the grid differs from the script as listed or last saved,
  // as long as the window is loaded and lists a script. Giving it up lets
  // the window close or reload without asking again.
  bool HoldsUnsavedWork() const override;
  void GiveUpUnsavedWork() override;
  void ShowKeptWork() override;
  std::string ClosingPrompt() const override;

  // Menus.
  QMenu* File;
  QAction* Save;

  // Controls.
  EventGridView* grid;
  QLabel* Label1;
  QLineEdit* Text3;
  QPushButton *Command2, *Command1;
  // The in-cell editor, hidden while no cell is edited.
  QLineEdit* Text2;
  // Scratch field, never shown.
  QLineEdit* Text1;

 public slots:
  void Form_Load();
  void grid_Click();
  void grid_Scroll();
  void Text2_KeyPress(int KeyAscii);
  void Command2_Click();
  void Command1_Click();
  void Text3_KeyPress(int KeyAscii);
  void Save_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  void ConnectHandlers();
  // The offset field shows the offset of the script listed (empty when none is).
  void ShowListedOffset();
  // Tells the user why the load listed nothing, or not the whole script.
  void ReportLoadEnd(bool imageOpen);
  // The open image still holds, at the script's position, the bytes that
  // were listed (or last saved) there: it may be the image they came from.
  bool ImageHoldsListedScript() const;
  // Asks before a save into an image opened after the script was listed.
  bool ConfirmSavingIntoAnotherImage();

  Form1& form1_;
  EventGrid gridModel_;
  EventScriptFields fields_;
  EventScriptLoad load_;
  // The image the script was listed from (or last saved into): the number
  // the main window's Open gave it, and its path.
  int scriptImageNumber_ = 0;
  std::string scriptImagePath_;
  std::unique_ptr<EventScriptEditor> editor_;
  QRect editorTwips_;
  bool unloaded_ = false;
  // The user agreed that the edits not yet saved may go.
  bool unsavedEditsGivenUp_ = false;
};

}  // namespace ombrivale
