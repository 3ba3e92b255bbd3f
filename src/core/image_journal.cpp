#include "core/image_journal.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '2'};
// The journal of earlier versions, which kept only the old bytes.
constexpr std::array<std::uint8_t, 8> kOldMagic = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8 + 4;
constexpr std::size_t kRecordHeaderSize = 8 + 4 + 4;
constexpr std::size_t kChecksumSize = 4;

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
  explicit JournalWriter(std::size_t total) : out_(total) {}
  void Put(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  void Put(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(out_.data() + at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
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

bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 8>& magic) {
  const std::size_t seen = std::min(bytes.size(), magic.size());
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(seen), magic.begin());
}

JournalRestoreResult Outcome(JournalRestore outcome, std::string reason = {}) { return {outcome, std::move(reason)}; }

// A failure of the call just made: `what` with the system's reason.
JournalRestoreResult Failed(const std::string& what) {
  const int cause = errno;
  return Outcome(JournalRestore::Failed, what + ": " + SystemReason(cause));
}

// Whether the file behind `fd`, `length` bytes long, holds in every byte of
// every record either its old or its new value: Restored when it does,
// DoesNotBelong (with the first byte that does not) or Failed.
JournalRestoreResult CheckFileAgainst(FileOperations& ops, int fd, std::int64_t length, const Journal& journal) {
  const std::int64_t shortest = std::min(journal.lengthBefore, journal.lengthAfter);
  const std::int64_t longest = std::max(journal.lengthBefore, journal.lengthAfter);
  if (length < shortest || length > longest)
    return Outcome(JournalRestore::DoesNotBelong,
                   "the file is " + std::to_string(length) + " bytes long, and the unfinished save would have left it " +
                       (shortest == longest ? std::to_string(shortest)
                                            : "between " + std::to_string(shortest) + " and " + std::to_string(longest)) +
                       " bytes long");
  std::vector<std::uint8_t> now;
  for (const JournalRecord& r : journal.records) {
    const std::int64_t end = std::min(r.End(), length);
    if (r.position >= end) continue;
    now.resize(static_cast<std::size_t>(end - r.position));
    std::string reason;
    if (!ReadFully(ops, fd, now, r.position, &reason))
      return Outcome(JournalRestore::Failed, "the file could not be read: " + reason);
    for (std::size_t i = 0; i < now.size(); ++i) {
      const bool old = i < r.original.size() && now[i] == r.original[i];
      const bool saved = i < r.replacement.size() && now[i] == r.replacement[i];
      if (old || saved) continue;
      std::string was = i < r.original.size() ? "the " + MarkedHexText(r.original[i]) + " it held before that save"
                                              : "a byte from before that save (the file was shorter)";
      std::string wrote = i < r.replacement.size() ? "the " + MarkedHexText(r.replacement[i]) + " the save wrote"
                                                   : "a byte the save wrote (it made the file shorter)";
      return Outcome(JournalRestore::DoesNotBelong,
                     "the byte at " + MarkedHexText(r.position + static_cast<std::int64_t>(i)) + " holds " +
                         MarkedHexText(now[i]) + ", neither " + was + " nor " + wrote +
                         ", so the file was changed or replaced since");
    }
  }
  return Outcome(JournalRestore::Restored);
}

// The journal beside `imagePath` read, decoded and tested against the image
// file behind `imageFd`; the journal itself in `journal` when it can be put back.
JournalRestoreResult Inspect(FileOperations& ops, int imageFd, const std::string& imagePath, Journal* journal) {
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

  DecodedJournal decoded = DecodeJournal(*bytes);
  if (decoded.state == JournalState::Damaged) return Outcome(JournalRestore::Damaged, decoded.problem);
  if (decoded.state == JournalState::Incomplete) return Outcome(JournalRestore::Discarded);
  struct stat status {};
  if (ops.FStat(imageFd, &status) != 0) return Failed("the file could not be examined");
  JournalRestoreResult fit = CheckFileAgainst(ops, imageFd, status.st_size, decoded.journal);
  if (fit.outcome == JournalRestore::Restored) *journal = std::move(decoded.journal);
  return fit;
}

}  // namespace

std::string JournalPathOf(const std::string& imagePath) { return imagePath + "-journal"; }

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
  std::size_t total = kHeaderSize + kChecksumSize;
  for (const JournalRecord& r : journal.records)
    total += kRecordHeaderSize + r.original.size() + r.replacement.size();
  JournalWriter out(total);
  out.Put(kMagic);
  out.Put(total, 8);
  out.Put(static_cast<std::uint64_t>(journal.lengthBefore), 8);
  out.Put(static_cast<std::uint64_t>(journal.lengthAfter), 8);
  out.Put(journal.records.size(), 4);
  for (const JournalRecord& r : journal.records) {
    out.Put(static_cast<std::uint64_t>(r.position), 8);
    out.Put(r.original.size(), 4);
    out.Put(r.replacement.size(), 4);
    out.Put(r.original);
    out.Put(r.replacement);
  }
  out.Put(Crc32(out.Written()), 4);
  return out.Take();
}

DecodedJournal DecodeJournal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kOldMagic.size() && StartsWith(bytes, kOldMagic))
    return Damaged("it was written by an earlier version of the editor, which kept only the old bytes, so it cannot "
                   "be checked against the file");
  // A journal cut short while it was being written is a prefix of a whole one.
  if (!StartsWith(bytes, kMagic)) return Damaged("it is not a journal of this editor");
  if (bytes.size() < 16) return Incomplete();
  const std::uint64_t total = GetLittleEndian(bytes, 8, 8);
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
  if (before > limit || after > limit) return Damaged("its file lengths are wrong");
  j.lengthBefore = static_cast<std::int64_t>(before);
  j.lengthAfter = static_cast<std::int64_t>(after);
  const std::uint64_t count = GetLittleEndian(bytes, 32, 4);
  std::size_t at = kHeaderSize;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (body - at < kRecordHeaderSize) return Damaged("its records run past its end");
    const std::uint64_t position = GetLittleEndian(bytes, at, 8);
    const std::uint64_t oldLength = GetLittleEndian(bytes, at + 8, 4);
    const std::uint64_t newLength = GetLittleEndian(bytes, at + 12, 4);
    at += kRecordHeaderSize;
    if (body - at < oldLength || body - at - oldLength < newLength) return Damaged("its records run past its end");
    // The old bytes are the part of the record inside the file as it was,
    // the new ones the part inside the file as the save makes it.
    const std::uint64_t covered = std::max(oldLength, newLength);
    const auto inside = [&](std::uint64_t length) {
      return position >= length ? 0 : std::min(covered, length - position);
    };
    if (position > limit || oldLength != inside(before) || newLength != inside(after))
      return Damaged("a record lies outside the file as it was before or after the save");
    JournalRecord r;
    r.position = static_cast<std::int64_t>(position);
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    r.original.assign(from, from + static_cast<std::ptrdiff_t>(oldLength));
    r.replacement.assign(from + static_cast<std::ptrdiff_t>(oldLength),
                         from + static_cast<std::ptrdiff_t>(oldLength + newLength));
    j.records.push_back(std::move(r));
    at += static_cast<std::size_t>(oldLength + newLength);
  }
  if (at != body) return Damaged("it holds more than its records");
  d.state = JournalState::Valid;
  return d;
}

JournalRestoreResult InspectLeftJournal(FileOperations& ops, int imageFd, const std::string& imagePath) {
  Journal journal;
  return Inspect(ops, imageFd, imagePath, &journal);
}

JournalRestoreResult RestoreFromJournal(FileOperations& ops, int imageFd, const std::string& imagePath) {
  const std::string journalPath = JournalPathOf(imagePath);
  Journal journal;
  const JournalRestoreResult found = Inspect(ops, imageFd, imagePath, &journal);
  std::string reason;
  if (found.outcome == JournalRestore::Discarded) {
    if (ops.Unlink(journalPath) != 0) return Failed("the unfinished journal could not be removed");
    if (!SyncDirectoryOf(ops, journalPath, &reason))
      return Outcome(JournalRestore::Failed, "the folder could not be synced: " + reason);
    return found;
  }
  if (found.outcome != JournalRestore::Restored) return found;

  for (const JournalRecord& r : journal.records) {
    if (!WriteFully(ops, imageFd, r.original, r.position, &reason))
      return Outcome(JournalRestore::Failed, "the old bytes could not be written back: " + reason);
  }
  struct stat status {};
  if (ops.FStat(imageFd, &status) != 0) return Failed("the file could not be examined");
  if (status.st_size != journal.lengthBefore && ops.FTruncate(imageFd, static_cast<off_t>(journal.lengthBefore)) != 0)
    return Failed("the file could not be cut back to its old length");
  if (ops.FSync(imageFd) != 0) return Failed("the file could not be synced");
  if (ops.Unlink(journalPath) != 0) return Failed("the journal could not be removed");
  if (!SyncDirectoryOf(ops, journalPath, &reason))
    return Outcome(JournalRestore::Failed, "the folder could not be synced: " + reason);
  return Outcome(JournalRestore::Restored);
}

}  // namespace ombrivale
