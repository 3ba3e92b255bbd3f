#include "events/forms/event_script_window.h"

#include "events/forms/form9.h"
#include "mainwindow/forms/form1.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "platform/qt/window_position.h"

namespace ombrivale {

namespace {

// Where a new event script window opens: below the "Object Info" window that
// opens it, or else a little below and right of the main window's corner.
constexpr QPoint kOffsetFromMainWindow{40, 40};

QPoint FirstPlace(Form1& form1) {
  const Form10* objectInfo = form1.ObjectInfo().Loaded();
  if (objectInfo != nullptr && objectInfo->isVisible()) {
    const QRect frame = WindowFrameGeometry(*objectInfo);
    return {frame.left(), frame.bottom() + 1};
  }
  return WindowFrameGeometry(form1).topLeft() + kOffsetFromMainWindow;
}

}  // namespace

Form9* LoadedEventScriptWindow(Form1& form1) {
  // Every window is the main window's child; unloaded ones wait there for
  // their deletion.
  for (Form9* window : form1.findChildren<Form9*>(QString(), Qt::FindDirectChildrenOnly))
    if (!window->Unloaded()) return window;
  return nullptr;
}

void UnloadEventScriptWindow(Form1& form1) {
  if (Form9* window = LoadedEventScriptWindow(form1)) window->Unload();
}

Form9& OpenEventScriptWindow(Form1& form1) {
  Form9* old = LoadedEventScriptWindow(form1);
  if (old != nullptr && !MayDropUnsavedWork(form1.Boxes(), {{old, kUnsavedScriptRelistPrompt}})) return *old;
  const bool keepPlace = old != nullptr && old->isVisible();
  const QPoint place = keepPlace ? WindowFrameGeometry(*old).topLeft() : FirstPlace(form1);
  if (old != nullptr) old->Unload();

  auto* window = new Form9(form1, &form1);
  form1.AddCompanionWindow(window);
  window->Form_Load();
  PlaceWindowOnScreen(*window, place);
  window->show();
  return *window;
}

}  // namespace ombrivale
