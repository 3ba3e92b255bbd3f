#include "core/image_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <random>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '4'};
// The journals of earlier versions: one kept only the old bytes, the next
// no fingerprint of the file and no checksum of its header, the next no
// save marks.
constexpr std::array<std::array<std::uint8_t, 8>, 3> kEarlierMagics = {{
    {'O', 'M', 'B', 'J', 'R', 'N', 'L', '1'},
    {'O', 'M', 'B', 'J', 'R', 'N', 'L', '2'},
    {'O', 'M', 'B', 'J', 'R', 'N', 'L', '3'},
}};
constexpr std::size_t kHeaderChecksumAt = 8 + 8 + 8 + 8 + 8 + 8 + 8 + 4;
// The name of the extended attribute that holds a file's save mark.
constexpr const char* kSaveMarkName = "user.ombrivale.save-mark";
constexpr std::size_t kHeaderSize = kHeaderChecksumAt + 4;
constexpr std::size_t kRecordHeaderSize = 8 + 4 + 4;
constexpr std::size_t kChecksumSize = 4;
// No image is near this long; lengths and positions beyond it are damage.
constexpr std::uint64_t kLongestFile = std::uint64_t{1} << 40;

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

bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 8>& magic) {
  const std::size_t seen = std::min(bytes.size(), magic.size());
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(seen), magic.begin());
}

// Calls `gap(begin, end)` for every stretch of [from, to) outside the
// records' ranges, in order.
template <typename Gap>
void ForEachGap(const std::vector<JournalRecord>& records, std::int64_t from, std::int64_t to, Gap gap) {
  std::int64_t at = from;
  for (const JournalRecord& r : records) {
    if (at >= to) return;
    if (r.position > at) gap(at, std::min(r.position, to));
    at = std::max(at, r.End());
  }
  if (at < to) gap(at, to);
}

// XXH3 of `length` and of the bytes of `file` outside the records in
// [0, length), which must all lie in `file`.
std::uint64_t Fingerprint(std::span<const std::uint8_t> file, std::int64_t length,
                          const std::vector<JournalRecord>& records) {
  const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) throw std::bad_alloc();
  std::array<std::uint8_t, 8> lengthBytes{};
  for (std::size_t i = 0; i < lengthBytes.size(); ++i)
    lengthBytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * i));
  XXH3_64bits_update(state.get(), lengthBytes.data(), lengthBytes.size());
  ForEachGap(records, 0, length, [&](std::int64_t begin, std::int64_t end) {
    XXH3_64bits_update(state.get(), file.data() + begin, static_cast<std::size_t>(end - begin));
  });
  return XXH3_64bits_digest(state.get());
}

// Whether every byte of the file as it was before the save of `journal`
// that lies outside its records lies in `file` too.
bool OutsideIsIn(std::span<const std::uint8_t> file, const Journal& journal) {
  bool inside = true;
  ForEachGap(journal.records, 0, journal.lengthBefore, [&](std::int64_t, std::int64_t end) {
    inside = inside && end <= static_cast<std::int64_t>(file.size());
  });
  return inside;
}

JournalRestoreResult Outcome(JournalRestore outcome, std::string reason = {}) { return {outcome, std::move(reason)}; }

// A failure of the call just made: `what` with the system's reason.
JournalRestoreResult Failed(const std::string& what) {
  const int cause = errno;
  return Outcome(JournalRestore::Failed, what + ": " + SystemReason(cause));
}

// Removes the journal at `journalPath` and syncs its folder: `done` then,
// or Failed with `couldNotRemove` or why the folder could not be synced.
JournalRestoreResult RemoveJournal(FileOperations& ops, const std::string& journalPath,
                                   const std::string& couldNotRemove, JournalRestoreResult done) {
  if (ops.Unlink(journalPath) != 0) return Failed(couldNotRemove);
  std::string reason;
  if (!SyncDirectoryOf(ops, journalPath, &reason))
    return Outcome(JournalRestore::Failed, "the folder could not be synced: " + reason);
  return done;
}

// What a file of these status bits is, for one that is no regular file.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something that is no file";
}

// Whether `file` (the whole file as it is now) holds in every byte of every
// record either its old or its new value, outside them what it held when
// the save began (and, past the old length, the zeros a write further on
// leaves), and has a length the save could have left: Restored when it
// does, or DoesNotBelong with what does not hold. Without `testOutside`,
// the bytes outside the records are not tested against the fingerprint.
JournalRestoreResult CheckFileAgainst(std::span<const std::uint8_t> file, const Journal& journal,
                                      bool testOutside = true) {
  const auto length = static_cast<std::int64_t>(file.size());
  const std::int64_t shortest = std::min(journal.lengthBefore, journal.lengthAfter);
  const std::int64_t longest = std::max(journal.lengthBefore, journal.lengthAfter);
  if (length < shortest || length > longest)
    return Outcome(JournalRestore::DoesNotBelong,
                   "the file is " + std::to_string(length) + " bytes long, and the unfinished save would have left it " +
                       (shortest == longest ? std::to_string(shortest)
                                            : "between " + std::to_string(shortest) + " and " + std::to_string(longest)) +
                       " bytes long");
  for (const JournalRecord& r : journal.records) {
    const std::int64_t end = std::min(r.End(), length);
    for (std::int64_t at = r.position; at < end; ++at) {
      const auto i = static_cast<std::size_t>(at - r.position);
      const std::uint8_t now = file[static_cast<std::size_t>(at)];
      const bool old = i < r.original.size() && now == r.original[i];
      const bool saved = i < r.replacement.size() && now == r.replacement[i];
      if (old || saved) continue;
      std::string was = i < r.original.size() ? "the " + MarkedHexText(r.original[i]) + " it held before that save"
                                              : "a byte from before that save (the file was shorter)";
      std::string wrote = i < r.replacement.size() ? "the " + MarkedHexText(r.replacement[i]) + " the save wrote"
                                                   : "a byte the save wrote (it made the file shorter)";
      return Outcome(JournalRestore::DoesNotBelong,
                     "the byte at " + MarkedHexText(at) + " holds " + MarkedHexText(now) + ", neither " + was +
                         " nor " + wrote + ", so the file was changed or replaced since");
    }
  }
  if (testOutside &&
      (!OutsideIsIn(file, journal) || Fingerprint(file, journal.lengthBefore, journal.records) != journal.fingerprint))
    return Outcome(JournalRestore::DoesNotBelong,
                   "outside the places that save wrote, the file does not hold what it held when the save began, so "
                   "it is another file, or it was changed since");
  std::optional<std::int64_t> notZero;
  ForEachGap(journal.records, journal.lengthBefore, length, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t at = begin; at < end && !notZero; ++at)
      if (file[static_cast<std::size_t>(at)] != 0) notZero = at;
  });
  if (notZero)
    return Outcome(JournalRestore::DoesNotBelong,
                   "the byte at " + MarkedHexText(*notZero) + " holds " +
                       MarkedHexText(file[static_cast<std::size_t>(*notZero)]) +
                       ", where the unfinished save, which made the file longer, left 0x00, so the file was changed "
                       "since");
  return Outcome(JournalRestore::Restored);
}

// Whether `file`, which passes CheckFileAgainst, is what the save of
// `journal` makes it: the new length, and the new bytes in every record.
bool HoldsEverythingWritten(std::span<const std::uint8_t> file, const Journal& journal) {
  if (static_cast<std::int64_t>(file.size()) != journal.lengthAfter) return false;
  return std::all_of(journal.records.begin(), journal.records.end(), [&](const JournalRecord& r) {
    return std::equal(r.replacement.begin(), r.replacement.end(),
                      file.begin() + static_cast<std::ptrdiff_t>(r.position));
  });
}

// Whether `file` (the whole file as it is now) is still as it was when the
// save that stopped while writing the journal `decoded` began: Discarded
// when it is, or Damaged. The file must not have been touched then, so a
// file that shows a change is not taken for one that was not.
JournalRestoreResult CheckFileUntouched(std::span<const std::uint8_t> file, const DecodedJournal& decoded) {
  if (!decoded.headerWhole) return Outcome(JournalRestore::Discarded);
  const Journal& j = decoded.journal;
  const std::string cutShort =
      "it is shorter than its header says, as a save stopped while writing it leaves it, but ";
  const auto length = static_cast<std::int64_t>(file.size());
  if (length != j.lengthBefore)
    return Outcome(JournalRestore::Damaged, cutShort + "the file is " + std::to_string(length) +
                                                " bytes long, not the " + std::to_string(j.lengthBefore) +
                                                " bytes it was when that save began");
  for (const JournalRecord& r : j.records)
    for (std::size_t i = 0; i < r.original.size(); ++i) {
      const std::uint8_t now = file[static_cast<std::size_t>(r.position) + i];
      if (now != r.original[i])
        return Outcome(JournalRestore::Damaged,
                       cutShort + "the byte at " + MarkedHexText(r.position + static_cast<std::int64_t>(i)) +
                           " holds " + MarkedHexText(now) + ", not the " + MarkedHexText(r.original[i]) +
                           " it held when that save began");
    }
  if (j.records.size() == decoded.recordCount && FingerprintOutside(file, j.records) != j.fingerprint)
    return Outcome(JournalRestore::Damaged,
                   cutShort + "the file does not hold what it held when that save began");
  return Outcome(JournalRestore::Discarded);
}

// The journal beside `imagePath` read, decoded and tested against the image
// file behind `imageFd`; the journal itself in `journal` when it can be put back.
JournalRestoreResult Inspect(FileOperations& ops, int imageFd, const std::string& imagePath, Journal* journal) {
  const std::string journalPath = JournalPathOf(imagePath);
  struct stat named {};
  if (ops.LStat(journalPath, &named) != 0) {
    if (errno == ENOENT) return Outcome(JournalRestore::NoJournal);
    return Failed("the journal could not be examined");
  }
  if (!S_ISREG(named.st_mode)) return Outcome(JournalRestore::InTheWay, WhatStandsAt(ops, journalPath).value_or(KindOf(named.st_mode)));
  // Not through a link, and not waiting on a pipe, should one be put there meanwhile.
  const int journalFd = ops.Open(journalPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
  if (journalFd < 0) {
    if (errno == ENOENT) return Outcome(JournalRestore::NoJournal);
    if (errno == ELOOP) return Outcome(JournalRestore::InTheWay, WhatStandsAt(ops, journalPath).value_or("a symbolic link"));
    return Failed("the journal could not be opened");
  }
  struct stat opened {};
  if (ops.FStat(journalFd, &opened) != 0) {
    const JournalRestoreResult failed = Failed("the journal could not be examined");
    ops.Close(journalFd);
    return failed;
  }
  if (!S_ISREG(opened.st_mode)) {
    ops.Close(journalFd);
    return Outcome(JournalRestore::InTheWay, KindOf(opened.st_mode));
  }
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeDescriptor(ops, journalFd, &reason);
  ops.Close(journalFd);
  if (!bytes) return Outcome(JournalRestore::Failed, "the journal could not be read: " + reason);

  DecodedJournal decoded = DecodeJournal(*bytes);
  if (decoded.state == JournalState::Damaged) return Outcome(JournalRestore::Damaged, decoded.problem);
  const std::optional<std::vector<std::uint8_t>> file = ReadWholeDescriptor(ops, imageFd, &reason);
  if (!file) return Outcome(JournalRestore::Failed, "the file could not be read: " + reason);
  if (decoded.state == JournalState::Incomplete) return CheckFileUntouched(*file, decoded);
  JournalRestoreResult fit = CheckFileAgainst(*file, decoded.journal);
  if (fit.outcome != JournalRestore::Restored) return fit;
  fit.allWritten = HoldsEverythingWritten(*file, decoded.journal);
  // A file that holds all that save wrote is what it saved, whatever was
  // saved since; any other is that save's only while its mark is that
  // save's or the one from before it.
  const Journal& j = decoded.journal;
  if (!fit.allWritten && j.mark != 0) {
    const std::optional<std::uint64_t> mark = ReadSaveMark(ops, imageFd);
    if (!mark && errno != ENOTSUP) return Failed("the save mark of the file could not be read");
    if (mark && *mark != j.markBefore && *mark != j.mark)
      return Outcome(JournalRestore::DoesNotBelong,
                     "the file was saved again since that save began, under another of its names");
  }
  *journal = std::move(decoded.journal);
  return fit;
}

}  // namespace

std::string JournalPathOf(const std::string& imagePath) { return imagePath + "-journal"; }

std::optional<std::uint64_t> ReadSaveMark(FileOperations& ops, int fd) {
  std::array<std::uint8_t, 8> value{};
  const ssize_t n = ops.FGetXattr(fd, kSaveMarkName, value.data(), value.size());
  if (n < 0 && errno == ENODATA) return 0;
  if (n < 0 && errno != ERANGE) return std::nullopt;
  if (n != static_cast<ssize_t>(value.size())) {
    errno = EINVAL;
    return std::nullopt;
  }
  return GetLittleEndian(value, 0, 8);
}

bool GiveSaveMark(FileOperations& ops, int fd, std::uint64_t mark) {
  std::array<std::uint8_t, 8> value{};
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(mark >> (8 * i));
  return ops.FSetXattr(fd, kSaveMarkName, value.data(), value.size()) == 0;
}

std::uint64_t NewSaveMark() {
  std::random_device source;
  std::uint64_t mark = 0;
  while (mark == 0) mark = (std::uint64_t{source()} << 32) ^ source();
  return mark;
}

// Starts from all ones and inverts at the end, so empty input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint64_t FingerprintOutside(std::span<const std::uint8_t> file, const std::vector<JournalRecord>& records) {
  return Fingerprint(file, static_cast<std::int64_t>(file.size()), records);
}

std::optional<Journal> JournalBoundTo(const Journal& journal, std::span<const std::uint8_t> file,
                                      std::uint64_t markNow) {
  // Bound to the file now, its bytes outside the records hold by definition:
  // the rest is tested, and the fingerprint made once.
  if (!OutsideIsIn(file, journal) ||
      CheckFileAgainst(file, journal, /*testOutside=*/false).outcome != JournalRestore::Restored)
    return std::nullopt;
  Journal bound = journal;
  bound.fingerprint = Fingerprint(file, journal.lengthBefore, journal.records);
  bound.markBefore = markNow;
  return bound;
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
  out.Put(journal.fingerprint, 8);
  out.Put(journal.markBefore, 8);
  out.Put(journal.mark, 8);
  out.Put(journal.records.size(), 4);
  out.Put(Crc32(out.Written()), 4);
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
  for (const auto& earlier : kEarlierMagics)
    if (bytes.size() >= earlier.size() && StartsWith(bytes, earlier))
      return Damaged("it was written by an earlier version of the editor, which can put it back; this version cannot "
                     "check it against the file");
  // A journal cut short while it was being written is a prefix of a whole
  // one: of its magic, while its header is not whole.
  if (!StartsWith(bytes, kMagic)) return Damaged("it is not a journal of this editor");
  DecodedJournal d;
  d.state = JournalState::Incomplete;
  if (bytes.size() < kHeaderSize) return d;
  if (Crc32(bytes.first(kHeaderChecksumAt)) != GetLittleEndian(bytes, kHeaderChecksumAt, 4))
    return Damaged("the checksum of its header does not match");
  const std::uint64_t total = GetLittleEndian(bytes, 8, 8);
  const std::uint64_t before = GetLittleEndian(bytes, 16, 8);
  const std::uint64_t after = GetLittleEndian(bytes, 24, 8);
  if (total < kHeaderSize + kChecksumSize || total > kLongestFile) return Damaged("its length field is wrong");
  if (bytes.size() > total) return Damaged("it is longer than its length field says");
  if (before > kLongestFile || after > kLongestFile) return Damaged("its file lengths are wrong");
  const bool whole = bytes.size() == total;
  const std::size_t body = static_cast<std::size_t>(total) - kChecksumSize;
  if (whole && Crc32(bytes.first(body)) != GetLittleEndian(bytes, body, 4))
    return Damaged("its checksum does not match");

  Journal& j = d.journal;
  d.headerWhole = true;
  j.lengthBefore = static_cast<std::int64_t>(before);
  j.lengthAfter = static_cast<std::int64_t>(after);
  j.fingerprint = GetLittleEndian(bytes, 32, 8);
  j.markBefore = GetLittleEndian(bytes, 40, 8);
  j.mark = GetLittleEndian(bytes, 48, 8);
  d.recordCount = static_cast<std::size_t>(GetLittleEndian(bytes, 56, 4));
  // In a journal cut short, the records whole in it.
  const std::size_t present = std::min(bytes.size(), body);
  std::size_t at = kHeaderSize;
  std::int64_t covered = 0;  // the end of the records so far
  for (std::size_t i = 0; i < d.recordCount; ++i) {
    if (body - at < kRecordHeaderSize) return Damaged("its records run past its end");
    if (present - at < kRecordHeaderSize) return d;
    const std::uint64_t position = GetLittleEndian(bytes, at, 8);
    const std::uint64_t oldLength = GetLittleEndian(bytes, at + 8, 4);
    const std::uint64_t newLength = GetLittleEndian(bytes, at + 12, 4);
    const std::size_t from = at + kRecordHeaderSize;
    if (body - from < oldLength || body - from - oldLength < newLength) return Damaged("its records run past its end");
    if (present - from < oldLength || present - from - oldLength < newLength) return d;
    // The old bytes are the part of the record inside the file as it was,
    // the new ones the part inside the file as the save makes it.
    const std::uint64_t extent = std::max(oldLength, newLength);
    const auto inside = [&](std::uint64_t length) {
      return position >= length ? 0 : std::min(extent, length - position);
    };
    if (position > kLongestFile || oldLength != inside(before) || newLength != inside(after))
      return Damaged("a record lies outside the file as it was before or after the save");
    if (static_cast<std::int64_t>(position) < covered) return Damaged("its records overlap or are out of order");
    JournalRecord r;
    r.position = static_cast<std::int64_t>(position);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    r.original.assign(first, first + static_cast<std::ptrdiff_t>(oldLength));
    r.replacement.assign(first + static_cast<std::ptrdiff_t>(oldLength),
                         first + static_cast<std::ptrdiff_t>(oldLength + newLength));
    covered = r.End();
    j.records.push_back(std::move(r));
    at = from + static_cast<std::size_t>(oldLength + newLength);
  }
  if (at != body) return Damaged("it holds more than its records");
  if (whole) d.state = JournalState::Valid;
  return d;
}

std::optional<std::string> WhatStandsAt(FileOperations& ops, const std::string& path) {
  struct stat status {};
  if (ops.LStat(path, &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
  if (!S_ISLNK(status.st_mode)) return KindOf(status.st_mode);
  const std::optional<std::string> target = LinkTarget(ops, path);
  if (!target) return std::string("a symbolic link");
  struct stat pointed {};
  const bool missing = ops.Stat(path, &pointed) != 0 && errno == ENOENT;
  return "a symbolic link to " + *target + (missing ? ", which does not exist" : "");
}

namespace {

// "at /x/a.smc-journal, the name at which the editor keeps the journal of a
// save of /x/a.smc"
std::string AtTheJournalsName(const std::string& journalPath, const std::string& imagePath) {
  return "at " + journalPath + ", the name at which the editor keeps the journal of a save of " + imagePath;
}

}  // namespace

std::string JournalNameTakenDescription(const std::string& journalPath, const std::string& imagePath,
                                        const std::string& what) {
  return "There is " + what + " " + AtTheJournalsName(journalPath, imagePath) +
         ". It is not a journal, and no save of the file can be made while it is there.";
}

std::string SaveBlockedAtJournalName(FileOperations& ops, int imageFd, const std::string& imagePath) {
  const std::string journal = JournalPathOf(imagePath);
  const std::string moveIt = " Nothing was written. Move or remove what is at that name, then save again.";
  const JournalRestoreResult found = InspectLeftJournal(ops, imageFd, imagePath);
  switch (found.outcome) {
    case JournalRestore::Restored:
      if (found.allWritten)
        return "The journal " + journal + " of an earlier save of " + imagePath +
               " is still beside it, though that save had written all its bytes, so nothing was written. Opening "
               "the file again keeps it as that save left it and removes the journal.";
      return "The journal " + journal + " of an earlier save of " + imagePath +
             " that did not finish is beside it, so nothing was written. Opening the file again offers to put back "
             "the bytes that save replaced.";
    case JournalRestore::Discarded:
      return "The start of a journal is " + AtTheJournalsName(journal, imagePath) +
             ", left by an earlier save that stopped before it changed the file, so nothing was written. Opening the "
             "file again removes it.";
    case JournalRestore::InTheWay:
      return JournalNameTakenDescription(journal, imagePath, found.reason) + moveIt;
    case JournalRestore::DoesNotBelong:
      return "There is a journal " + AtTheJournalsName(journal, imagePath) +
             ", but it does not belong to the file as it is now: " + found.reason + "." + moveIt;
    case JournalRestore::Damaged:
      return "There is a file " + AtTheJournalsName(journal, imagePath) + ", and it cannot be used as a journal: " +
             found.reason + "." + moveIt;
    case JournalRestore::NoJournal:
      return "Something was " + AtTheJournalsName(journal, imagePath) +
             " as the save began, and is gone now. Nothing was written; save again.";
    case JournalRestore::Failed:
      break;
  }
  return "There is a file " + AtTheJournalsName(journal, imagePath) + ", and " + found.reason + "." + moveIt;
}

JournalRestoreResult InspectLeftJournal(FileOperations& ops, int imageFd, const std::string& imagePath) {
  Journal journal;
  return Inspect(ops, imageFd, imagePath, &journal);
}

JournalRestoreResult KeepWrittenSave(FileOperations& ops, int imageFd, const std::string& imagePath) {
  const std::string journalPath = JournalPathOf(imagePath);
  Journal journal;
  const JournalRestoreResult found = Inspect(ops, imageFd, imagePath, &journal);
  if (found.outcome != JournalRestore::Restored || !found.allWritten) return found;
  if (ops.FSync(imageFd) != 0) return Failed("the file could not be synced");
  return RemoveJournal(ops, journalPath, "the journal could not be removed", found);
}

bool PutBackOldBytes(FileOperations& ops, int imageFd, const Journal& journal, std::string* reason) {
  const auto failed = [&](const std::string& what) {
    const int cause = errno;
    if (reason) *reason = what + ": " + SystemReason(cause);
    return false;
  };
  std::string why;
  for (const JournalRecord& r : journal.records) {
    if (!WriteFully(ops, imageFd, r.original, r.position, &why)) {
      if (reason) *reason = "the old bytes could not be written back: " + why;
      return false;
    }
  }
  struct stat status {};
  if (ops.FStat(imageFd, &status) != 0) return failed("the file could not be examined");
  if (status.st_size != journal.lengthBefore && ops.FTruncate(imageFd, static_cast<off_t>(journal.lengthBefore)) != 0)
    return failed("the file could not be cut back to its old length");
  if (ops.FSync(imageFd) != 0) return failed("the file could not be synced");
  return true;
}

JournalRestoreResult RestoreFromJournal(FileOperations& ops, int imageFd, const std::string& imagePath,
                                        Journal* putBack) {
  const std::string journalPath = JournalPathOf(imagePath);
  Journal journal;
  const JournalRestoreResult found = Inspect(ops, imageFd, imagePath, &journal);
  std::string reason;
  if (found.outcome == JournalRestore::Discarded)
    return RemoveJournal(ops, journalPath, "the unfinished journal could not be removed", found);
  if (found.outcome != JournalRestore::Restored) return found;

  if (!PutBackOldBytes(ops, imageFd, journal, &reason)) return Outcome(JournalRestore::Failed, reason);
  if (putBack) *putBack = journal;
  return RemoveJournal(ops, journalPath, "the journal could not be removed", Outcome(JournalRestore::Restored));
}

}  // namespace ombrivale
