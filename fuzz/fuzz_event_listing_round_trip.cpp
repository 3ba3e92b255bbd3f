// Random script bytes listed from an image: where the listing ends on a
// Return, an unedited Save writes back exactly the bytes listed, and the
// image stays as it was.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_event_script_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  using namespace ombrivale::fuzzing;
  if (size == 0) return 0;
  // One input in eight lists from the image with dialogues, the others from
  // the small one. Room for scripts that run past the script arrays, too.
  const bool withDialogues = data[0] % 8 == 0;
  const std::span<const std::uint8_t> script(data + 1, std::min<std::size_t>(size - 1, 12000));
  FuzzImage built = ScriptImage(script, withDialogues);
  ImageFile image;
  image.OpenInMemory(built.bytes);
  const std::vector<std::uint8_t>& before = built.bytes;

  ListedScript listed = ListScript(image, built.scriptAt);
  if (!listed.endsOnReturn) return 0;
  QuietBoxes boxes;
  auto assembled = std::make_unique<ScriptArray>();
  std::int32_t length = 0;
  const ScriptSaveResult result =
      SaveEventScript(*listed.grid, *listed.fields, listed.load.scriptPosition, image, boxes, *assembled, length);
  Require(result == ScriptSaveResult::Written && boxes.shown == 0);
  Require(length == listed.fields->scriptLength);
  for (std::int32_t i = 0; i < length; ++i)
    Require((*assembled)[static_cast<std::size_t>(i)] == listed.fields->scriptBytes[static_cast<std::size_t>(i)]);
  Require(std::equal(before.begin(), before.end(), image.Bytes().begin(), image.Bytes().end()));
  return 0;
}
