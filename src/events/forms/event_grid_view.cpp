/*
 * Mirrors an EventGrid in a Qt table and carries the user's cell choices and scrolling back into
 * it. Changes of the grid arrive as observer callbacks that copy text, sizes, current cell or
 * scroll position into the table, while the table's signals take the opposite path and set the
 * grid's row, column or scroll position. Two members keep the paths apart: bulkDepth_ holds the
 * callbacks back until Resync rebuilds the table, and applying_ marks changes made by the view, so
 * that they are not announced as the user's.
 */
#include "events/forms/event_grid_view.h"

#include <QHeaderView>
#include <QScrollBar>

#include "platform/qt/editor_font.h"
#include "platform/qt/twips.h"

namespace ombrivale {

namespace {

constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// The control's font as designed is 9.75 point, a little larger than the
// window's own. The grid draws the editor's face one size below that (12
// pixels, 9 point at 96 dots per inch), which fits the two lines of a heading
// into the 500-twip heading row and a line into the 240-twip rows.
constexpr int kGridFontPixels = 12;
QFont GridFont() { return EditorFontAt(kGridFontPixels); }

}  // namespace

// Rounds the running edge, not each span, and returns the differences. At 15 twips to a pixel,
// spans of 20, 20 and 20 end at 20, 40 and 60 twips, which round to pixels 1, 3 and 4, so the
// sizes are 1, 2 and 1. Rounded singly they would be 1 each and fall a pixel short. A negative
// span counts as zero.
std::vector<int> PixelSpans(const std::vector<int>& twips) {
  std::vector<int> pixels;
  pixels.reserve(twips.size());
  long long edge = 0;
  int edgePixel = 0;
  for (int span : twips) {
    edge += span > 0 ? span : 0;
    const int next = NearestPixel(static_cast<double>(edge));
    pixels.push_back(next - edgePixel);
    edgePixel = next;
  }
  return pixels;
}

QString DisplayText(const std::string& cellText) {
  QString text = QString::fromLatin1(cellText.data(), static_cast<qsizetype>(cellText.size()));
  // CR LF must go first: replacing lone CRs before it would turn each pair into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The dialogue reader wraps long lines with a CR alone.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The view keeps a reference to `model`, which must outlive it, since the destructor still calls
// the grid. The closing Resync brings in what the grid held before the view began observing it.
EventGridView::EventGridView(EventGrid& model, QWidget* parent) : QTableWidget(parent), model_(model) {
  setFont(GridFont());
  setFrameShape(QFrame::NoFrame);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setCornerButtonEnabled(false);

  QHeaderView* heading = horizontalHeader();
  // Qt does not size a section below the header's minimum, so it has to be 0 for spans that come
  // out at 0 pixels.
  heading->setMinimumSectionSize(0);
  heading->setSectionResizeMode(QHeaderView::Fixed);
  heading->setSectionsClickable(false);
  heading->setHighlightSections(false);
  heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  heading->setFont(GridFont());
  QHeaderView* rows = verticalHeader();
  rows->setMinimumSectionSize(0);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->hide();

  // Pressing the cell that is already current raises no currentCellChanged, so the press is
  // handled as well; the connection to currentCellChanged below covers moves by keyboard.
  connect(this, &QTableWidget::cellPressed, this, [this](int row, int col) {
    if (applying_) return;
    model_.SetRow(row + EventGrid::kFixedRows);
    model_.SetCol(col);
  });
  connect(this, &QTableWidget::cellClicked, this, &EventGridView::CellClicked);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    // Qt reports -1 for row and column when the table loses its current cell; the grid then keeps
    // its own.
    if (applying_ || row < 0 || col < 0) return;
    model_.SetRow(row + EventGrid::kFixedRows);
    model_.SetCol(col);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &EventGridView::VerticalScrolled);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &EventGridView::HorizontalScrolled);

  model_.SetObserver(this);
  Resync();
}

EventGridView::~EventGridView() { model_.SetObserver(nullptr); }

void EventGridView::BeginBulkChange() { ++bulkDepth_; }

void EventGridView::EndBulkChange() {
  if (bulkDepth_ == 0) return;
  // Only the outermost end rebuilds: with two nested changes the depth goes from 2 to 1 without a
  // Resync, then from 1 to 0 with one.
  if (--bulkDepth_ == 0) Resync();
}

// Runs whatever the bulk depth. Rows and sizes come before the scroll position because the scroll
// bars' ranges depend on them.
void EventGridView::Resync() {
  applying_ = true;
  setColumnCount(EventGrid::kColumnCount);
  setRowCount(std::max(model_.Rows() - EventGrid::kFixedRows, 0));
  for (int row = 0; row < model_.Rows(); ++row) ShowRow(row);
  ApplyColWidths();
  ApplyRowHeights();
  applying_ = false;
  ApplyCurrentCell();
  ApplyScroll();
}

QString EventGridView::ShownText(int row, int col) const {
  if (row == 0) {
    const QTableWidgetItem* heading = horizontalHeaderItem(col);
    return heading ? heading->text() : QString();
  }
  const QTableWidgetItem* cell = item(row - 1, col);
  return cell ? cell->text() : QString();
}

int EventGridView::ShownRowHeight(int row) const {
  if (row == 0) return horizontalHeader()->height();
  return rowHeight(row - 1);
}

int EventGridView::ShownColWidth(int col) const { return columnWidth(col); }

QRect EventGridView::ShownCellRect(int row, int col) const {
  // rowViewportPosition counts from below the header, so the header's height is added. Columns
  // need no such shift, as the vertical header is hidden and the table has no frame.
  const int top = row == 0 ? 0 : horizontalHeader()->height() + rowViewportPosition(row - 1);
  return {columnViewportPosition(col), top, ShownColWidth(col), ShownRowHeight(row)};
}

void EventGridView::ShowCell(int row, int col) {
  const QString text = DisplayText(model_.TextMatrix(row, col));
  if (row < EventGrid::kFixedRows) {
    QTableWidgetItem* heading = horizontalHeaderItem(col);
    if (heading == nullptr) {
      heading = new QTableWidgetItem;
      heading->setTextAlignment(kCellAlignment);
      setHorizontalHeaderItem(col, heading);
    }
    heading->setText(text);
    return;
  }
  QTableWidgetItem* cell = item(row - 1, col);
  // Items are made the first time a cell is shown and reused afterwards; setItem hands ownership
  // to the table.
  if (cell == nullptr) {
    cell = new QTableWidgetItem;
    cell->setFlags(kCellFlags);
    cell->setTextAlignment(kCellAlignment);
    setItem(row - 1, col, cell);
  }
  cell->setText(text);
}

void EventGridView::ShowRow(int row) {
  for (int col = 0; col < EventGrid::kColumnCount; ++col) ShowCell(row, col);
}

// Goes over all rows even when one height changed, because moving one edge can change how the
// later ones round. Sections that already have the right size are left alone.
void EventGridView::ApplyRowHeights() {
  horizontalHeader()->setFixedHeight(NearestPixel(model_.RowHeight(0)));
  std::vector<int> twips;
  for (int row = EventGrid::kFixedRows; row < model_.Rows(); ++row) twips.push_back(model_.RowHeight(row));
  const std::vector<int> pixels = PixelSpans(twips);
  QHeaderView* rows = verticalHeader();
  for (int i = 0; i < static_cast<int>(pixels.size()) && i < rowCount(); ++i)
    if (rows->sectionSize(i) != pixels[static_cast<std::size_t>(i)]) rows->resizeSection(i, pixels[static_cast<std::size_t>(i)]);
}

void EventGridView::ApplyColWidths() {
  std::vector<int> twips;
  for (int col = 0; col < EventGrid::kColumnCount; ++col) twips.push_back(model_.ColWidth(col));
  const std::vector<int> pixels = PixelSpans(twips);
  for (int col = 0; col < EventGrid::kColumnCount; ++col)
    if (columnWidth(col) != pixels[static_cast<std::size_t>(col)]) setColumnWidth(col, pixels[static_cast<std::size_t>(col)]);
}

void EventGridView::ApplyCurrentCell() {
  // The earlier value is restored rather than false, so a call made while an outer change is being
  // applied does not end that change's guard.
  const bool wasApplying = applying_;
  applying_ = true;
  // When the grid's current row is the heading, no table cell corresponds to it and the table is
  // left without a current one.
  if (model_.Row() >= EventGrid::kFixedRows)
    setCurrentCell(model_.Row() - EventGrid::kFixedRows, model_.Col(), QItemSelectionModel::ClearAndSelect);
  else
    setCurrentItem(nullptr);
  applying_ = wasApplying;
}

void EventGridView::ApplyScroll() {
  const bool wasApplying = applying_;
  applying_ = true;
  // With per-item scrolling the bar's value is a row index, so grid top row 5 becomes value 4.
  verticalScrollBar()->setValue(model_.TopRow() - EventGrid::kFixedRows);
  horizontalScrollBar()->setValue(model_.LeftCol());
  applying_ = wasApplying;
}

void EventGridView::GridReset() {
  if (Following()) Resync();
}

// The grid must already hold the new row, as its text and height are read back from it. The
// current cell is set again at the end because Qt moves its own when rows shift.
void EventGridView::RowInserted(int index) {
  if (!Following()) return;
  applying_ = true;
  insertRow(index - EventGrid::kFixedRows);
  ShowRow(index);
  ApplyRowHeights();
  applying_ = false;
  ApplyCurrentCell();
}

void EventGridView::RowRemoved(int index) {
  if (!Following()) return;
  applying_ = true;
  removeRow(index - EventGrid::kFixedRows);
  ApplyRowHeights();
  applying_ = false;
  ApplyCurrentCell();
}

void EventGridView::CellChanged(int row, int col) {
  if (!Following()) return;
  applying_ = true;
  ShowCell(row, col);
  applying_ = false;
}

void EventGridView::RowHeightChanged(int) {
  if (!Following()) return;
  applying_ = true;
  ApplyRowHeights();
  applying_ = false;
}

void EventGridView::ColWidthChanged(int) {
  if (!Following()) return;
  applying_ = true;
  ApplyColWidths();
  applying_ = false;
}

void EventGridView::CurrentCellChanged() {
  if (Following()) ApplyCurrentCell();
}

void EventGridView::ScrollChanged() {
  if (Following()) ApplyScroll();
}

void EventGridView::CellClicked(int tableRow, int col) {
  // Set before the signal goes out, so that receivers of clicked() find the clicked cell current
  // in the grid.
  model_.SetRow(tableRow + EventGrid::kFixedRows);
  model_.SetCol(col);
  emit clicked();
}

// The grid follows the table's scroll position, which is what the screen
// shows, also when the table holds it back at the end of its range.
void EventGridView::VerticalScrolled(int value) {
  const int before = model_.TopRow();
  model_.SetTopRow(value + EventGrid::kFixedRows);
  // The grid is updated even while applying_ is set; only the signal is held back, and it is also
  // skipped when the top row stayed the same.
  if (!applying_ && model_.TopRow() != before) emit scrolled();
}

void EventGridView::HorizontalScrolled(int value) {
  const int before = model_.LeftCol();
  model_.SetLeftCol(value);
  if (!applying_ && model_.LeftCol() != before) emit scrolled();
}

}  // namespace ombrivale
