#include "events/forms/form9.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "core/hex_text.h"
#include "events/editor/event_script_editor.h"
#include "events/forms/event_grid_view.h"
#include "events/forms/event_script_window.h"
#include "mainwindow/forms/form1.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/menus.h"
#include "platform/qt/twips.h"

namespace ombrivale {

namespace {

// The window's client area as designed, in twips.
constexpr int kClientWidth = 8745;
constexpr int kClientHeight = 3150;

// A control of the client area at its design position (twips).
template <class Widget, class... Args>
Widget* Place(QWidget* client, const char* name, int left, int top, int width, int height, Args&&... args) {
  // Qt widget constructors take the parent last, so the extra arguments go in front of it. The
  // client owns the widget from here on.
  auto* widget = new Widget(std::forward<Args>(args)..., client);
  widget->setObjectName(QString::fromLatin1(name));
  // At 15 twips to a pixel, a left of 7440 becomes 496 and a width of 1215 becomes 81.
  widget->setGeometry(NearestPixel(left), NearestPixel(top), NearestPixel(width), NearestPixel(height));
  return widget;
}

// The character code a key press gives a text field's key handler: 13 for
// Enter, the typed character otherwise, 0 for keys that type nothing.
int KeyAsciiOf(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return kEnterKey;
  const QString text = key.text();
  // Only the first UTF-16 unit counts. An arrow key has no text and gives 0, which the event
  // filter does not pass on.
  return text.isEmpty() ? 0 : text.at(0).unicode();
}

constexpr const char* kNoImagePrompt = "No image is open, so there is no event script to list.";
constexpr const char* kNoScriptPrompt =
    "No event script is selected: show an NPC or an event trigger in the Object Info window first.";
constexpr const char* kPastImageEndPrompt = "The event script position lies past the end of the image.";
constexpr const char* kImageEndPrompt =
    "The image ends before the event script's closing FE byte; the listing stops at the end of the image.";
constexpr const char* kScriptGonePrompt =
    "The image no longer holds the event script listed here (was another image opened?), so the script is not "
    "saved.";

}  // namespace

Form9::Form9(Form1& form1, QWidget* parent) : QMainWindow(parent, Qt::Window), form1_(form1) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(QStringLiteral("Form9"));
  UseEditorFont(*this);
  BuildMenus();
  BuildControls();
  // The window keeps its designed size: resizing it would only add empty
  // space, so its frame offers none.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Comes after both builders, because it uses the menu item, the grid and the buttons they
  // create.
  ConnectHandlers();
}

// The view goes first: it stops following the grid, which goes with the
// window's other members.
Form9::~Form9() {
  // The editor works on the grid model and the window, so it goes while both still exist.
  editor_.reset();
  // Left to the QWidget base, the view would be deleted only after gridModel_ had been destroyed.
  // Deleting a child also takes it out of its parent, so it is not deleted twice.
  delete grid;
}

void Form9::BuildMenus() {
  File = AddMenu(*menuBar(), "File", "File");
  Save = AddMenuItem(*File, this, "Save", "Save");
}

void Form9::BuildControls() {
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("Form9Client"));
  // The fixed size is what the layout constraint set in the constructor holds the window to: 583
  // by 210 pixels.
  client->setFixedSize(NearestPixel(kClientWidth), NearestPixel(kClientHeight));
  setCentralWidget(client);

  grid = new EventGridView(gridModel_, client);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setGeometry(NearestPixel(EventGrid::kLeft), NearestPixel(EventGrid::kTop), NearestPixel(EventGrid::kWidth),
                    NearestPixel(EventGrid::kHeight));

  Label1 = Place<QLabel>(client, "Label1", 7440, 360, 1215, 255, QStringLiteral("Event Offset"));
  Text3 = Place<QLineEdit>(client, "Text3", 7440, 720, 1215, 375);
  Command2 = Place<QPushButton>(client, "Command2", 7440, 1200, 1215, 375, QStringLiteral("Add Item"));
  Command1 = Place<QPushButton>(client, "Command1", 7440, 1680, 1215, 375, QStringLiteral("Remove Item"));

  Text2 = Place<QLineEdit>(client, "Text2", 1800, 3000, 975, 495, QStringLiteral("Text2"));
  // Place sets the widget directly, not through MoveEditor and ResizeEditor, so the same numbers
  // are recorded here by hand. The two must agree until the editor first moves the field.
  editorTwips_ = QRect(1800, 3000, 975, 495);
  Text2->setFont(grid->font());
  Text2->hide();
  // The field and the grid are siblings; the field has to be on top to cover the cell being
  // edited.
  Text2->raise();
  Text1 = Place<QLineEdit>(client, "Text1", 5280, 3000, 975, 495, QStringLiteral("Text1"));
  Text1->hide();
}

void Form9::ConnectHandlers() {
  connect(Save, &QAction::triggered, this, &Form9::Save_Click);
  connect(grid, &EventGridView::clicked, this, &Form9::grid_Click);
  connect(grid, &EventGridView::scrolled, this, &Form9::grid_Scroll);
  connect(Command2, &QPushButton::clicked, this, &Form9::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form9::Command1_Click);
  // A filter sees the key before the field does, which the field's own change signals would not
  // allow.
  Text2->installEventFilter(this);
  Text3->installEventFilter(this);
}

bool Form9::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == Text2 || watched == Text3)) {
    const int keyAscii = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    // The key goes on to the field afterwards, whatever the handler did.
    if (keyAscii != 0) {
      if (watched == Text2)
        Text2_KeyPress(keyAscii);
      else
        Text3_KeyPress(keyAscii);
    }
  }
  // Enter in Text3 may have unloaded this window by now; the object still exists, as its deletion
  // waits for the event loop.
  return QMainWindow::eventFilter(watched, event);
}

void Form9::Form_Load() {
  EditorState& state = form1_.State();
  const bool imageOpen = state.FileOpen && state.Image.IsOpen();
  QPlainTextEdit* notes = form1_.Text20;
  const NotesTextWriter notesText = [notes](const std::string& text) {
    notes->setPlainText(QString::fromStdString(text));
  };
  editor_.reset();
  Text2->hide();

  if (imageOpen) {
    grid->BeginBulkChange();
    load_ = LoadEventScript(form1_.Text36->text().toStdString(), state.Image, gridModel_, fields_, notesText);
    grid->EndBulkChange();
  } else {
    // Nothing is read: the grid gets its headings only, and there is no
    // script for Save to write to.
    load_ = EventScriptLoad{};
    gridModel_.ResetToDesign();
    PrepareEventGrid(gridModel_);
  }
  ShowListedOffset();
  scriptImageNumber_ = state.ImageNumber;
  scriptImagePath_ = state.FilePath;
  editor_ =
      std::make_unique<EventScriptEditor>(gridModel_, fields_, load_, state.Image, form1_.Boxes(), *this, notesText);
  ReportLoadEnd(imageOpen);
}

void Form9::ShowListedOffset() {
  Text3->setText(load_.scriptPosition ? QString::fromStdString(load_.offsetText) : QString());
}

void Form9::ReportLoadEnd(bool imageOpen) {
  MessageBoxes& boxes = form1_.Boxes();
  const std::optional<std::string> noTitle;
  if (!imageOpen) {
    boxes.Inform(kNoImagePrompt, noTitle);
    return;
  }
  // The closing byte is the normal end and stays silent; the other ends each give one message.
  switch (load_.readEnd) {
    case ScriptReadEnd::ReturnByte:
      return;
    case ScriptReadEnd::NoScriptPosition:
      boxes.Inform(kNoScriptPrompt, noTitle);
      return;
    case ScriptReadEnd::ImageEnd:
      // A length of 0 means that not one byte could be read, so the position itself lies past the
      // end; otherwise the script was cut off.
      boxes.Inform(fields_.scriptLength == 0 ? kPastImageEndPrompt : kImageEndPrompt, noTitle);
      return;
    case ScriptReadEnd::ArrayFull:
      boxes.Inform("The event script does not end within " + std::to_string(kScriptArraySize) +
                       " bytes; the listing stops there.",
                   noTitle);
      return;
  }
}

void Form9::grid_Click() {
  if (editor_) editor_->grid_Click();
}

void Form9::grid_Scroll() {
  if (editor_) editor_->grid_Scroll();
}

void Form9::Text2_KeyPress(int KeyAscii) {
  if (editor_) editor_->Text2_KeyPress(KeyAscii);
}

void Form9::Command2_Click() {
  if (editor_) editor_->Command2_Click();
}

void Form9::Command1_Click() {
  if (editor_) editor_->Command1_Click();
}

// Enter reloads the window: this one is unloaded then, and nothing of it is
// touched after the handler.
void Form9::Text3_KeyPress(int KeyAscii) {
  // The field has not taken the key yet, so the text passed lacks a character just typed. At Enter
  // it is the whole offset.
  if (editor_) editor_->Text3_KeyPress(KeyAscii, Text3->text().toLatin1().toStdString());
}

// Differing bytes refuse the save outright; equal bytes in an image with another number only lead
// to a question. With image 1 listed and image 2 open, the user is asked only if image 2 holds the
// same bytes at that position.
void Form9::Save_Click() {
  if (!editor_) return;
  if (!ImageHoldsListedScript()) {
    form1_.Boxes().Inform(kScriptGonePrompt, std::nullopt);
    return;
  }
  if (!ConfirmSavingIntoAnotherImage()) return;
  if (editor_->Save_Click() == ScriptSaveResult::Written) {
    // After a write the script belongs to the image now open, so the next save into it does not
    // ask again.
    scriptImageNumber_ = form1_.State().ImageNumber;
    scriptImagePath_ = form1_.State().FilePath;
  }
}

// As the main window's Save asks for a map loaded from an earlier image.
bool Form9::ConfirmSavingIntoAnotherImage() {
  const EditorState& state = form1_.State();
  if (!load_.scriptPosition || state.ImageNumber == scriptImageNumber_) return true;
  return form1_.Boxes().Confirm("The event script shown was listed from " + scriptImagePath_ +
                                    " before the image now open was opened. Save writes it into " + state.FilePath +
                                    " at 0x" + HexText(*load_.scriptPosition) + ". Continue?",
                                std::string("Save"));
}

// Saves keep the script bytes in step with what they write, so the image
// holds the bytes read (or last saved) at the script's position for as long
// as it is the image the script came from.
bool Form9::ImageHoldsListedScript() const {
  // Without a position there is nothing to compare; the save goes on and the editor decides its
  // result.
  if (!load_.scriptPosition) return true;
  const ImageFile& image = form1_.State().Image;
  if (!image.IsOpen()) return false;
  for (std::int32_t i = 0; i < fields_.scriptLength; ++i)
    if (image.ReadByte(*load_.scriptPosition + i) != fields_.scriptBytes[static_cast<std::size_t>(i)]) return false;
  return true;
}

// Latin-1 both here and in SetEditorText keeps one byte per character, so lengths agree on both
// sides.
std::string Form9::EditorText() const { return Text2->text().toLatin1().toStdString(); }

void Form9::SetEditorText(const std::string& text) {
  Text2->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

// isVisible() would also be false while the window itself is not shown yet; isHidden() tells the
// field's own state.
bool Form9::EditorVisible() const { return !Text2->isHidden(); }

void Form9::SetEditorVisible(bool visible) { Text2->setVisible(visible); }

void Form9::FocusEditor() { Text2->setFocus(Qt::OtherFocusReason); }

void Form9::MoveEditor(int left, int top) {
  // The exact twips are kept because the widget holds whole pixels only: 100 twips land on pixel
  // 7, which would read back as 105.
  editorTwips_.moveTo(left, top);
  Text2->move(NearestPixel(left), NearestPixel(top));
}

void Form9::ResizeEditor(int width, int height) {
  editorTwips_.setSize(QSize(width, height));
  Text2->resize(NearestPixel(width), NearestPixel(height));
}

void Form9::SetScriptPositionText(const std::string& decimalText) {
  // Form_Load reads the position from this field, so it must be set before ReloadWindow for the
  // new window to list another script.
  form1_.Text36->setText(QString::fromStdString(decimalText));
}

void Form9::ReloadWindow() { OpenEventScriptWindow(form1_); }

bool Form9::MayDropUnsavedEdits() {
  if (MayDropUnsavedWork(form1_.Boxes(), {{this, kUnsavedScriptRelistPrompt}})) return true;
  // The typed offset is not listed: the field names the script shown again.
  ShowListedOffset();
  return false;
}

bool Form9::HoldsUnsavedWork() const {
  return !unloaded_ && !unsavedEditsGivenUp_ && editor_ && editor_->HasUnsavedEdits();
}

void Form9::GiveUpUnsavedWork() { unsavedEditsGivenUp_ = true; }

void Form9::ShowKeptWork() {
  raise();
  activateWindow();
}

std::string Form9::ClosingPrompt() const { return kUnsavedScriptEditsPrompt; }

void Form9::Unload() {
  if (unloaded_) return;
  // Set before hiding, so Unloaded() is already true for whatever runs from here on, and a second
  // call does nothing.
  unloaded_ = true;
  hide();
  deleteLater();
}

// The user's close, or the main window's: Cancel at the question keeps the
// window open with its grid as it is.
void Form9::closeEvent(QCloseEvent* event) {
  if (!unloaded_ && !MayDropUnsavedWork(form1_.Boxes(), {{this, ClosingPrompt()}})) {
    event->ignore();
    return;
  }
  event->accept();
  if (unloaded_) return;
  unloaded_ = true;
  deleteLater();
}

}  // namespace ombrivale
