#include "events/forms/event_script_window.h"

#include "events/forms/form9.h"
#include "mainwindow/forms/form1.h"

namespace ombrivale {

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
  const bool keepPlace = old != nullptr && old->isVisible();
  const QPoint place = keepPlace ? old->pos() : QPoint();
  if (old != nullptr) old->Unload();

  auto* window = new Form9(form1, &form1);
  form1.AddCompanionWindow(window);
  window->Form_Load();
  if (keepPlace) window->move(place);
  window->show();
  return *window;
}

}  // namespace ombrivale
