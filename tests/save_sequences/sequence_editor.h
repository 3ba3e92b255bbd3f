#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/map_layer.h"
#include "core/map_properties.h"
#include "core/map_saving.h"
#include "core/message_boxes.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"
#include "objects/data/object_tables.h"
#include "save_sequences/killable_file_operations.h"

namespace ombrivale::testing {

using Bytes = std::vector<std::uint8_t>;

// The questions the sequences tell apart, by what they say.
enum class Question { ChangedOnDisk, NoJournal, PutBack, Other };
Question KindOf(const std::string& prompt);

// Message boxes answered from the step's list (OK once it runs out), every
// box kept with its answer.
class ScriptedBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string prompt;
    MessageButtons buttons;
    MessageAnswer answer;
  };
  MessageAnswer Show(const std::string& prompt, const std::optional<std::string>& title,
                     MessageButtons buttons) override;

  // How the question of that kind was last answered, if it was asked.
  std::optional<MessageAnswer> Answered(Question kind) const;
  bool Said(const std::string& text) const;
  void Clear() {
    answers.clear();
    shown.clear();
  }

  std::deque<bool> answers;  // true for OK
  std::vector<Shown> shown;
};

// The editor state that the commands take from the windows: map 5 selected
// (its layers, texts and record), world map 1 shown, the map's event trigger
// loaded in "Object Info" and the script at 0xA0200 listed.
struct WindowState {
  MapLayer layer1, layer2, layer3;
  SaveMapInputs inputs;
  MapSelectionFields selection;
  MapPropertyTexts texts;
  MapPropertiesRecord record{};
  WorldTiles world;
  std::int32_t worldMapOrigSize = 0;
  std::string text24;
  MapObjects objects;
  EventGrid grid;
  EventScriptFields script;
  std::optional<ImagePosition> scriptPosition;

  // What the windows show of a newly opened image: the map selected again,
  // the world map's length word, the event trigger and the script listed.
  // The world map's painting is kept.
  void LoadFrom(const ImageFile& image);
  // The inputs pointing at this state's layers, with the texts as they stand.
  const SaveMapInputs& Inputs();
};

// The synthetic images the sequences use.
struct SequenceImages {
  Bytes base;   // the image the main file starts as (24 Mbit)
  Bytes other;  // another image: the same maps, other bytes elsewhere
  WorldTiles world;
  static constexpr int kMap = 5;
  static constexpr ImagePosition kWorldBlock = 0x200200;
  static constexpr ImagePosition kScript = 0xA0200;
  static constexpr ImagePosition kEventTriggerRecord = 0x041200;
  static const SequenceImages& Get();
};

// One copy of the editor: its file calls, message boxes, image and windows.
struct EditorSession {
  EditorSession();
  // Closes the image; the descriptors a killed editor left open are closed
  // as the end of its process would.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  KillableFileOperations ops;
  ImageFile image{ops};
  ScriptedBoxes boxes;
  WindowState window;
};

// How a command ended, as the editor told the user.
enum class Report { Done, NothingWritten, Failed };
const char* ReportName(Report report);

// The main window's Open: a file too short is refused, the file is locked,
// a journal beside it is looked at, and then the image is read and the
// windows load from it. True when the image is open.
bool OpenImage(EditorSession& editor, const std::string& path);

// What a step edits before its save; the numbers pick the cells and values.
struct Edit {
  int kind = 0;
  std::uint32_t a = 0, b = 0;
};

enum class SaveKind { Map, WorldMap, ObjectInfo, EventScript, Expand, DialoguePatch, MapSaveAs, WorldMapSaveAs };
const char* SaveKindName(SaveKind kind);
constexpr bool IsSaveAs(SaveKind kind) { return kind == SaveKind::MapSaveAs || kind == SaveKind::WorldMapSaveAs; }

// Makes the edit and runs the command's logic as its window runs it; Save
// As goes to `target`, and `copyWrites` then lays the writes it makes into
// the copy into any image.
Report RunSave(EditorSession& editor, SaveKind kind, const Edit& edit, const std::string& target,
               std::function<void(ImageFile&)>& copyWrites);

}  // namespace ombrivale::testing
