#include "core/save_as_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "core/image_file_checks.h"
#include "core/image_journal.h"
#include "core/image_lock.h"
#include "core/resolved_path.h"
#include "core/synced_copy.h"

namespace ombrivale {

namespace {

const std::optional<std::string> kTitle = std::string("Save As");

// Puts `ops` in front of the image's own calls for as long as it lives.
class ImageCallsThrough {
 public:
  ImageCallsThrough(ImageFile& image, FileOperations& ops) : image_(image), before_(image.FileOps()) {
    image.UseFileOperations(ops);
  }
  ~ImageCallsThrough() { image_.UseFileOperations(before_); }
  ImageCallsThrough(const ImageCallsThrough&) = delete;
  ImageCallsThrough& operator=(const ImageCallsThrough&) = delete;

 private:
  ImageFile& image_;
  FileOperations& before_;
};

bool SameFile(FileOperations& ops, const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ops.Stat(a, &first) == 0 && ops.Stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The image whose journal a file named `path` would be taken for: "x.smc"
// for "x.smc-journal".
std::optional<std::string> ImageOfJournalName(const std::string& path) {
  const std::string added = JournalPathOf(std::string());  // what a journal's name adds to its image's
  if (path.size() <= added.size() || path.compare(path.size() - added.size(), added.size(), added) != 0)
    return std::nullopt;
  return path.substr(0, path.size() - added.size());
}

// Why no copy can be made under the name `chosen` (`to` the file it names,
// links followed), found before anything is made. The file of that name, if
// there is one, is opened and locked into `held`, so that no other copy of
// the editor opens it from here until the copy has replaced it; one that
// another copy of the editor has open is refused as Open refuses it.
std::optional<std::string> CopyRefusal(FileOperations& ops, const std::string& chosen, const std::string& to,
                                       std::optional<LockedImage>& held) {
  // The name itself (a link, perhaps) and the file it names: either would be
  // found as the journal at the next Open of that image.
  for (const std::string& name : {chosen, to}) {
    if (const std::optional<std::string> image = ImageOfJournalName(name))
      return "Save As cannot save to " + name + ": that is the name of the journal that the editor keeps beside " +
             *image + " while it saves that file. A copy there would be taken for a save of " + *image +
             " that did not finish, and " + *image + " would no longer open. Choose another name.";
  }
  if (const std::optional<std::string> why = FolderWriteRefusal(chosen))
    return "Save As cannot copy the image to " + chosen + ": " + *why + ".";
  // A file of the chosen name that could not be written in place is not
  // replaced either, even after the dialog's question was answered yes.
  std::optional<std::string> why = ReplaceRefusal(chosen);
  if (!why) why = UnfinishedSaveRefusal(ops, to);
  if (why) return "Save As cannot replace " + chosen + ": " + *why + ".";
  // Unless there is surely no file there, whatever is there is locked.
  struct stat status {};
  if (ops.Stat(to, &status) == 0 || errno != ENOENT) {
    std::string error;
    held = OpenLockedImage(ops, chosen, -1, &error);
    if (!held) return error;
  }
  return std::nullopt;
}

}  // namespace

SaveAsResult SaveImageAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen, const SaveAsWrites& writes) {
  InterruptRetryingFileOperations ops(image.FileOps());
  const ImageCallsThrough through(image, ops);
  SaveAsResult result;
  const std::string original = image.Path();
  const std::string stillOpen = " " + original + " is still the open image; nothing was saved.";
  const std::string to = ResolvedPath(chosen);

  const bool inPlace = SameFile(ops, chosen, original);
  // The lock of the file the copy replaces, held until it is replaced.
  std::optional<LockedImage> replaced;
  if (!inPlace) {
    if (const std::optional<std::string> refusal = CopyRefusal(ops, chosen, to, replaced)) {
      boxes.Inform(*refusal + stillOpen, kTitle);
      return result;
    }
  }
  result.chosenIsOpen = inPlace;
  result.saveStatus = 1;
  if (!writes.confirm(boxes)) {
    result.saveStatus = 2;
    result.outcome = CommandOutcome::Cancelled;
    return result;
  }
  if (inPlace) {
    writes.write(image);
    result.outcome = FlushCommandWrites(image, boxes);
    return result;
  }

  // The open image's own writes not yet on disk go there first, with their
  // questions; the copy is made of the image as it then stands.
  result.outcome = FlushCommandWrites(image, boxes);
  if (result.outcome != CommandOutcome::Done) {
    boxes.Inform("Save As made no copy." + stillOpen, kTitle);
    return result;
  }
  ImageFile copy;
  copy.OpenInMemory(std::vector<std::uint8_t>(image.Bytes().begin(), image.Bytes().end()));
  writes.write(copy);

  // A file that is replaced keeps its own permission bits; a new one takes
  // the open image's, as the system's file-creation mask leaves them.
  std::string reason;
  const LockedCopy made =
      WriteLockedCopy(ops, to, copy.Bytes(), PermissionsOf(ops, original).value_or(0666), PermissionsOf(ops, to), &reason);
  if (made.fd < 0) {
    result.outcome = CommandOutcome::WriteFailed;
    boxes.Inform("Save As could not copy " + original + " to " + chosen + ": " + reason + "." + stillOpen, kTitle);
    return result;
  }
  replaced.reset();  // the file it replaced has left the name, and its lock goes

  std::string error;
  if (!image.Open(LockedImage(ops, made.fd, to), &error)) {
    result.outcome = CommandOutcome::WriteFailed;
    boxes.Inform(error + " The copy " + chosen + " was made, with this command's changes, but it is not open: " +
                     original + " is still the open image.",
                 kTitle);
    return result;
  }
  result.chosenIsOpen = true;
  result.outcome = CommandOutcome::Done;
  if (!made.notDurable.empty())
    boxes.Inform("The copy " + chosen + " was made and is the open image, but its name could not be made durable: " +
                     made.notDurable + ". After a crash or a power failure " + chosen +
                     " may still be the file it was before.",
                 kTitle);
  return result;
}

SaveAsResult SaveMapPlanAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen, const MapSavePlan& plan) {
  return SaveImageAs(image, boxes, chosen,
                     {[&](MessageBoxes& asked) { return ConfirmGrownLayers(asked, plan.layers); },
                      [&](ImageFile& into) { WriteMapPlan(into, plan, nullptr); }});
}

SaveAsResult SaveWorldMapAs(ImageFile& image, MessageBoxes& boxes, const std::string& chosen,
                            const WorldMapBlock& block, int world, std::int32_t& worldMapOrigSize) {
  const SaveAsResult result =
      SaveImageAs(image, boxes, chosen,
                  {[&](MessageBoxes& asked) { return ConfirmWorldMapLength(asked, block, worldMapOrigSize); },
                   [&](ImageFile& into) { WriteWorldMapBlock(into, block, world); }});
  if (result.Saved()) worldMapOrigSize = static_cast<std::int32_t>(block.block.size());
  return result;
}

}  // namespace ombrivale
