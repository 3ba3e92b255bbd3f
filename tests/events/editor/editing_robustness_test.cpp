/*
 * Drives the editing handlers with long random sequences of clicks, entries, button presses and
 * saves, to reach orders of events that no written test covers. After each step the headings and a
 * minimum of two rows are checked, and after each seed's run the image is compared with a copy
 * taken before it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor_session.h"

namespace ombrivale {
namespace {

class EditingRobustnessTest : public testing::EditorSession {};

// Clicks anywhere, typed opcodes and values of every shape (and some that
// are no hex), the buttons and saves, in a long seeded sequence: the grid
// keeps its headings, and no save changes a byte outside the loaded script.
TEST_F(EditingRobustnessTest, RandomEditingKeepsTheGridAndTheImageWhole) {
  // One command of each awkward kind: a queue whose count has bit 7 set, word parameters, an
  // indexed jump, an offset, map data and a dialogue, closed by FE.
  const std::vector<std::uint8_t> script = {0x05, 0x83, 0xE0, 0x10, 0xFF, 0x35, 0x07, 0x6C, 0x01, 0x00, 0x02,
                                            0x00, 0x03, 0x00, 0xBE, 0x01, 0x00, 0x00, 0x00, 0xB6, 0x00, 0x00,
                                            0x00, 0x74, 0x00, 0x00, 0x01, 0x01, 0x09, 0x48, 0x05, 0x00, 0xFE};
  for (const unsigned seed : {12345u, 2u, 77u, 4242u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Load(script);
    // A copy, because the saves below write into the image itself.
    const std::vector<std::uint8_t> original(image.Bytes().begin(), image.Bytes().end());
    const testing::Cells headings = testing::RowsOf(grid, 0, 0)[0];
    std::vector<std::string> typed = {"35", "6C", "73",  "74", "B6", "BE", "5",  "C3", "48", "4B", "FE",
                                      "66", "zz", "100", "45", "3C", "55", "E8", "D5", "E0", "F9", "D2"};
    const std::vector<std::string> values = {"1",  "0",   "2",     "3",     "FF",           "0A0200",
                                             "01", "12",  "A1434", "0A020", "01 02",        "1 2",
                                             "1G", "123", "4123",  "     ", "0A0200 0A0300"};
    // Opcodes and values share one list, so either kind can land in an opcode cell or in a
    // parameter cell.
    typed.insert(typed.end(), values.begin(), values.end());
    // A fixed seed makes a failing sequence repeatable, and the trace above names the seed.
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    for (int step = 0; step < 3000; ++step) {
      switch (pick(10)) {
        case 0:
        case 1:
        case 2:
          // The row can be the headings or one past the last row, so clicks outside the script are
          // part of the mix.
          Click(pick(grid.Rows() + 1), pick(4));
          break;
        case 3:
          editor->Command2_Click();
          break;
        case 4:
          editor->Command1_Click();
          break;
        case 5:
          editor->grid_Scroll();
          [[fallthrough]];
        default:
          Enter(typed[static_cast<std::size_t>(pick(static_cast<int>(typed.size())))]);
          break;
      }
      // Saves at steps 0, 97, 194 and so on, so scripts are also assembled halfway through an
      // entry.
      if (step % 97 == 0) editor->Save_Click();
      if (boxes.shown.size() > 1000) boxes.Clear();
      ASSERT_EQ(testing::RowsOf(grid, 0, 0)[0], headings) << "step " << step;
      ASSERT_GE(grid.Rows(), 2) << "step " << step;
    }
    const std::span<const std::uint8_t> after = image.Bytes();
    ASSERT_EQ(after.size(), original.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Only the script's own 33 bytes may differ; a longer script must not spill over what
      // follows.
      if (i >= kScriptAt && i < kScriptAt + script.size()) continue;
      ASSERT_EQ(after[i], original[i]) << "position " << i;
    }
  }
}

}  // namespace
}  // namespace ombrivale
