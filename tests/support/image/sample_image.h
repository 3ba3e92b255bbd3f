#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image_position.h"
#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/world_map_image.h"
#include "objects/data/object_records.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::testing {

// The script of the buildable map's NPC and event trigger, whose script
// addresses are 0: a few commands, an action queue and the closing Return.
inline constexpr ImagePosition kNpcScriptAt = kScriptBankPosition;
void PutNpcScript(SyntheticImage& image);

// An image that shows every window of the editor with something in it: the
// buildable map (map 5: three layers, one object of each kind) with its
// NPC's script, and both world maps with the entrances and event triggers of
// maps 0 and 1. It is 24 Mbit long, as Open asks, with no patch flag set.
struct SampleImage {
  SampleImage() : map(image), worlds(image) { PutNpcScript(image); }

  SyntheticImage image;
  BuildableMap map;
  TwoWorldMaps worlds;
};

// Writes the sample image into a new file at `path`. A file or link that
// already stands there is left as it is. Returns why nothing was written;
// nothing when the whole image was.
std::optional<std::string> WriteSampleImage(const std::string& path);

}  // namespace ombrivale::testing
