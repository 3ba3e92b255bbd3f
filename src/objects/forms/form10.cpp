/*
 * Builds the fixed-size object window and turns its tab strip, scroll bar, menus and two of its
 * text fields into requests to the main window. A tab or bar change first asks about unsaved
 * typing, then writes the wanted index into the shared request field Text38. Typed palette and
 * sprite numbers go straight into the hand-over fields Text32 and Text28, so the preview can
 * follow the typing. Unsaved work is found by comparing the present fields with the snapshot in
 * shownFields_, which belongs to the tab in shownTab_ and not necessarily to the tab now selected.
 */
#include "objects/forms/form10.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <utility>

#include "core/hex_text.h"
#include "objects/data/object_writing.h"
#include "objects/forms/object_hand_over.h"
#include "objects/forms/object_info_saving.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/menus.h"
#include "platform/qt/tab_strip.h"
#include "platform/qt/twips.h"
#include "platform/qt/wrapping_captions.h"

namespace ombrivale {

namespace {

// The window's client area as designed, in twips.
constexpr int kClientWidth = 5865;
// At 15 twips to a pixel the client area comes to 391 by 200 pixels.
constexpr int kClientHeight = 3000;

// The order is fixed: a caption's position plus 1 is cast to an ObjectKind in SelectedKind, so
// moving a caption would put it over another kind's records.
constexpr const char* kTabCaptions[] = {"NPC's", "Chests", "Events", "Entrances", "Long Entrances"};

// A control of the client area at its design position (twips).
template <class Widget, class... Args>
Widget* Place(QWidget* client, const char* name, int left, int top, int width, int height, Args&&... args) {
  // The client goes in as the last constructor argument, after the extra ones, so this suits
  // widgets whose constructors end with the parent. The parent then owns the widget and deletes
  // it.
  auto* widget = new Widget(std::forward<Args>(args)..., client);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(DesignPixels(left), DesignPixels(top), DesignPixels(width), DesignPixels(height));
  return widget;
}

// A caption wider than its label runs on over a further line, broken between
// words, as the toolkit's labels of a fixed size show it.
QLabel* PlaceLabel(QWidget* client, const char* name, int left, int top, int width, int height, const char* text) {
  auto* label = Place<QLabel>(client, name, left, top, width, height, QString::fromLatin1(text));
  label->setWordWrap(true);
  return label;
}

QLineEdit* PlaceField(QWidget* client, const char* name, int left, int top, const char* text) {
  return Place<QLineEdit>(client, name, left, top, 855, 375, QString::fromLatin1(text));
}

// A drop-down list; `typed`: the text can be typed too. Typed text never
// becomes an entry of the list.
QComboBox* PlaceList(QWidget* client, const char* name, int left, int top, int width, int height, bool typed,
                     const char* text) {
  auto* combo = Place<QComboBox>(client, name, left, top, width, height);
  combo->setEditable(typed);
  // A list that cannot be typed in has no edit line to hold a text, so `text` is used only for the
  // editable ones.
  if (typed) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(QString::fromLatin1(text));
  }
  return combo;
}

// A frame line from (x0, y0) to (x1, y1), twips; horizontal or vertical.
QFrame* PlaceLine(QWidget* client, const char* name, int x0, int y0, int x1, int y1) {
  auto* line = new QFrame(client);
  line->setObjectName(QString::fromLatin1(name));
  const bool horizontal = y0 == y1;
  line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  line->setLineWidth(1);
  // The extra pixel makes the line cover both of its end points, so lines that meet at a corner
  // join up. Line5, from 5520 to 5760, spans 16 pixels and is drawn 17 wide.
  if (horizontal)
    line->setGeometry(DesignPixels(x0), DesignPixels(y0), DesignPixels(x1 - x0) + 1, 1);
  else
    line->setGeometry(DesignPixels(x0), DesignPixels(y0), 1, DesignPixels(y1 - y0) + 1);
  return line;
}

}  // namespace

// `links` is kept by reference and used by the handlers, so it must outlive the window.
Form10::Form10(ObjectInfoLinks& links, QWidget* parent) : QMainWindow(parent), links_(links) {
  setObjectName(QStringLiteral("Form10"));
  setWindowTitle(QStringLiteral("Object Info"));
  UseEditorFont(*this);
  BuildMenus();
  BuildControls();
  // The window keeps its designed size: resizing it would only add empty
  // space, so its frame offers none.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Connected only after the controls have their starting values: adding the first tab or setting
  // a field's text raises signals, and the handlers would then write into the main window's fields
  // while this window is still being built. Form_Load follows because it lays out controls that
  // must already exist.
  ConnectHandlers();
  Form_Load();
}

Form10::~Form10() = default;

void Form10::BuildMenus() {
  QMenuBar& bar = *menuBar();
  File = AddMenu(bar, "File", "File");
  Save = AddMenuItem(*File, this, "Save", "Save");
  Event = AddMenu(bar, "Event", "Event");
  Event_Editor = AddMenuItem(*Event, this, "Event_Editor", "Event Editor");
}

void Form10::BuildControls() {
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("Form10Client"));
  client->setFixedSize(DesignPixels(kClientWidth), DesignPixels(kClientHeight));
  setCentralWidget(client);

  TabStrip1 = Place<TabStrip>(client, "TabStrip1", 120, 0, 5655, 270);
  TabStrip1->setDrawBase(false);
  for (const char* caption : kTabCaptions) TabStrip1->addTab(QString::fromLatin1(caption));
  TabStrip1->setCurrentIndex(0);

  Label1 = PlaceLabel(client, "Label1", 240, 360, 1095, 375, "Event");
  Text1 = PlaceField(client, "Text1", 960, 360, "Text1");
  Label2 = PlaceLabel(client, "Label2", 240, 720, 1095, 375, "Palette");
  Text2 = PlaceField(client, "Text2", 960, 720, "Text2");
  Label4 = PlaceLabel(client, "Label4", 240, 1080, 735, 375, "Byte:Bit");
  Text4 = PlaceField(client, "Text4", 960, 1080, "Text4");
  Label3 = PlaceLabel(client, "Label3", 240, 1440, 765, 315, "Facing");
  Combo2 = PlaceList(client, "Combo2", 960, 1440, 1095, 315, true, "Combo2");
  Label11 = PlaceLabel(client, "Label11", 240, 1800, 735, 375, "Speed");
  Combo3 = PlaceList(client, "Combo3", 960, 1800, 1095, 315, true, "Combo3");
  Label7 = PlaceLabel(client, "Label7", 2160, 360, 975, 375, "Sprite");
  Text7 = PlaceField(client, "Text7", 3000, 360, "7");
  Label5 = PlaceLabel(client, "Label5", 2160, 720, 1095, 375, "X Position");
  Text5 = PlaceField(client, "Text5", 3000, 720, "Text5");
  Label6 = PlaceLabel(client, "Label6", 2160, 1080, 1095, 375, "Y Position");
  Text6 = PlaceField(client, "Text6", 3000, 1080, "Text6");
  Label8 = PlaceLabel(client, "Label8", 2160, 1440, 855, 375, "Vehicle");
  Combo1 = PlaceList(client, "Combo1", 3000, 1440, 1095, 315, false, "");
  Label12 = PlaceLabel(client, "Label12", 2160, 1800, 855, 375, "Movement");
  Combo4 = PlaceList(client, "Combo4", 3000, 1800, 1095, 315, true, "Combo4");

  Check2 = Place<WrappingCheckBox>(client, "Check2", 480, 2160, 855, 375, QStringLiteral("Walk Under"));
  Check1 = Place<WrappingCheckBox>(client, "Check1", 1800, 2160, 855, 375, QStringLiteral("Walk Over"));
  Check3 = Place<WrappingCheckBox>(client, "Check3", 3120, 2160, 855, 375, QStringLiteral("Turn to Talk"));

  // The option buttons occupy the same area as the right-hand column of labels and fields (Option1
  // overlaps Text7, for example), so the two sets cannot usefully be visible together.
  Option1 = Place<WrappingOptionButton>(client, "Option1", 2640, 360, 1215, 375, QStringLiteral("Empty"));
  Option2 = Place<WrappingOptionButton>(client, "Option2", 2640, 720, 1215, 375, QStringLiteral("Unknown"));
  Option3 = Place<WrappingOptionButton>(client, "Option3", 2640, 1080, 1215, 375, QStringLiteral("Monster in a Box"));
  Option4 = Place<WrappingOptionButton>(client, "Option4", 2640, 1440, 1215, 375, QStringLiteral("Item"));
  Option5 = Place<WrappingOptionButton>(client, "Option5", 2640, 1800, 1215, 375, QStringLiteral("GP"));
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);
  // Ids start at 1 so that an id is the option number itself and stays distinct from the group's
  // -1 for no checked button.
  int id = 1;
  for (QRadioButton* option : {Option1, Option2, Option3, Option4, Option5}) options_->addButton(option, id++);

  Picture1 = new SpritePictureBox(DesignPixels(1500), DesignPixels(2250), client);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->move(DesignPixels(4200), DesignPixels(360));

  HScroll1 = Place<QScrollBar>(client, "HScroll1", 140, 2640, 5400, 240, Qt::Horizontal);
  HScroll1->setRange(1, 256);
  HScroll1->setSingleStep(1);
  HScroll1->setPageStep(5);
  HScroll1->setValue(1);
  // The change handler runs when the thumb is let go, not while it is dragged.
  HScroll1->setTracking(false);

  Label10 = PlaceLabel(client, "Label10", 5520, 2640, 255, 255, "");
  Label10->setAlignment(Qt::AlignCenter);

  Line1 = PlaceLine(client, "Line1", 120, 240, 120, 2880);
  Line2 = PlaceLine(client, "Line2", 5760, 240, 5760, 2880);
  Line3 = PlaceLine(client, "Line3", 120, 2880, 5760, 2880);
  Line4 = PlaceLine(client, "Line4", 5520, 2640, 5520, 2880);
  Line5 = PlaceLine(client, "Line5", 5520, 2640, 5760, 2640);
  Line6 = PlaceLine(client, "Line6", 120, 240, 5760, 240);
  // The strip reaches down to 270 twips and Line6 runs at 240. As the line was created later it
  // would be drawn across the tabs, so the strip is brought to the front last.
  TabStrip1->raise();
}

void Form10::ConnectHandlers() {
  connect(Save, &QAction::triggered, this, &Form10::Save_Click);
  connect(Event_Editor, &QAction::triggered, this, &Form10::Event_Editor_Click);
  connect(TabStrip1, &QTabBar::currentChanged, this, &Form10::TabStrip1_Click);
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form10::HScroll1_Change);
  // textChanged is also raised when code sets a different text, so filling Text2 or Text7 for a
  // newly shown object runs these handlers just as typing does.
  connect(Text2, &QLineEdit::textChanged, this, &Form10::Text2_Change);
  connect(Text7, &QLineEdit::textChanged, this, &Form10::Text7_Change);
}

int Form10::SelectedTab() const {
  const int index = TabStrip1->currentIndex();
  // The bar's index counts from 0 and is -1 without a current tab: index 2 gives tab 3, and -1
  // gives 0.
  return index >= 0 && index < 5 ? index + 1 : 0;
}

std::optional<ObjectKind> Form10::SelectedKind() const {
  const int tab = SelectedTab();
  if (tab == 0) return std::nullopt;
  return static_cast<ObjectKind>(tab);
}

void Form10::SelectTab(int tab) {
  if (tab >= 1 && tab <= 5) TabStrip1->setCurrentIndex(tab - 1);
}

int Form10::SelectedOption() const { return std::max(options_->checkedId(), 0); }

void Form10::SelectOption(int option) {
  if (option >= 1 && option <= 5) {
    options_->button(option)->setChecked(true);
    return;
  }
  // No kind selected: the group lets go of its button for a moment.
  options_->setExclusive(false);
  // An exclusive group ignores setChecked(false) on its checked button, so without lifting
  // exclusivity the old option would stay selected.
  for (QAbstractButton* button : options_->buttons()) button->setChecked(false);
  options_->setExclusive(true);
}

void Form10::Form_Load() { LayoutObjectInfoTab(); }

void Form10::TabStrip1_Click() {
  if (SelectedTab() == 0) return;
  // The strip has already moved when this runs, so a refusal has to move it back. The signals are
  // blocked meanwhile, or the move back would enter this handler again and repeat the question.
  if (!MayShowAnotherObject()) {
    // The object shown stays, on its own tab.
    const QSignalBlocker quiet(TabStrip1);
    TabStrip1->setCurrentIndex(shownTab_ - 1);
    return;
  }
  // Object 0 of the new kind; the empty text first makes "0" a change.
  links_.Text38->setText(QString());
  links_.Text38->setText(QStringLiteral("0"));
  // The range must be set before the value, because the bar clamps a value to its current range.
  // If setting the value moves the bar, HScroll1_Change runs and requests the object through
  // Text38 again.
  UpdateObjectScrollRange(links_.Objects, *this);
  const std::optional<int> index = RequestedIndex(links_);
  HScroll1->setValue(index.value_or(0) + 1);
}

void Form10::HScroll1_Change() {
  const int value = HScroll1->value();
  // The bar counts from 1: its value is the object's index + 1.
  if (value < 1) return;
  if (!MayShowAnotherObject()) {
    // The bar goes back to the object shown.
    const QSignalBlocker quiet(HScroll1);
    HScroll1->setValue(RequestedIndex(links_).value_or(0) + 1);
    return;
  }
  // The blank in between makes the index a change of text even when the field already holds it.
  // With the bar at 3, Text38 goes to " " and then "2", while Label10 shows 3.
  links_.Text38->setText(QStringLiteral(" "));
  links_.Text38->setText(QString::number(value - 1));
  Label10->setText(QString::number(value));
}

void Form10::Save_Click() { SaveObjectInfo(*this, links_); }

void Form10::Event_Editor_Click() {
  const int tab = SelectedTab();
  // Only NPCs (tab 1) and event triggers (tab 3) carry a script address; on the other tabs the
  // menu item does nothing.
  if ((tab == 1 || tab == 3) && openEventEditor_) openEventEditor_();
}

namespace {

// A field's text with its blanks removed is empty.
bool IsBlank(const QLineEdit* field) { return QString(field->text()).remove(QLatin1Char(' ')).isEmpty(); }

}  // namespace

void Form10::Text2_Change() {
  // Other kinds use the same field for other values, so only the NPC tab may touch the hand-over.
  // A blank field is passed over, which lets the user clear it and retype while the last palette
  // stays handed over.
  if (SelectedTab() != 1 || IsBlank(Text2)) return;
  const HexParse palette = ParseHexCopy(Text2->text().toStdString(), links_.Boxes);
  // The palette goes into bits 2-4 of the handed-over byte 2.
  const int byte2 = (DecimalFieldValue(links_.Text32) & 0xE3) | ((palette.value & 7) << 2);
  // Mask 0xE3 keeps the bits around the palette. With 0x1D held and 5 typed, 0x1D & 0xE3 is 0x01,
  // 5 << 2 is 0x14, and 0x15 is stored as the decimal text "21". Only the low three bits of the
  // typed number count, so 9 acts as 1.
  links_.Text32->setText(QString::number(byte2));
  if (palette.messageShown) return;
  if ((DecimalFieldValue(links_.Text28) & 0xFF) < kPreviewSpriteLimit) RedrawSpritePreview();
}

void Form10::Text7_Change() {
  if (SelectedTab() != 1 || IsBlank(Text7)) return;
  const HexParse sprite = ParseHexCopy(Text7->text().toStdString(), links_.Boxes);
  // A number that could not be read hands nothing over.
  if (sprite.messageShown) return;
  // A sprite number outside the preview's range leaves both Text28 and the picture as they were.
  if (sprite.value < 0 || sprite.value >= kPreviewSpriteLimit) return;
  links_.Text28->setText(QString::number(sprite.value));
  RedrawSpritePreview();
}

ObjectInfoFields Form10::Fields() const {
  ObjectInfoFields f;
  f.texts = {Text1->text().toStdString(), Text2->text().toStdString(), Text4->text().toStdString(),
             Text5->text().toStdString(), Text6->text().toStdString(), Text7->text().toStdString()};
  const QComboBox* lists[] = {Combo1, Combo2, Combo3, Combo4};
  // Both index and text are recorded because typing into an editable list can change its text
  // while the selected index stays the same; comparing indexes alone would miss that edit.
  for (std::size_t i = 0; i < 4; ++i) {
    f.listEntries[i] = lists[i]->currentIndex();
    f.listTexts[i] = lists[i]->currentText().toStdString();
  }
  f.checks = {Check1->isChecked(), Check2->isChecked(), Check3->isChecked()};
  f.option = SelectedOption();
  return f;
}

bool Form10::MayShowAnotherObject() { return MayDropUnsavedWork(links_.Boxes, {{this, kUnsavedObjectShowPrompt}}); }

// What Save would refuse to write (no such object on the selected map, or
// objects of another map or image) is no work.
bool Form10::HoldsUnsavedWork() const {
  if (unloaded_ || !shownFields_ || Fields() == *shownFields_) return false;
  const std::optional<int> index = RequestedIndex(links_);
  // The kind comes from shownTab_, not SelectedTab(): while TabStrip1_Click asks its question the
  // strip already stands on the new tab, but the fields and the requested index still belong to
  // the old one.
  if (!index || shownTab_ < 1 || shownTab_ > 5) return false;
  const int map = links_.SelectedMap ? links_.SelectedMap() : -1;
  return FindObjectWriteTarget(links_.Image, links_.Objects, static_cast<ObjectKind>(shownTab_), map, *index)
      .position.has_value();
}

void Form10::GiveUpUnsavedWork() {
  // The present fields become the new point of comparison and the controls keep what was typed, so
  // HoldsUnsavedWork answers false until something changes again. Before the first display there
  // is nothing to replace.
  if (shownFields_) shownFields_ = Fields();
}

void Form10::ShowKeptWork() {
  raise();
  activateWindow();
}

std::string Form10::ClosingPrompt() const { return kUnsavedObjectClosePrompt; }

// The user's close, or the main window's: Cancel at the question keeps the
// window open with its fields as typed.
void Form10::closeEvent(QCloseEvent* event) {
  if (!unloaded_ && !MayDropUnsavedWork(links_.Boxes, {{this, ClosingPrompt()}})) {
    event->ignore();
    return;
  }
  // Set only once closing is certain. From here HoldsUnsavedWork answers false, and a second close
  // event passes without a question.
  unloaded_ = true;
  event->accept();
}

}  // namespace ombrivale
