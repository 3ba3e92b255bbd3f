#pragma once

#include <string>

#include "core/file_operations.h"
#include "core/image_lock.h"
#include "core/message_boxes.h"

namespace ombrivale {

// What the journal check before an Open left to do.
enum class JournalCheck {
  Open,      // no journal was left, or it is put back (or was unfinished and removed): open the file
  DontOpen,  // the user cancelled, or the journal could not be put back (said in a message)
};

// Before an image is opened, while the editor holds its lock: a journal left
// beside it means that a save of it did not finish. The journal is looked at
// before anything is asked. One that can be put back into the file as it is
// now is offered: OK puts the bytes the file held before that save back (see
// RestoreFromJournal), Cancel opens nothing. One that is damaged, or that
// the file no longer fits (changed or replaced since), is reported at once,
// with nothing to decide: both stay as they are and the file is not opened,
// since it may hold part of that save. So is a journal that cannot be put
// back for a reason of the system, and something that is no journal at the
// journal's name (a folder, a link, a device...): what it is, where, and
// that it is to be moved or removed. A journal's name that cannot be looked
// at (for any reason but that nothing is there) may hide a journal: that is
// reported, with the system's reason, and nothing is opened. A journal cut
// short before the save touched the file is removed, and the file opens. So
// is the journal of a save that had written every byte (the file holds all
// the new bytes and has the new length, see KeepWrittenSave): nothing is put
// back, the file is kept as that save left it, and that is said.
//
// The journal looked for is the one beside the file's own name, and then,
// while the file has more than one name, those beside the other names of
// the same file in its folder (hard links): a save cut short under such a
// name is dealt with in the same way, before a save under this name could
// write over what it left.
JournalCheck CheckLeftJournal(FileOperations& ops, const LockedImage& image, MessageBoxes& boxes);

// The same for the file `path` names, locked for the time of the check; a
// file that cannot be opened and locked is reported and not opened.
JournalCheck CheckLeftJournal(FileOperations& ops, const std::string& path, MessageBoxes& boxes);

}  // namespace ombrivale
