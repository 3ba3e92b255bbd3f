#pragma once

#include <string>

#include "core/file_operations.h"
#include "core/message_boxes.h"

namespace ombrivale {

// What the journal check before an Open left to do.
enum class JournalCheck {
  Open,      // no journal was left, or it is put back (or was unfinished and removed): open the file
  DontOpen,  // the user cancelled, or the journal could not be put back (said in a message)
};

// Before an image is opened: a journal left beside it means that a save of
// it did not finish. The user is told so and asked; OK puts the bytes the
// file held before that save back (see RestoreFromJournal), Cancel opens
// nothing. A damaged journal is left alone, reported, and the file is not
// opened, since it may hold part of that save; so is a journal that cannot
// be put back for a reason of the system.
JournalCheck CheckLeftJournal(FileOperations& ops, const std::string& path, MessageBoxes& boxes);

}  // namespace ombrivale
