#include "core/image_opening.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/image_journal.h"

namespace ombrivale {

namespace {

// The other names of the file behind `image` in its own folder whose
// journal lies beside them: hard links to the same file (a regular file of
// the same device and inode at the name), each with a regular file at its
// journal's name. A save cut short under one of those names leaves its
// journal there, and a save under this name would not see it. Looked for
// only while the file has more than one name; a folder that cannot be read
// is taken as holding none.
std::vector<std::string> OtherNamesWithJournals(FileOperations& ops, const LockedImage& image) {
  struct stat file {};
  if (ops.FStat(image.Descriptor(), &file) != 0 || file.st_nlink < 2) return {};
  const std::string suffix = JournalPathOf(std::string());
  const std::filesystem::path own(image.Path());
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(own.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().string();
    if (entry.size() <= suffix.size() || !entry.ends_with(suffix)) continue;
    const std::string name = entry.substr(0, entry.size() - suffix.size());
    if (name == image.Path()) continue;
    struct stat named {}, journal {};
    if (ops.LStat(name, &named) != 0 || !S_ISREG(named.st_mode) || named.st_dev != file.st_dev ||
        named.st_ino != file.st_ino)
      continue;
    // One that cannot be looked at is looked at again, and reported, below.
    if (ops.LStat(entry, &journal) == 0 ? S_ISREG(journal.st_mode) : errno != ENOENT) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The check of CheckLeftJournal for the journal of `savedAs`: the name the
// image is open as, or another name of the same file.
JournalCheck CheckJournalOf(FileOperations& ops, const LockedImage& image, const std::string& savedAs,
                            MessageBoxes& boxes) {
  const std::string path =
      savedAs == image.Path() ? savedAs : savedAs + ", another name of the file " + image.Path() + ",";
  const std::string journal = JournalPathOf(savedAs);
  // Nothing at the journal's name (a link there is not followed): nothing to
  // look at. A name that cannot be looked at may hide a journal: the file
  // is not opened beside it.
  struct stat status {};
  if (RetriedWhileInterrupted([&] { return ops.LStat(journal, &status); }) != 0) {
    const int cause = errno;
    if (cause == ENOENT) return JournalCheck::Open;
    boxes.Inform("The journal's name " + journal + " beside " + path + " could not be examined: " +
                     SystemReason(cause) +
                     ". A save of the file that did not finish may have left its journal there, so nothing was "
                     "opened.",
                 std::nullopt);
    return JournalCheck::DontOpen;
  }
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
        boxes.Inform(JournalNameTakenDescription(journal, savedAs, result.reason) +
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
  JournalRestoreResult found = InspectLeftJournal(ops, image.Descriptor(), savedAs);
  // A save that had written every byte left only its journal: the file is
  // what it saved, and nothing is put back. (Looked at again as the journal
  // is removed; what it finds then, if anything else, is dealt with below.)
  if (found.outcome == JournalRestore::Restored && found.allWritten) {
    found = KeepWrittenSave(ops, image.Descriptor(), savedAs);
    if (found.outcome == JournalRestore::Restored && found.allWritten) {
      boxes.Inform("An earlier save of " + path + " had written all its bytes, but stopped before it removed its " +
                       "journal " + journal + ". The file is kept as that save left it, the journal was removed, " +
                       "and the file opens.",
                   title);
      return JournalCheck::Open;
    }
  }
  if (found.outcome == JournalRestore::Discarded) {
    const JournalRestoreResult removed = RestoreFromJournal(ops, image.Descriptor(), savedAs);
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
  return conclude(RestoreFromJournal(ops, image.Descriptor(), savedAs));
}

}  // namespace

JournalCheck CheckLeftJournal(FileOperations& ops, const LockedImage& image, MessageBoxes& boxes) {
  if (CheckJournalOf(ops, image, image.Path(), boxes) == JournalCheck::DontOpen) return JournalCheck::DontOpen;
  for (const std::string& name : OtherNamesWithJournals(ops, image))
    if (CheckJournalOf(ops, image, name, boxes) == JournalCheck::DontOpen) return JournalCheck::DontOpen;
  return JournalCheck::Open;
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
