#pragma once

#include <QAction>

#include <gtest/gtest.h>

#include "events/forms/event_script_window.h"
#include "events/forms/event_window_fixture.h"
#include "events/forms/form9.h"
#include "mainwindow/forms/built_map_fixture.h"
#include "objects/forms/form10.h"
#include "objects/forms/object_hand_over.h"
#include "support/image/sample_image.h"

namespace ombrivale::testing {

// A main window with the buildable map, whose NPC has a short script, so
// that every window of the editor can be opened on it.
class AllWindowsTest : public BuiltMapTest {
 protected:
  AllWindowsTest() { PutNpcScript(image); }
  ~AllWindowsTest() override {
    if (form) UnloadEventScriptWindow(*form);
    DeleteUnloadedWindows();
  }

  // The "Object Info" window showing the map's NPC, as the objects tool
  // opens it, with the map built.
  Form10& ObjectInfoOnTheNpc() {
    OpenAndSelect();
    form->ObjectInfo().RequestObject({ObjectKind::Npc, 0});
    Form10* info = form->ObjectInfo().Loaded();
    EXPECT_NE(info, nullptr);
    return *info;
  }

  // The event script window of the NPC's script, as "Event Editor" opens it
  // from `info`.
  Form9* EventScriptWindowFrom(Form10& info) {
    info.SelectTab(1);
    info.Event_Editor->trigger();
    return LoadedEventScriptWindow(*form);
  }
};

}  // namespace ombrivale::testing
