#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/map_saving.h"
#include "core/message_boxes.h"
#include "core/world_map_saving.h"

namespace ombrivale {

// "Save As": the open image copied to the name the user chose, with the
// command's writes in the copy, and the copy made the open image.
//
// Every check and every question comes before anything is made: the name,
// its folder, a file of that name and its journal, the lock of that file
// (another copy of the editor that has it open keeps it), the size warnings,
// and the questions of putting the open image's own pending writes on
// disk. Cancel or a refusal at any of them leaves no new file, and the image
// that was open stays open, unchanged. Then the copy, the command's writes
// already in it, is written whole under a name of its own beside the chosen
// one, locked, synced and renamed over it while the lock of the file it
// replaces is held; the same locked descriptor becomes the open image. So the
// chosen name is at every moment either the file it was or the whole copy,
// and no other editor can take it in between. A name that is the open
// image's own (by any of its names) is written in place instead, its
// questions still asked before anything is written.

// What a Save As writes, in the two parts a copy needs.
struct SaveAsWrites {
  // The command's questions (its size warnings), in their order; false at
  // the first Cancel.
  std::function<bool(MessageBoxes&)> confirm;
  // Lays the command's writes into the image: asks nothing, flushes nothing.
  std::function<void(ImageFile&)> write;
};

struct SaveAsResult : SaveMapResult {
  // The chosen name now names the open image: the copy was made and opened,
  // or the name was the open image's own.
  bool chosenIsOpen = false;
};

// The Save As of `writes` to `chosen`, the name as the user gave it (a link
// stands for the file it points to). Outcomes: Done (the copy is the open
// image, or the image was written in place); Refused (a check failed, said
// in a message; nothing made); Cancelled (nothing made; saveStatus is 2 when
// it was at a size warning); WriteFailed (the system refused, said with its
// reason; nothing made, or, for a name written in place, as a failed Save).
// Every file call it makes, its own and the image's, goes on after EINTR.
SaveAsResult SaveImageAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen, const SaveAsWrites& writes);

// Save As of a map: a plan PrepareMapSave made with MapSaveKind::SaveAs.
SaveAsResult SaveMapPlanAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen, const MapSavePlan& plan);

// Save As of the shown world map (world 1 or 2): a block
// PrepareShownWorldMapSave made. `worldMapOrigSize` becomes the block's
// length once it is saved, and is kept otherwise.
SaveAsResult SaveWorldMapAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen,
                            const WorldMapBlock& block, int world, std::int32_t& worldMapOrigSize);

}  // namespace ombrivale
