#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/file_operations.h"

namespace ombrivale {

// The rollback journal of a save. Before a save changes the image file it
// writes, beside the file, the bytes that every range about to change holds,
// with their positions and the file's length, and syncs that; only then are
// the ranges written into the image and the image synced, and then the
// journal is removed. A journal found beside an image therefore means that a
// save did not finish, and putting its bytes back (and cutting the file to
// its old length, since a save can extend it) makes the file exactly what it
// was before that save.
//
// Layout, integers little-endian:
//   8 bytes  "OMBJRNL1"
//   8 bytes  total length of the journal, this checksum included
//   8 bytes  length of the image before the save
//   8 bytes  length of the image after the save
//   4 bytes  number of records
//   records: 8 bytes position, 4 bytes length n, then the n original bytes
//   4 bytes  CRC-32 of everything before it
struct JournalRecord {
  std::int64_t position = 0;
  std::vector<std::uint8_t> original;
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

enum class JournalRestore {
  NoJournal,   // no journal beside the image
  Restored,    // the bytes are back, the image synced, the journal removed
  Discarded,   // an incomplete journal: the image was never touched; removed
  Damaged,     // left alone; the image not touched
  Failed,      // a system call failed; the journal left in place
};

struct JournalRestoreResult {
  JournalRestore outcome = JournalRestore::NoJournal;
  std::string reason;  // for Damaged and Failed
};

// Puts back the bytes of the journal left beside `imagePath`, if there is
// one: the checksum is checked first, then the records are written, the
// file is cut to its old length and synced, and only then the journal is
// removed and its directory synced. A journal that does not fit the image
// (the image is shorter than before that save, or longer than after it) is
// treated as damaged.
JournalRestoreResult RestoreFromJournal(FileOperations& ops, const std::string& imagePath);

}  // namespace ombrivale
