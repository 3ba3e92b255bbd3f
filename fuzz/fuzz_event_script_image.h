// What the event script fuzz targets share: images to list scripts from,
// message boxes that answer nothing, and the test that bytes written list
// back to themselves.

#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/message_boxes.h"
#include "events/editor/script_assembly.h"
#include "events/listing/event_grid.h"
#include "events/listing/script_listing.h"

namespace ombrivale::fuzzing {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

class QuietBoxes : public MessageBoxes {
 public:
  MessageAnswer Show(const std::string&, const std::optional<std::string>&, MessageButtons) override {
    ++shown;
    return MessageAnswer::Ok;
  }
  int shown = 0;
};

// Two images to list from. The full one has the script bank and dialogues
// 0 to 15 through the standard pointer table, dialogue i with i % 4 choices;
// the small one (fast to copy) holds a script and nothing else, so that every
// dialogue reads as an empty text of no choice. In both the script is
// followed by Return bytes, so that most scripts end soon after the input.
struct FuzzImage {
  ImagePosition scriptAt = 0;
  std::size_t scriptRoom = 0;  // bytes from scriptAt up to the first byte of other data
  std::vector<std::uint8_t> bytes;
};

inline FuzzImage ScriptImage(std::span<const std::uint8_t> script, bool withDialogues) {
  constexpr ImagePosition kBank = 0xA0200;
  constexpr std::size_t kPointerTable = 0xCE802;
  constexpr int kDialogues = 16;
  static const FuzzImage full = [] {
    FuzzImage image{kBank, kPointerTable - kBank, std::vector<std::uint8_t>(0xD0400, 0)};
    std::fill(image.bytes.begin() + kBank, image.bytes.begin() + kPointerTable, std::uint8_t{0xFE});
    for (int i = 0; i < kDialogues; ++i) {
      const std::size_t text = 0x10 * static_cast<std::size_t>(i);
      image.bytes[kPointerTable + 2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text);
      std::size_t at = 0xD0200 + text;
      for (int c = 0; c < i % 4; ++c) {
        image.bytes[at++] = 0x15;  // "> "
        image.bytes[at++] = static_cast<std::uint8_t>(0x20 + c);
      }
    }
    return image;
  }();
  static const FuzzImage small = [] {
    FuzzImage image{0x200, 0x3200, std::vector<std::uint8_t>(0x3400, 0xFE)};
    std::fill(image.bytes.begin(), image.bytes.begin() + 0x200, std::uint8_t{0});
    return image;
  }();
  FuzzImage image = withDialogues ? full : small;
  const std::size_t length = std::min(script.size(), image.scriptRoom);
  std::copy(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(length), image.bytes.begin() + image.scriptAt);
  return image;
}

// The script at `scriptAt` as the window lists it, when the listing ends on
// a Return.
struct ListedScript {
  std::unique_ptr<EventGrid> grid = std::make_unique<EventGrid>();
  std::unique_ptr<EventScriptFields> fields = std::make_unique<EventScriptFields>();
  EventScriptLoad load;
  bool endsOnReturn = false;
};

inline ListedScript ListScript(const ImageFile& image, ImagePosition scriptAt) {
  ListedScript listed;
  listed.load = LoadEventScript(std::to_string(scriptAt + 1), image, *listed.grid, *listed.fields);
  listed.endsOnReturn = listed.load.readEnd == ScriptReadEnd::ReturnByte && listed.load.lastRow >= 1 &&
                        listed.grid->TextMatrix(listed.load.lastRow, PrimaryColumn) == " FE";
  return listed;
}

// The bytes at `scriptAt` list to a grid that assembles, unedited, to
// exactly `written`: they are whole commands, each as the grid showed it.
inline void RequireListsBackTo(const ImageFile& image, ImagePosition scriptAt, std::span<const std::uint8_t> written) {
  const ListedScript listed = ListScript(image, scriptAt);
  Require(listed.endsOnReturn);
  QuietBoxes boxes;
  auto bytes = std::make_unique<ScriptArray>();
  std::int32_t length = 0;
  const AssemblyOutcome outcome = AssembleEventScript(*listed.grid, boxes, *bytes, length);
  Require(outcome.complete && !outcome.problem && boxes.shown == 0);
  Require(length == static_cast<std::int32_t>(written.size()));
  for (std::size_t i = 0; i < written.size(); ++i) Require((*bytes)[i] == written[i]);
}

}  // namespace ombrivale::fuzzing
