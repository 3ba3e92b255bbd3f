/*
 * Turns a rollback journal into bytes, checks and reads such bytes back, and applies them to an
 * image. EncodeJournal and DecodeJournal work in memory only and must agree on the layout byte for
 * byte. RestoreFromJournal does the file work: it reads the whole journal, lets DecodeJournal sort
 * it into valid, incomplete or damaged, and opens the image only for a valid one. The journal is
 * removed as the last step but the folder sync, so a restore that stops earlier can be run again
 * from the start.
 */
#include "core/image_journal.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace ombrivale {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '1'};
// 36 bytes: magic, total length, length before, length after, record count. DecodeJournal reads
// these fields at the fixed offsets 8, 16, 24 and 32, so a change here must be made there too.
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8 + 4;
constexpr std::size_t kRecordHeaderSize = 8 + 4;
constexpr std::size_t kChecksumSize = 4;

// Entry i is what eight single-bit steps make of the byte i, so Crc32 can take a whole byte per
// lookup. For i = 128, seven shifts leave 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Fills a buffer of the final length front to back.
class JournalWriter {
 public:
  // `total` must cover everything that will be put: the Put calls do not check for the end of the
  // buffer.
  explicit JournalWriter(std::size_t total) : out_(total) {}
  void Put(std::uint64_t value, int bytes) {
    // Low byte first: Put(0x1234, 2) appends 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  void Put(std::span<const std::uint8_t> bytes) {
    // An empty span may have a null data pointer, which memcpy must not be given even for 0 bytes.
    if (!bytes.empty()) std::memcpy(out_.data() + at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  // Only the part filled so far, which lets the checksum be taken over all that precedes it.
  std::span<const std::uint8_t> Written() const { return std::span<const std::uint8_t>(out_).first(at_); }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
  std::size_t at_ = 0;
};

std::uint64_t GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= std::uint64_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
  return value;
}

DecodedJournal Damaged(std::string problem) {
  DecodedJournal d;
  d.state = JournalState::Damaged;
  d.problem = std::move(problem);
  return d;
}

DecodedJournal Incomplete() {
  DecodedJournal d;
  d.state = JournalState::Incomplete;
  return d;
}

JournalRestoreResult Outcome(JournalRestore outcome, std::string reason = {}) { return {outcome, std::move(reason)}; }

// A failure of the call just made: `what` with the system's reason.
JournalRestoreResult Failed(const char* what) {
  // Read first, before the string work below can change it; so nothing may come between the
  // failing call and this function.
  const int cause = errno;
  return Outcome(JournalRestore::Failed, std::string(what) + ": " + SystemReason(cause));
}

}  // namespace

std::string JournalPathOf(const std::string& imagePath) { return imagePath + "-journal"; }

// Starts from all ones and inverts at the end, so empty input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
  // The size is needed before the first byte is written, as the header carries it. Without records
  // it is 36 + 4 = 40; one record of 5 bytes adds 12 + 5 and makes it 57.
  std::size_t total = kHeaderSize + kChecksumSize;
  for (const JournalRecord& r : journal.records) total += kRecordHeaderSize + r.original.size();
  JournalWriter out(total);
  out.Put(kMagic);
  out.Put(total, 8);
  out.Put(static_cast<std::uint64_t>(journal.lengthBefore), 8);
  out.Put(static_cast<std::uint64_t>(journal.lengthAfter), 8);
  out.Put(journal.records.size(), 4);
  for (const JournalRecord& r : journal.records) {
    out.Put(static_cast<std::uint64_t>(r.position), 8);
    out.Put(r.original.size(), 4);
    out.Put(r.original);
  }
  out.Put(Crc32(out.Written()), 4);
  return out.Take();
}

DecodedJournal DecodeJournal(std::span<const std::uint8_t> bytes) {
  // A journal cut short while it was being written is a prefix of a whole one.
  const std::size_t magicSeen = std::min(bytes.size(), kMagic.size());
  // Only the bytes present are compared, so an empty file or one holding just "OMB" passes here
  // and counts as incomplete below.
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicSeen), kMagic.begin()))
    return Damaged("it is not a journal of this editor");
  // Magic and total length take 16 bytes; with fewer the total cannot be read.
  if (bytes.size() < 16) return Incomplete();
  const std::uint64_t total = GetLittleEndian(bytes, 8, 8);
  // At least 40 bytes keeps the subtraction for `body` from wrapping and the fixed header reads
  // inside the data.
  if (total < kHeaderSize + kChecksumSize) return Damaged("its length field is wrong");
  if (bytes.size() < total) return Incomplete();
  if (bytes.size() > total) return Damaged("it is longer than its length field says");

  const std::size_t body = static_cast<std::size_t>(total) - kChecksumSize;
  if (Crc32(bytes.first(body)) != GetLittleEndian(bytes, body, 4)) return Damaged("its checksum does not match");

  DecodedJournal d;
  Journal& j = d.journal;
  const std::uint64_t before = GetLittleEndian(bytes, 16, 8);
  const std::uint64_t after = GetLittleEndian(bytes, 24, 8);
  const std::uint64_t limit = std::uint64_t{1} << 40;
  // A save can extend the file but not shorten it. The limit of 2^40 also makes both lengths fit a
  // signed 64-bit value.
  if (before > limit || after > limit || after < before) return Damaged("its file lengths are wrong");
  j.lengthBefore = static_cast<std::int64_t>(before);
  j.lengthAfter = static_cast<std::int64_t>(after);
  const std::uint64_t count = GetLittleEndian(bytes, 32, 4);
  std::size_t at = kHeaderSize;
  for (std::uint64_t i = 0; i < count; ++i) {
    // `at` never exceeds `body`, so the difference cannot wrap; adding an unchecked length to `at`
    // is avoided the same way below.
    if (body - at < kRecordHeaderSize) return Damaged("its records run past its end");
    const std::uint64_t position = GetLittleEndian(bytes, at, 8);
    const std::uint64_t length = GetLittleEndian(bytes, at + 8, 4);
    at += kRecordHeaderSize;
    if (body - at < length) return Damaged("its records run past its end");
    // Bytes past the old end had no old content to record. With 100 bytes before the save,
    // position 98 with length 2 fits, and length 3 does not.
    if (position > before || length > before - position)
      return Damaged("a record lies outside the file as it was before the save");
    JournalRecord r;
    r.position = static_cast<std::int64_t>(position);
    r.original.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    j.records.push_back(std::move(r));
    at += static_cast<std::size_t>(length);
  }
  // Catches a record count too small for the bytes that follow.
  if (at != body) return Damaged("it holds more than its records");
  d.state = JournalState::Valid;
  return d;
}

JournalRestoreResult RestoreFromJournal(FileOperations& ops, const std::string& imagePath) {
  const std::string journalPath = JournalPathOf(imagePath);
  const int journalFd = ops.Open(journalPath, O_RDONLY, 0);
  if (journalFd < 0) {
    if (errno == ENOENT) return Outcome(JournalRestore::NoJournal);
    return Failed("the journal could not be opened");
  }
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeDescriptor(ops, journalFd, &reason);
  ops.Close(journalFd);
  if (!bytes) return Outcome(JournalRestore::Failed, "the journal could not be read: " + reason);

  const DecodedJournal decoded = DecodeJournal(*bytes);
  if (decoded.state == JournalState::Damaged) return Outcome(JournalRestore::Damaged, decoded.problem);
  if (decoded.state == JournalState::Incomplete) {
    if (ops.Unlink(journalPath) != 0) return Failed("the unfinished journal could not be removed");
    // Syncing the folder makes the removal itself last through a crash.
    if (!SyncDirectoryOf(ops, journalPath, &reason))
      return Outcome(JournalRestore::Failed, "the folder could not be synced: " + reason);
    return Outcome(JournalRestore::Discarded);
  }

  const Journal& journal = decoded.journal;
  const int image = ops.Open(imagePath, O_RDWR, 0);
  if (image < 0) return Failed("the file could not be opened for writing");
  // The result is built before the image is closed, since Close could replace the errno it
  // reports.
  const auto fail = [&](const char* what) {
    JournalRestoreResult result = Failed(what);
    ops.Close(image);
    return result;
  };
  struct stat status {};
  if (ops.FStat(image, &status) != 0) return fail("the file could not be examined");
  // A save that stopped may have extended the file by any part of its growth. For lengths 100 and
  // 120, a file of 110 bytes is accepted, one of 99 or 121 is not.
  if (status.st_size < journal.lengthBefore || status.st_size > journal.lengthAfter) {
    ops.Close(image);
    return Outcome(JournalRestore::Damaged,
                   "it does not belong to the file as it is now: the file is " + std::to_string(status.st_size) +
                       " bytes long, and the unfinished save would have left it between " +
                       std::to_string(journal.lengthBefore) + " and " + std::to_string(journal.lengthAfter) +
                       " bytes");
  }
  for (const JournalRecord& r : journal.records) {
    if (!WriteFully(ops, image, r.original, r.position, &reason)) {
      ops.Close(image);
      return Outcome(JournalRestore::Failed, "the old bytes could not be written back: " + reason);
    }
  }
  // After the check above, a differing size can only be larger, so this only ever cuts.
  if (status.st_size != journal.lengthBefore && ops.FTruncate(image, static_cast<off_t>(journal.lengthBefore)) != 0)
    return fail("the file could not be cut back to its old length");
  // The old bytes must be on disk before the journal goes; otherwise a crash could lose both.
  if (ops.FSync(image) != 0) return fail("the file could not be synced");
  // Uses Failed, not the lambda, which would close the descriptor a second time.
  if (ops.Close(image) != 0) return Failed("the file could not be closed");
  if (ops.Unlink(journalPath) != 0) return Failed("the journal could not be removed");
  if (!SyncDirectoryOf(ops, journalPath, &reason))
    return Outcome(JournalRestore::Failed, "the folder could not be synced: " + reason);
  return Outcome(JournalRestore::Restored);
}

}  // namespace ombrivale
