// Random edits of a listed script: clicks, typed opcodes and values of every
// shape (and some that fit no cell), Enter, "Add Item", "Remove Item" and
// Save. Every Save writes only inside the span of the script loaded, and
// what it writes is whole commands that list back to exactly those bytes;
// a Save that refuses writes nothing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/editor/event_script_editor.h"
#include "fuzz_event_script_image.h"

namespace {

using namespace ombrivale;
using namespace ombrivale::fuzzing;

// The window as the editing logic sees it.
class FuzzWindow : public EventEditorWindow {
 public:
  std::string EditorText() const override { return text; }
  void SetEditorText(const std::string& t) override { text = t; }
  bool EditorVisible() const override { return visible; }
  void SetEditorVisible(bool v) override { visible = v; }
  void FocusEditor() override {}
  void MoveEditor(int, int) override {}
  void ResizeEditor(int, int) override {}
  void SetScriptPositionText(const std::string&) override {}
  void ReloadWindow() override {}
  bool MayDropUnsavedEdits() override { return true; }
  std::string text;
  bool visible = false;
};

constexpr std::array kTyped = {
    "35",          "6C",    "73",      "74",    "B6",        "BE",        "5",     "C3",  "48",
    "4B",          "FE",    "66",      "45",    "3C",        "55",        "E8",    "D5",  "E0",
    "F9",          "D2",    "80",      "FD",    "1",         "0",         "2",     "3",   "FF",
    "0A0200",      "A1200", "10A01FF", "1E0",   "100005678", "1000000E0", "01 02", "1 2", "0A0200 0A0300",
    "A1200 B0200", "123",   "4123",    "0102",  "1G",        "  ",        "7",     "C",   "124",
    "83",          "84",    "10000",   "9FFFF", "0A020",
};

// The bytes of the input, one at a time; zero once they run out.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool More() const { return at < size; }
  std::uint8_t Next() { return at < size ? data[at++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{data, size};
  // The script: up to 63 bytes of the input, then its Return; one in four
  // listed from the image with dialogues.
  std::vector<std::uint8_t> script;
  const std::uint8_t first = input.Next();
  const bool withDialogues = first & 0x40 && first & 0x80;
  const int length = first % 64;
  for (int i = 0; i < length; ++i) script.push_back(input.Next());
  script.push_back(0xFE);

  const FuzzImage built = ScriptImage(script, withDialogues);
  const ImagePosition scriptAt = built.scriptAt;
  ImageFile image;
  image.OpenInMemory(built.bytes);
  EventGrid grid;
  auto fields = std::make_unique<EventScriptFields>();
  const EventScriptLoad load = LoadEventScript(std::to_string(scriptAt + 1), image, grid, *fields);
  QuietBoxes boxes;
  FuzzWindow window;
  EventScriptEditor editor(grid, *fields, load, image, boxes, window);
  const std::int32_t loadedLength = fields->scriptLength;

  int saves = 0;
  for (int step = 0; step < 400 && input.More(); ++step) {
    const std::uint8_t op = input.Next();
    switch (op % 8) {
      case 0:
      case 1:
        grid.SetRow(input.Next() % (grid.Rows() + 1));
        grid.SetCol(input.Next() % 4);
        editor.grid_Click();
        break;
      case 2:
        editor.Command2_Click();
        break;
      case 3:
        editor.Command1_Click();
        break;
      case 4:
        editor.grid_Scroll();
        break;
      case 5: {
        if (saves++ >= 6) break;
        const std::vector<std::uint8_t> before(image.Bytes().begin(), image.Bytes().end());
        const ScriptSaveResult result = editor.Save_Click();
        const std::span<const std::uint8_t> after = image.Bytes();
        Require(after.size() == before.size());
        // Outside the script's span nothing changes; inside it only a save
        // that wrote.
        const auto spanBegin = static_cast<std::ptrdiff_t>(scriptAt);
        const auto spanEnd = spanBegin + loadedLength;
        Require(std::equal(before.begin(), before.begin() + spanBegin, after.begin()));
        Require(std::equal(before.begin() + spanEnd, before.end(), after.begin() + spanEnd));
        Require(result == ScriptSaveResult::Written ||
                std::equal(before.begin() + spanBegin, before.begin() + spanEnd, after.begin() + spanBegin));
        if (result == ScriptSaveResult::Written) {
          const std::int32_t written = editor.Fields().AssembledLength;
          Require(written > 0 && written <= loadedLength);
          for (std::int32_t i = 0; i < written; ++i)
            Require(after[static_cast<std::size_t>(scriptAt + i)] ==
                    editor.Fields().AssembledBytes[static_cast<std::size_t>(i)]);
          RequireListsBackTo(image, scriptAt,
                             after.subspan(static_cast<std::size_t>(scriptAt), static_cast<std::size_t>(written)));
        }
        break;
      }
      default: {
        const std::uint8_t pick = input.Next();
        window.text = kTyped[pick % kTyped.size()];
        editor.Text2_KeyPress(kEnterKey);
        break;
      }
    }
    Require(grid.Rows() >= 2 && grid.TextMatrix(0, 0) == "Primary\r\nCommands");
  }
  return 0;
}
