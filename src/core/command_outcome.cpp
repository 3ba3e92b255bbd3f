/*
 * Ends a writing command and words its refusals. FlushCommandWrites takes writes already pending
 * in the image through a fixed sequence: settle a change on disk, restore a left journal, flush,
 * and flush again without a journal if the user agrees. An early exit goes through one of two
 * local lambdas, which turn it into a CommandOutcome. The two functions after it touch no image
 * bytes: one checks a block's length and place, the other builds a message.
 */
#include "core/command_outcome.h"

#include <cstdint>
#include <optional>

#include "core/hex_text.h"

namespace ombrivale {

CommandOutcome FlushCommandWrites(ImageFile& image, MessageBoxes& boxes) {
  const std::optional<std::string> errorTitle = std::string("Error");
  // Shared by reference with `failed`, which puts whatever reason the last image call left here at
  // the front of its message.
  std::string error;
  bool withoutJournal = false;
  // `error` says it all where the journal a failed save left could not be
  // put back.
  const auto failed = [&](bool journalSaid = false) {
    std::string prompt = error + " The save did not go through.";
    if (!journalSaid && image.LeftJournal())
      prompt += " The journal " + image.JournalPath() +
                " keeps the bytes the file held before it: the next time the file is opened, the editor puts them "
                "back.";
    else if (withoutJournal)
      prompt += " The file may hold part of the changes.";
    boxes.Inform(prompt, errorTitle);
    return CommandOutcome::WriteFailed;
  };
  // Without the discard, the refused writes would stay pending in the image and go out with a
  // later flush.
  const auto cancelled = [&]() {
    image.DiscardUnflushedWrites();
    return CommandOutcome::Cancelled;
  };

  // Asked for every writing command, whatever it changes: the command's
  // writes are worked out against the file as it is now, so that values
  // equal to those the editor read are still written over another
  // program's change to them.
  if (image.ChangedOnDisk()) {
    if (!boxes.Confirm("The file " + image.Path() +
                       " has changed on disk since the editor read it or last saved it: another program or another "
                       "copy of the editor has written it, or it was replaced.\n\nOK writes this command's changes "
                       "over it (the rest of the file stays as the other program left it). Cancel writes nothing.",
                       std::string("File changed on disk")))
      return cancelled();
    if (!image.ReloadFromDisk(&error)) {
      image.DiscardUnflushedWrites();
      return failed();
    }
  }
  // Must come before the flush: the journal holds older bytes, which would otherwise land on top
  // of this command's changes.
  if (!image.RestoreLeftJournal(&error)) {
    image.DiscardUnflushedWrites();
    return failed(true);
  }
  FlushResult result = image.Flush(FlushJournal::Write, &error);
  if (result == FlushResult::JournalNotWritten) {
    if (!boxes.Confirm(error + "\n\nWithout a journal, a crash or a power failure while the file " + image.Path() +
                           " is written can leave it damaged, part old and part new.\n\nOK saves without a journal. "
                           "Cancel writes nothing.",
                       std::string("No journal")))
      return cancelled();
    // Set before the retry, so that a failure there can warn of a half-written file.
    withoutJournal = true;
    result = image.Flush(FlushJournal::Skip, &error);
  }
  return result == FlushResult::Done ? CommandOutcome::Done : failed();
}

bool CheckBlockPlacement(const ImageFile& image, ImagePosition position, std::size_t length, const std::string& what,
                         MessageBoxes& boxes) {
  if (length > 0xFFFF) {
    boxes.Inform(what + " compresses to " + std::to_string(length) +
                     " bytes, more than the 65535 bytes a block can hold. Nothing was saved.",
                 std::string("Error"));
    return false;
  }
  // `end` is one past the last byte, summed in 64 bits so it cannot wrap. In an image of 0x1000
  // bytes, 0x10 bytes at 0xFF0 end at 0x1000 and pass; at 0xFF1 they are refused.
  const std::int64_t end = std::int64_t{position} + static_cast<std::int64_t>(length);
  if (position < 0 || end > image.Size()) {
    boxes.Inform(what + " (" + std::to_string(length) + " bytes at " + MarkedHexText(position) +
                     ") would run past the end of the image file, which ends at " + MarkedHexText(image.Size()) +
                     ". Nothing was saved.",
                 std::string("Error"));
    return false;
  }
  return true;
}

// Only words the message; the caller must already have found the image too short. With a table at
// 0x1000, size 0x1000 gives "before" and 0x1001 gives "inside".
std::string ImageEndsShortOfTableMessage(const ImageFile& image, ImagePosition tableStart, const std::string& table) {
  const char* where = image.Size() > tableStart ? ", inside the " : ", before the ";
  return "The image file ends at " + MarkedHexText(image.Size()) + where + table + ". Nothing was saved.";
}

}  // namespace ombrivale
