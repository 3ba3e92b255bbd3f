#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale {

// The rollback journal of a save. Before a save changes the image file it
// writes, beside the file, every range about to change: the bytes the file
// holds there and the bytes the save puts there, with their positions, the
// file's length before and after the save, a fingerprint of the file as the
// save begins over every byte outside those ranges, and the file's save
// mark then and the one the save gives it (see below); and syncs that. Only
// then are the ranges written into the image and the image synced, and then
// the journal is removed. A journal found beside an image therefore means
// that a save did not finish. The file it belongs to holds, outside the
// ranges, exactly the bytes it held when that save began (the fingerprint
// holds; past the old length, only the zeros a write further on leaves), in
// every byte of every range either the byte from before the save or the byte
// the save wrote, and its length lies between the two lengths; putting the
// old bytes back and the old length (a save can make the file longer or,
// mending one that failed, shorter) then makes the file exactly what it was
// before that save. A file that fails that test is another file, or was
// changed since, and the journal is not put back into it. (A journal
// written again for its file as another program changed it outside the
// ranges, see JournalBoundTo, holds the fingerprint and the mark of the
// file as it was then, in place of those from before the save.)
//
// A hard link or a bind mount is another name of the same file, with a
// journal name of its own, and a save under it need not see the journal of
// a save cut short under the first. Such a save may write only bytes inside
// that journal's ranges, to their old or new values: the file then passes
// the test above. So every save gives the file a new save mark, a random
// number kept with the file itself (an extended attribute, the same under
// every name), as it writes it, before it syncs it; the journal holds the
// file's mark as the save began and the one it gives. A file whose mark is
// neither was saved again since, under some name: the journal does not
// belong to it. A file system that keeps no extended attributes keeps no
// mark, and its journals are tested without one.
//
// Layout, integers little-endian:
//   8 bytes  "OMBJRNL4"
//   8 bytes  total length of the journal, its last checksum included
//   8 bytes  length of the image before the save
//   8 bytes  length of the image after the save
//   8 bytes  fingerprint: XXH3 (64 bits) of the length before and of every
//            byte of the image before the save outside the records, in order
//   8 bytes  the image's save mark as the save began (0: none)
//   8 bytes  the save mark the save gives the image (0: none given)
//   4 bytes  number of records
//   4 bytes  CRC-32 of the header before it
//   records, by position, none overlapping another: 8 bytes position,
//            4 bytes length a of the old bytes, 4 bytes length b of the new
//            bytes, the a old bytes, the b new bytes
//   4 bytes  CRC-32 of everything before it
// A record covers max(a, b) bytes from its position: its old bytes are the
// part of them inside the file as it was, its new bytes the part inside the
// file as the save makes it.
struct JournalRecord {
  std::int64_t position = 0;
  std::vector<std::uint8_t> original;     // what the file held there
  std::vector<std::uint8_t> replacement;  // what the save writes there
  std::int64_t End() const {
    return position + static_cast<std::int64_t>(std::max(original.size(), replacement.size()));
  }
};

struct Journal {
  std::int64_t lengthBefore = 0;
  std::int64_t lengthAfter = 0;
  std::vector<JournalRecord> records;  // by position, none overlapping another
  std::uint64_t fingerprint = 0;       // see FingerprintOutside
  std::uint64_t markBefore = 0;        // the file's save mark as the save began; 0: none
  std::uint64_t mark = 0;              // the save mark it gives the file; 0: none, and no test of it
};

// The save mark of the file behind `fd`: 0 when it has none; nothing when
// it cannot be read (errno says why: ENOTSUP when its file system keeps no
// extended attributes, EINVAL when what is kept under the mark's name is no
// mark).
std::optional<std::uint64_t> ReadSaveMark(FileOperations& ops, int fd);

// Gives the file behind `fd` the save `mark`; false (errno set) when the
// system refuses it.
bool GiveSaveMark(FileOperations& ops, int fd, std::uint64_t mark);

// A new random save mark, never 0.
std::uint64_t NewSaveMark();

// The fingerprint of a file whose bytes are `file`, as a save that changes
// the ranges of `records` (by position, none overlapping another) begins:
// XXH3 of its length and of every byte outside those ranges.
std::uint64_t FingerprintOutside(std::span<const std::uint8_t> file, const std::vector<JournalRecord>& records);

// The journal `journal`, its records and lengths as they are, bound to the
// file as it is now instead of as its save began: the fingerprint of `file`
// (the whole file now) outside the records, and the file's save mark now,
// `markNow` (0: none), as its mark from before the save; the mark the save
// gives stays. Nothing when `file` does not fit it all the same: a byte of
// a record neither old nor new, a length the save could not have left, or
// past the old length outside the records anything but zeros.
std::optional<Journal> JournalBoundTo(const Journal& journal, std::span<const std::uint8_t> file,
                                      std::uint64_t markNow);

// `<image path>-journal`.
std::string JournalPathOf(const std::string& imagePath);

// The standard CRC-32 (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeJournal(const Journal& journal);

enum class JournalState {
  Valid,
  // A true prefix of a journal: the start of its header (its magic, as far
  // as it goes), or a whole header that passes its checksum followed by less
  // than the header's length says. A save stopped while writing it leaves
  // it so, before the image is touched (the image is written only after the
  // whole journal is synced); whether the file shows that is for the one
  // who looks to check against the file (see InspectLeftJournal).
  Incomplete,
  // Anything else: not a journal of this editor (or of an earlier version),
  // or a checksum, a length or a record that does not hold.
  Damaged,
};

struct DecodedJournal {
  JournalState state = JournalState::Damaged;
  // For Valid, the journal. For Incomplete with its header whole, the
  // header's lengths and fingerprint and the records that are whole in it.
  Journal journal;
  bool headerWhole = false;      // for Incomplete
  std::size_t recordCount = 0;   // how many records the header says there are
  std::string problem;           // for Damaged: what does not hold
};

DecodedJournal DecodeJournal(std::span<const std::uint8_t> bytes);

// What a journal left beside an image is, and what can be done with it.
enum class JournalRestore {
  NoJournal,      // no journal beside the image
  Restored,       // the bytes are back, the image synced, the journal removed
  Discarded,      // an incomplete journal: the image was never touched; removed
  Damaged,        // not a whole journal of this editor; left alone, the image not touched
  DoesNotBelong,  // a whole journal, but the file no longer holds what it says; neither touched
  InTheWay,       // something that is no journal at its name (a folder, a link...); nothing touched
  Failed,         // a system call failed; the journal left in place
};

struct JournalRestoreResult {
  JournalRestore outcome = JournalRestore::NoJournal;
  // For Damaged, DoesNotBelong and Failed, why; for InTheWay, what stands
  // at the journal's name (see WhatStandsAt).
  std::string reason;
  // For Restored: the file already holds every byte that save wrote, and
  // has the length it gave the file, so the save had written everything
  // and only its journal was left (see KeepWrittenSave).
  bool allWritten = false;
};

// What stands at `path` when it is there and no regular file, in words: "a
// folder", "a symbolic link to /x/y, which does not exist", "a device", "a
// named pipe", "a socket". Nothing when there is no such name, or a regular
// file; links are not followed.
std::optional<std::string> WhatStandsAt(FileOperations& ops, const std::string& path);

// The start of what Open and a save say when `what` (see WhatStandsAt)
// stands at `journalPath`, the name of the journal of `imagePath`: what is
// there, where, and why it matters. The caller adds what it did and what to
// do.
std::string JournalNameTakenDescription(const std::string& journalPath, const std::string& imagePath,
                                        const std::string& what);

// What a save of the image `imagePath` (open as `imageFd`) says when it
// finds its journal's name taken and so writes nothing: what is there,
// where, and what to do. A journal that the next Open deals with (one that
// fits the file as it is now, or one cut short before its save changed the
// file) is left to that; anything else is to be moved or removed. Looks
// without changing anything, and follows no link at that name.
std::string SaveBlockedAtJournalName(FileOperations& ops, int imageFd, const std::string& imagePath);

// Looks at the journal left beside the image `imagePath`, which is open for
// reading and writing as `imageFd` (and locked by the caller), and changes
// nothing: NoJournal; Discarded for an incomplete journal of a save that
// stopped before it touched the file (to be removed): the file is as long
// as it was then, and holds the old bytes of every record whole in the
// journal and, when all of them are, the fingerprint; Restored for a
// journal that can be put back into the file as it is now, with allWritten
// when the file already holds all that save wrote; or why it cannot
// (Damaged, also an incomplete journal the file does not fit; DoesNotBelong;
// InTheWay; Failed). A link at the journal's name is not followed.
JournalRestoreResult InspectLeftJournal(FileOperations& ops, int imageFd, const std::string& imagePath);

// Deals with the journal left beside `imagePath` by a save that had written
// every byte (allWritten, see InspectLeftJournal): the file, which is what
// that save made it, is synced, and only then the journal is removed and
// its folder synced; no byte of the file is changed. Restored with
// allWritten when done. The journal is looked at again first: anything else
// is returned as InspectLeftJournal finds it, nothing changed.
JournalRestoreResult KeepWrittenSave(FileOperations& ops, int imageFd, const std::string& imagePath);

// Writes the old bytes of every record of `journal` back through `imageFd`,
// cuts the file to its old length and syncs it: the file is then again what
// it was before that save. False, with the step and the system's reason,
// when a call fails.
bool PutBackOldBytes(FileOperations& ops, int imageFd, const Journal& journal, std::string* reason);

// Puts back the bytes of the journal left beside `imagePath`, if there is
// one and the file passes its test (see above): the records are written
// through `imageFd`, the file is cut to its old length and synced, and only
// then the journal is removed and its folder synced. An incomplete journal
// is removed. `imageFd` stays open. When the old bytes went back (Restored,
// or Failed once they are in the file), `putBack` gets the journal.
JournalRestoreResult RestoreFromJournal(FileOperations& ops, int imageFd, const std::string& imagePath,
                                        Journal* putBack = nullptr);

}  // namespace ombrivale
