// The map view as the user meets it: the real main window, shown offscreen,
// with a map built. Each figure stands beside its limit, measured in the
// same run: a paint move with its repaint against the handlers' own work,
// and a full redraw at zoom 2 against a memset of the view's bytes (with its
// repaint too, for comparison).

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/form1.h"
#include "support/image/synthetic_image.h"
#include "support/scripted_file_dialogs.h"
#include "support/silent_message_boxes.h"

namespace ombrivale {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The bytes of the map view's picture.
constexpr std::size_t kViewBytes = std::size_t{kMapViewPixels} * kMapViewPixels * sizeof(Pixel);

// Seconds per memset of the view's bytes, the least of many runs.
double MemsetSeconds() {
  static const double seconds = [] {
    std::vector<unsigned char> bytes(kViewBytes);
    double least = 1e9;
    for (int run = 0; run < 2000; ++run) {
      const auto start = Clock::now();
      std::memset(bytes.data(), run & 0xFF, bytes.size());
      benchmark::ClobberMemory();
      least = std::min(least, SecondsSince(start));
    }
    return least;
  }();
  return seconds;
}

// The main window with the buildable map of the tests opened, selected and
// built, shown offscreen; the image file is written once per run.
class BuiltWindow {
 public:
  BuiltWindow() : map_(image_), form_(std::make_unique<Form1>(boxes_, dialogs_)) {
    form_->show();
    dialogs_.ChooseNext(image_.WriteToTempFile());
    form_->Open->trigger();
    form_->Combo1->setCurrentIndex(testing::BuildableMap::kMap);
    form_->Command3->click();
    Settle();
  }

  Form1& form() { return *form_; }

  // Delivers the pending events, the repaints among them.
  static void Settle() { QApplication::processEvents(); }

  // A mouse event on the map view at a canvas point.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(at.x() + PixelCanvasWidget::kBorder, at.y() + PixelCanvasWidget::kBorder);
    QMouseEvent event(type, local, form_->Picture1->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(form_->Picture1, &event);
  }

 private:
  testing::SyntheticImage image_;
  testing::BuildableMap map_;
  testing::SilentMessageBoxes boxes_;
  testing::ScriptedFileDialogs dialogs_;
  std::unique_ptr<Form1> form_;
};

// Made at its first use and closed before the application ends.
std::unique_ptr<BuiltWindow> builtWindow;

BuiltWindow& Window() {
  if (!builtWindow) builtWindow = std::make_unique<BuiltWindow>();
  return *builtWindow;
}

void BM_MemsetOfTheViewBytes(benchmark::State& state) {
  std::vector<unsigned char> bytes(kViewBytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), ++value & 0xFF, bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kViewBytes));
}
BENCHMARK(BM_MemsetOfTheViewBytes)->Unit(benchmark::kMicrosecond);

// "Grid Off" at zoom 2: the whole view composed again into the window's
// picture, and the markers; the repaint that shows it is delivered outside
// the timing.
void BM_FullRedrawZoom2(benchmark::State& state) {
  Form1& form = Window().form();
  while (form.State().Zoom < 2.0f) form.Command5->click();
  BuiltWindow::Settle();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    form.Option5_Click();
    seconds += SecondsSince(start);
    state.PauseTiming();
    BuiltWindow::Settle();
    state.ResumeTiming();
  }
  state.counters["times_memset"] = seconds / static_cast<double>(state.iterations()) / MemsetSeconds();
  state.counters["limit"] = 15;
  state.SetLabel("a memset of the view's bytes = 1");
}
BENCHMARK(BM_FullRedrawZoom2)->Unit(benchmark::kMicrosecond);

// The same with the repaint that shows the whole view: the image of the
// picture brought up to date and painted into the window.
void BM_FullRedrawZoom2WithRepaint(benchmark::State& state) {
  Form1& form = Window().form();
  while (form.State().Zoom < 2.0f) form.Command5->click();
  BuiltWindow::Settle();
  double command = 0, repaint = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    form.Option5_Click();
    const auto drawn = Clock::now();
    BuiltWindow::Settle();
    command += std::chrono::duration<double>(drawn - start).count();
    repaint += SecondsSince(drawn);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["repaint_us"] = repaint / iterations * 1e6;
  state.counters["times_memset"] = (command + repaint) / iterations / MemsetSeconds();
  state.SetLabel("a memset of the view's bytes = 1");
}
BENCHMARK(BM_FullRedrawZoom2WithRepaint)->Unit(benchmark::kMicrosecond);

// Moves with the left button held and the Draw tool, one view cell further
// each time along a row and back, at zoom 1: every move paints a cell and
// shows the new cell in the position label. The handlers' own work is the
// same moves with no repaint delivered in between (the view's pending
// repaint then only grows); the counter shows a move with its repaint
// against it.
void BM_PaintMoveWithRepaint(benchmark::State& state) {
  BuiltWindow& window = Window();
  Form1& form = window.form();
  while (form.State().Zoom > 1.0f) form.Command4->click();
  form.Option10->setChecked(true);
  BuiltWindow::Settle();
  const int cell = static_cast<int>(32 / form.State().Zoom);
  int step = 0;
  auto pointOf = [&](int k) {
    const int col = k % 30 < 15 ? k % 15 : 14 - k % 15;  // along the row and back
    return QPoint(col * cell + cell / 2, 3 * cell + cell / 2);
  };
  window.Mouse(QEvent::MouseButtonPress, pointOf(0), Qt::LeftButton, Qt::LeftButton);
  constexpr int kMoves = 200;
  // The handlers alone.
  double handlersOnly = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int k = 0; k < kMoves; ++k)
      window.Mouse(QEvent::MouseMove, pointOf(++step), Qt::NoButton, Qt::LeftButton);
    handlersOnly = std::min(handlersOnly, SecondsSince(start) / kMoves);
    BuiltWindow::Settle();
  }
  const auto start = Clock::now();
  for (auto _ : state) {
    window.Mouse(QEvent::MouseMove, pointOf(++step), Qt::NoButton, Qt::LeftButton);
    BuiltWindow::Settle();
  }
  const double mean = SecondsSince(start) / static_cast<double>(state.iterations());
  window.Mouse(QEvent::MouseButtonRelease, pointOf(step), Qt::LeftButton, Qt::NoButton);
  BuiltWindow::Settle();
  state.counters["handlers_us"] = handlersOnly * 1e6;
  state.counters["times_handlers"] = mean / handlersOnly;
  state.counters["limit"] = 10;
  state.SetLabel("the handlers' own work = 1");
}
BENCHMARK(BM_PaintMoveWithRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrivale

// Runs offscreen unless a platform is asked for.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ombrivale::builtWindow.reset();
  return 0;
}
