// Writes a synthetic cartridge image to try the editor on (`make sample`
// writes sample.smc): the image the tests and the README's pictures are made
// from. Nothing in it comes from the game. An existing file is never
// replaced.
//
//   ombrivale-sample-image [file]     (default: sample.smc)
#include <cstdio>
#include <optional>
#include <string>

#include "mainwindow/forms/buildable_map.h"
#include "support/image/sample_image.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [file]\n", argv[0]);
    return 2;
  }
  const std::string path = argc == 2 ? argv[1] : "sample.smc";
  if (const std::optional<std::string> failure = ombrivale::testing::WriteSampleImage(path)) {
    std::fprintf(stderr, "%s\n", failure->c_str());
    return 1;
  }
  std::printf(
      "Wrote %s, a synthetic image. Open it in the editor with File > Open, select \"map %d\" and click "
      "\"Build Tileset\"; the Mode 7 menu shows its two world maps.\n",
      path.c_str(), ombrivale::testing::BuildableMap::kMap);
  return 0;
}
