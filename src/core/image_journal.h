#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale {

// The rollback journal of a save. Before a save changes the image file it
// writes, beside the file, every range about to change: the bytes the file
// holds there and the bytes the save puts there, with their positions and
// the file's length before and after the save, and syncs that; only then are
// the ranges written into the image and the image synced, and then the
// journal is removed. A journal found beside an image therefore means that a
// save did not finish. The file it belongs to holds, in every byte of every
// range, either the byte from before the save or the byte the save wrote,
// and its length lies between the two lengths; putting the old bytes back
// and the old length (a save can make the file longer or, mending one that
// failed, shorter) then makes the file exactly what it was before that save.
// A file that fails that test was changed or replaced since, and the journal
// is not put back into it.
//
// Layout, integers little-endian:
//   8 bytes  "OMBJRNL2"
//   8 bytes  total length of the journal, this checksum included
//   8 bytes  length of the image before the save
//   8 bytes  length of the image after the save
//   4 bytes  number of records
//   records: 8 bytes position, 4 bytes length a of the old bytes, 4 bytes
//            length b of the new bytes, the a old bytes, the b new bytes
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
  std::vector<JournalRecord> records;
};

// `<image path>-journal`.
std::string JournalPathOf(const std::string& imagePath);

// The standard CRC-32 (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeJournal(const Journal& journal);

enum class JournalState {
  Valid,
  // Shorter than it says it is: the save stopped while writing it, before
  // the image was touched (the image is written only after the whole journal
  // is synced).
  Incomplete,
  // Whole, but not a journal of this editor, or its checksum or records do
  // not hold.
  Damaged,
};

struct DecodedJournal {
  JournalState state = JournalState::Damaged;
  Journal journal;
  std::string problem;  // for Damaged: what does not hold
};

DecodedJournal DecodeJournal(std::span<const std::uint8_t> bytes);

// What a journal left beside an image is, and what can be done with it.
enum class JournalRestore {
  NoJournal,      // no journal beside the image
  Restored,       // the bytes are back, the image synced, the journal removed
  Discarded,      // an incomplete journal: the image was never touched; removed
  Damaged,        // not a whole journal of this editor; left alone, the image not touched
  DoesNotBelong,  // a whole journal, but the file no longer holds what it says; neither touched
  Failed,         // a system call failed; the journal left in place
};

struct JournalRestoreResult {
  JournalRestore outcome = JournalRestore::NoJournal;
  std::string reason;  // for Damaged, DoesNotBelong and Failed
};

// Looks at the journal left beside the image `imagePath`, which is open for
// reading and writing as `imageFd` (and locked by the caller), and changes
// nothing: NoJournal, Discarded for an incomplete journal (to be removed),
// Restored for a journal that can be put back into the file as it is now,
// or why it cannot (Damaged, DoesNotBelong, Failed).
JournalRestoreResult InspectLeftJournal(FileOperations& ops, int imageFd, const std::string& imagePath);

// Puts back the bytes of the journal left beside `imagePath`, if there is
// one and the file passes its test (see above): the records are written
// through `imageFd`, the file is cut to its old length and synced, and only
// then the journal is removed and its folder synced. An incomplete journal
// is removed. `imageFd` stays open.
JournalRestoreResult RestoreFromJournal(FileOperations& ops, int imageFd, const std::string& imagePath);

}  // namespace ombrivale
