#include "core/image_opening.h"

#include <sys/stat.h>

#include <optional>

#include "core/image_journal.h"

namespace ombrivale {

JournalCheck CheckLeftJournal(FileOperations& ops, const LockedImage& image, MessageBoxes& boxes) {
  const std::string& path = image.Path();
  const std::string journal = JournalPathOf(path);
  struct stat status {};
  if (ops.Stat(journal, &status) != 0) return JournalCheck::Open;

  const std::optional<std::string> title = std::string("Unfinished save");
  const auto failed = [&](const std::string& reason) {
    boxes.Inform("The bytes from before the unfinished save could not be put back into " + path + ": " + reason +
                     ". The journal " + journal + " was left in place, and the file was not opened.",
                 title);
    return JournalCheck::DontOpen;
  };
  const auto notUsed = [&](const JournalRestoreResult& result) {
    if (result.outcome == JournalRestore::DoesNotBelong)
      boxes.Inform("An earlier save of " + path + " did not finish: its journal " + journal +
                       " is still beside it. It does not belong to the file as it is now: " + result.reason +
                       ". Neither was changed, and the file was not opened. If the file is the one you want, move "
                       "the journal away and open it again.",
                   title);
    else
      boxes.Inform("The journal " + journal + " cannot be used: " + result.reason + ". It was left as it is, and " +
                       path +
                       " was not changed and not opened, since it may hold part of the unfinished save. To open the "
                       "file as it is, move the journal away first.",
                   title);
    return JournalCheck::DontOpen;
  };

  const JournalRestoreResult found = InspectLeftJournal(ops, image.Descriptor(), path);
  switch (found.outcome) {
    case JournalRestore::NoJournal:
      return JournalCheck::Open;
    case JournalRestore::Damaged:
    case JournalRestore::DoesNotBelong:
      return notUsed(found);
    case JournalRestore::Failed:
      return failed(found.reason);
    case JournalRestore::Discarded: {
      const JournalRestoreResult removed = RestoreFromJournal(ops, image.Descriptor(), path);
      if (removed.outcome == JournalRestore::Failed) return failed(removed.reason);
      boxes.Inform("An earlier save of " + path + " stopped before it changed the file. The journal " + journal +
                       " it had begun was removed, and the file opens as it is.",
                   title);
      return JournalCheck::Open;
    }
    case JournalRestore::Restored:
      break;
  }

  if (!boxes.Confirm("An earlier save of " + path + " did not finish: its journal " + journal +
                         " is still beside it, and the file may hold part of that save.\n\nOK puts back the bytes "
                         "the file held before that save, so that it is exactly as it was, and opens it. Cancel "
                         "opens nothing.",
                     title))
    return JournalCheck::DontOpen;

  const JournalRestoreResult result = RestoreFromJournal(ops, image.Descriptor(), path);
  switch (result.outcome) {
    case JournalRestore::NoJournal:
    case JournalRestore::Restored:
    case JournalRestore::Discarded:
      return JournalCheck::Open;
    case JournalRestore::Damaged:
    case JournalRestore::DoesNotBelong:
      return notUsed(result);
    case JournalRestore::Failed:
      break;
  }
  return failed(result.reason);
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
