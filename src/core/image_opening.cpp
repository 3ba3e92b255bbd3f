#include "core/image_opening.h"

#include <sys/stat.h>

#include <optional>

#include "core/image_journal.h"

namespace ombrivale {

JournalCheck CheckLeftJournal(FileOperations& ops, const LockedImage& image, MessageBoxes& boxes) {
  const std::string& path = image.Path();
  const std::string journal = JournalPathOf(path);
  // Nothing at the journal's name (a link there is not followed): nothing to
  // look at, whatever keeps it from being seen.
  struct stat status {};
  if (ops.LStat(journal, &status) != 0) return JournalCheck::Open;
  const std::optional<std::string> title = std::string("Unfinished save");
  // What the editor does after a look at the journal or a put-back.
  const auto conclude = [&](const JournalRestoreResult& result) {
    switch (result.outcome) {
      case JournalRestore::NoJournal:
      case JournalRestore::Restored:
      case JournalRestore::Discarded:
        return JournalCheck::Open;
      case JournalRestore::DoesNotBelong:
        boxes.Inform("An earlier save of " + path + " did not finish: its journal " + journal +
                         " is still beside it. It does not belong to the file as it is now: " + result.reason +
                         ". Neither was changed, and the file was not opened. If the file is the one you want, move "
                         "the journal away and open it again.",
                     title);
        return JournalCheck::DontOpen;
      case JournalRestore::Damaged:
        boxes.Inform("The journal " + journal + " cannot be used: " + result.reason + ". It was left as it is, and " +
                         path +
                         " was not changed and not opened, since it may hold part of the unfinished save. To open "
                         "the file as it is, move the journal away first.",
                     title);
        return JournalCheck::DontOpen;
      case JournalRestore::InTheWay:
        boxes.Inform(JournalNameTakenDescription(journal, path, result.reason) +
                         " The file was not opened. Move or remove what is at that name, then open the file again.",
                     std::nullopt);
        return JournalCheck::DontOpen;
      case JournalRestore::Failed:
        break;
    }
    boxes.Inform("The bytes from before the unfinished save could not be put back into " + path + ": " +
                     result.reason + ". The journal " + journal + " was left in place, and the file was not opened.",
                 title);
    return JournalCheck::DontOpen;
  };

  // Looked at first: only a journal that can be put back is asked about.
  const JournalRestoreResult found = InspectLeftJournal(ops, image.Descriptor(), path);
  if (found.outcome == JournalRestore::Discarded) {
    const JournalRestoreResult removed = RestoreFromJournal(ops, image.Descriptor(), path);
    if (removed.outcome == JournalRestore::Discarded)
      boxes.Inform("An earlier save of " + path + " stopped before it changed the file. The journal " + journal +
                       " it had begun was removed, and the file opens as it is.",
                   title);
    return conclude(removed);
  }
  if (found.outcome != JournalRestore::Restored) return conclude(found);

  if (!boxes.Confirm("An earlier save of " + path + " did not finish: its journal " + journal +
                         " is still beside it, and the file may hold part of that save.\n\nOK puts back the bytes "
                         "the file held before that save, so that it is exactly as it was, and opens it. Cancel "
                         "opens nothing.",
                     title))
    return JournalCheck::DontOpen;
  // Looked at again while it is put back: the file may have changed during
  // the question.
  return conclude(RestoreFromJournal(ops, image.Descriptor(), path));
}

JournalCheck CheckLeftJournal(FileOperations& ops, const std::string& path, MessageBoxes& boxes) {
  std::string error;
  const std::optional<LockedImage> image = OpenLockedImage(ops, path, -1, &error);
  if (!image) {
    boxes.Inform(error, std::nullopt);
    return JournalCheck::DontOpen;
  }
  return CheckLeftJournal(ops, *image, boxes);
}

}  // namespace ombrivale
