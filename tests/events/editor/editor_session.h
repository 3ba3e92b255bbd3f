#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "events/editor/event_script_editor.h"
#include "events/listing/script_listing.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {

// An event script window's editing session: a script listed from a small
// image (which also holds dialogue 0x123, "HELLO"), its grid, the fake
// window and the editing handlers.
class EditorSession : public ::testing::Test {
 protected:
  static constexpr ImagePosition kScriptAt = 0xA0200;

  EditorSession() : synthetic(0x100000) {
    // Dialogue 0x123 through the standard pointer table.
    synthetic.PutWord(0xCE802 + 2 * 0x123, 0x0010);
    synthetic.Put(0xD0200 + 0x10, {0x27, 0x24, 0x2B, 0x2B, 0x2E, 0x00});
  }

  void Load(const std::vector<std::uint8_t>& script) {
    synthetic.Put(kScriptAt, script);
    image.OpenInMemory(synthetic.bytes());
    ListAndEdit();
  }
  // The same with the image opened from a file of its own, as the editor
  // opens one, so that tests compare the whole file before and after.
  void LoadFromFile(const std::vector<std::uint8_t>& script) {
    synthetic.Put(kScriptAt, script);
    const std::string path = synthetic.WriteToTempFile();
    if (!image.Open(path)) throw std::runtime_error("cannot open " + path);
    ListAndEdit();
  }
  std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(synthetic.path()); }
  // The image as built, with `bytes` put at the script's position.
  std::vector<std::uint8_t> ImageWithScript(const std::vector<std::uint8_t>& bytes) const {
    std::vector<std::uint8_t> expected = synthetic.bytes();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + kScriptAt);
    return expected;
  }

  void Click(int row, int col) {
    grid.SetRow(row);
    grid.SetCol(col);
    editor->grid_Click();
  }
  // Types `text` into the in-cell editor (over what it holds) and presses Enter.
  void Enter(const std::string& text) {
    window.text = text;
    editor->Text2_KeyPress(kEnterKey);
  }
  void EnterEach(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) Enter(t);
  }

  const EventEditFields& F() const { return editor->Fields(); }
  const EditState& S() const { return editor->Fields().State; }
  std::vector<Cells> Rows(int first, int last) const { return RowsOf(grid, first, last); }
  bool EditorOver(int row, int col) const { return window.visible && grid.Row() == row && grid.Col() == col; }
  std::vector<std::uint8_t> Assembled() { return Assemble(grid, boxes).bytes; }

  void ListAndEdit() {
    load = LoadEventScript(std::to_string(kScriptAt + 1), image, grid, fields);
    editor = std::make_unique<EventScriptEditor>(grid, fields, load, image, boxes, window,
                                                 [this](const std::string& t) { notes.push_back(t); });
  }

  SyntheticImage synthetic;
  ImageFile image;
  EventGrid grid;
  EventScriptFields fields;
  EventScriptLoad load;
  FakeEditorWindow window;
  RecordingMessageBoxes boxes;
  std::vector<std::string> notes;
  std::unique_ptr<EventScriptEditor> editor;
};

}  // namespace ombrivale::testing
