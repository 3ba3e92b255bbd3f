/*
 * Settles what to do with a journal beside an image before the image is opened. Nothing is changed
 * until the user confirms; RestoreFromJournal then does the work, and its outcome is turned into
 * open or don't open, with a message for each outcome that prevents opening.
 */
#include "core/image_opening.h"

#include <sys/stat.h>

#include <optional>

#include "core/image_journal.h"

namespace ombrivale {

JournalCheck CheckLeftJournal(FileOperations& ops, const std::string& path, MessageBoxes& boxes) {
  const std::string journal = JournalPathOf(path);
  struct stat status {};
  if (ops.Stat(journal, &status) != 0) return JournalCheck::Open;

  const std::optional<std::string> title = std::string("Unfinished save");
  if (!boxes.Confirm("An earlier save of " + path + " did not finish: its journal " + journal +
                         " is still beside it, and the file may hold part of that save.\n\nOK puts back the bytes "
                         "the file held before that save, so that it is exactly as it was, and opens it. Cancel "
                         "opens nothing.",
                     title))
    return JournalCheck::DontOpen;

  const JournalRestoreResult result = RestoreFromJournal(ops, path);
  switch (result.outcome) {
    // The journal can vanish while the question is on screen; nothing is then left to put back.
    case JournalRestore::NoJournal:
    case JournalRestore::Restored:
    case JournalRestore::Discarded:
      return JournalCheck::Open;
    case JournalRestore::Damaged:
      boxes.Inform("The journal " + journal + " cannot be used: " + result.reason +
                       ". It was left as it is, and " + path +
                       " was not changed and not opened, since it may hold part of the unfinished save. To open the "
                       "file as it is, move the journal away first.",
                   title);
      return JournalCheck::DontOpen;
    // Leaves the switch for the message below, which also ends the function with a return value on
    // every path.
    case JournalRestore::Failed:
      break;
  }
  boxes.Inform("The bytes from before the unfinished save could not be put back into " + path + ": " + result.reason +
                   ". The journal " + journal + " was left in place, and the file was not opened.",
               title);
  return JournalCheck::DontOpen;
}

}  // namespace ombrivale
