#include "core/image_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "core/hex_text.h"
#include "core/image_file_checks.h"
#include "core/image_journal.h"
#include "core/synced_copy.h"

namespace ombrivale {

namespace {

// Open, ReloadFromDisk and WriteBlock refuse an image longer than this, 2147483647 bytes.
constexpr std::int64_t kLargestImage = std::numeric_limits<std::int32_t>::max();

}  // namespace

// Sorts by start, drops empty ranges and joins a range that starts less than `gap` bytes after the
// previous end. With a gap of 4, [0,2) and [5,6) become [0,6), while [10,11) stays apart because
// 10 is not below 6 + 4.
std::vector<FileRange> MergeNearRanges(std::vector<FileRange> changed, std::size_t gap) {
  std::sort(changed.begin(), changed.end(), [](const FileRange& a, const FileRange& b) { return a.begin < b.begin; });
  std::vector<FileRange> merged;
  for (const FileRange& r : changed) {
    if (r.begin >= r.end) continue;
    if (!merged.empty() && r.begin < merged.back().end + gap)
      merged.back().end = std::max(merged.back().end, r.end);
    else
      merged.push_back(r);
  }
  return merged;
}

// Closes without flushing: writes still pending in memory are lost.
ImageFile::~ImageFile() { Close(); }

ImageFile::Identity ImageFile::IdentityOf(const struct stat& status) {
  return {status.st_dev,
          status.st_ino,
          status.st_size,
          static_cast<std::int64_t>(status.st_mtim.tv_sec),
          static_cast<std::int64_t>(status.st_mtim.tv_nsec),
          static_cast<std::int64_t>(status.st_ctim.tv_sec),
          static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

// If the status cannot be read, the earlier identity stays.
void ImageFile::RememberIdentity() {
  struct stat status {};
  if (fd_ >= 0 && ops_->FStat(fd_, &status) == 0) identity_ = IdentityOf(status);
}

std::string ImageFile::JournalPath() const { return JournalPathOf(path_); }

std::optional<LockedImage> ImageFile::OpenLocked(const std::string& path, std::string* error) const {
  return OpenLockedImage(*ops_, path, fd_, error);
}

bool ImageFile::Open(const std::string& path, std::string* error) {
  std::optional<LockedImage> file = OpenLocked(path, error);
  return file && Open(std::move(*file), error);
}

namespace {

// The whole file behind `fd` and its status; `what` names the file in the
// failure, which says why.
std::optional<std::vector<std::uint8_t>> ReadImageFile(FileOperations& ops, int fd, const std::string& what,
                                                       struct stat* status, std::string* error) {
  if (ops.FStat(fd, status) != 0) {
    const int cause = errno;
    if (error) *error = "The file " + what + " could not be read: " + SystemReason(cause) + ".";
    return std::nullopt;
  }
  if (status->st_size < 0 || status->st_size > kLargestImage) {
    if (error) *error = "The file " + what + " is too large to be a cartridge image.";
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(status->st_size));
  std::string reason;
  if (!ReadFully(ops, fd, data, 0, &reason)) {
    if (error) *error = "The file " + what + " could not be read: " + reason + ".";
    return std::nullopt;
  }
  return data;
}

}  // namespace

bool ImageFile::Open(LockedImage file, std::string* error) {
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> data = ReadImageFile(*ops_, file.Descriptor(), file.Path(), &status, error);
  if (!data) return false;

  std::string path = file.Path();
  const int fd = file.Release();
  Close();
  fd_ = fd;
  path_ = std::move(path);
  data_ = std::move(*data);
  disk_ = data_;
  identity_ = IdentityOf(status);
  least_length_ = std::min(data_.size(), static_cast<std::size_t>(kLeastImageLength));
  return true;
}

// No descriptor or path is set; Flush then just copies the changes from data_ to disk_.
void ImageFile::OpenInMemory(std::vector<std::uint8_t> bytes) {
  Close();
  data_ = std::move(bytes);
  disk_ = data_;
  in_memory_ = true;
}

void ImageFile::ForgetFile() {
  fd_ = -1;
  in_memory_ = false;
  path_.clear();
  data_.clear();
  disk_.clear();
  dirty_.clear();
  torn_.clear();
  identity_ = {};
  journal_left_ = false;
  own_journal_.reset();
  cut_back_to_ = 0;
  least_length_ = 0;
}

void ImageFile::Close() {
  if (fd_ >= 0) ops_->Close(fd_);
  ForgetFile();
}

// Positions outside the image read as zero. With a 10-byte image, 4 bytes from position 8 give
// bytes 8 and 9 and two zeros; from -2 they give two zeros and bytes 0 and 1. The sums are made in
// 64 bits so that they cannot overflow near the top of the range.
void ImageFile::ReadBlock(ImagePosition position, std::span<std::uint8_t> out) const {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  const std::int64_t begin = position;
  const std::int64_t end = begin + static_cast<std::int64_t>(out.size());
  const std::int64_t from = std::max<std::int64_t>(begin, 0);
  const std::int64_t to = std::min<std::int64_t>(end, static_cast<std::int64_t>(data_.size()));
  if (from >= to) return;
  std::memcpy(out.data() + (from - begin), data_.data() + from, static_cast<std::size_t>(to - from));
}

// Keeps dirty_ (start to end) free of ranges that overlap or touch. Marking [20,30) beside [10,20)
// and [30,40) leaves the single range [10,40).
void ImageFile::MarkDirty(std::size_t begin, std::size_t end) {
  auto it = dirty_.upper_bound(begin);
  // Looking at one predecessor is enough: the ranges are disjoint and sorted, so earlier ones end
  // before it starts.
  if (it != dirty_.begin() && std::prev(it)->second >= begin) --it;
  while (it != dirty_.end() && it->first <= end) {
    begin = std::min(begin, it->first);
    end = std::max(end, it->second);
    it = dirty_.erase(it);
  }
  dirty_.emplace(begin, end);
}

// Changes memory only; the file follows at the next Flush. A write past the end grows the image.
bool ImageFile::WriteBlock(ImagePosition position, std::span<const std::uint8_t> bytes) {
  if (!IsOpen() || position < 0) return false;
  const std::int64_t end = static_cast<std::int64_t>(position) + static_cast<std::int64_t>(bytes.size());
  if (end > kLargestImage) return false;
  if (bytes.empty()) return true;
  // Zeros that fill a gap before `position` are not marked dirty. Writing beyond a file's end
  // leaves zeros there as well, and TakeFlushedRanges extends disk_ with zeros.
  if (static_cast<std::size_t>(end) > data_.size()) data_.resize(static_cast<std::size_t>(end), 0);
  std::memcpy(data_.data() + position, bytes.data(), bytes.size());
  MarkDirty(static_cast<std::size_t>(position), static_cast<std::size_t>(end));
  return true;
}

bool ImageFile::WriteByte(ImagePosition position, std::uint8_t value) {
  return WriteBlock(position, std::span<const std::uint8_t>(&value, 1));
}

// The low byte goes first: 0xE602 is stored as 02 E6.
bool ImageFile::WriteWord(ImagePosition position, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                 static_cast<std::uint8_t>(value >> 8)};
  return WriteBlock(position, bytes);
}

bool ImageFile::HasUnflushedWrites() const {
  return !dirty_.empty() || !torn_.empty() || cut_back_to_ != 0 || journal_left_;
}

std::vector<FileRange> ImageFile::RangesToFlush() const {
  std::vector<FileRange> changed;
  const auto differs = [this](std::size_t i) { return i >= disk_.size() || data_[i] != disk_[i]; };
  for (const auto& [begin, end] : dirty_) {
    std::size_t i = begin;
    while (i < end) {
      while (i < end && !differs(i)) ++i;
      const std::size_t start = i;
      while (i < end && differs(i)) ++i;
      if (start < i) changed.push_back({start, i});
    }
  }
  for (const TornRange& r : torn_)
    if (r.begin < data_.size()) changed.push_back({r.begin, std::min(r.end, data_.size())});
  return MergeNearRanges(std::move(changed), kFlushMergeGap);
}

bool ImageFile::ChangedOnDisk() const {
  if (fd_ < 0) return false;
  struct stat status {};
  // Asks by path, not by descriptor, so that a file renamed over the old one is noticed. A path
  // that cannot be examined counts as changed.
  if (ops_->Stat(path_, &status) != 0) return true;
  return !(IdentityOf(status) == identity_);
}

namespace {

// Whether `a` and `b` both hold [begin, end) and the same bytes there.
bool SameBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t begin,
               std::size_t end) {
  if (begin >= end) return true;
  if (end > a.size() || end > b.size()) return false;
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(begin), a.begin() + static_cast<std::ptrdiff_t>(end),
                    b.begin() + static_cast<std::ptrdiff_t>(begin));
}

}  // namespace

bool ImageFile::ReloadFromDisk(std::string* error) {
  if (fd_ < 0) return true;
  // The name is followed again, as Open follows it: where it now leads to
  // another file (a link put in its place), that file is the image's from
  // here on, with its journal and its lock.
  std::optional<LockedImage> file = OpenLocked(path_, error);
  if (!file) return false;
  const std::string path = file->Path();
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(*ops_, file->Descriptor(), path, &status, error);
  if (!bytes) return false;
  if (bytes->size() < least_length_) {
    if (error)
      *error = ShortImageDescription(path, static_cast<std::int64_t>(bytes->size())) + " Nothing was written to it.";
    return false;
  }
  const std::size_t length = bytes->size();
  const std::size_t known = LengthToShow();
  std::size_t reach = 0;
  for (const auto& [begin, end] : dirty_) reach = std::max(reach, end);
  // What a failed flush left stays to mend only in the same file, where it
  // still holds what that flush left (another program's bytes stand).
  const bool sameFile = status.st_dev == identity_.device && status.st_ino == identity_.inode;
  // (A range past the end of the file as it was is another program's
  // where the file now reaches into it.)
  std::erase_if(torn_, [&](const TornRange& r) {
    const bool grownInto = r.end > disk_.size() && length > std::max(r.begin, disk_.size());
    return !sameFile || grownInto || !SameBytes(*bytes, disk_, r.begin, std::min(r.end, disk_.size()));
  });
  if (cut_back_to_ != 0 &&
      !(sameFile && bytes->size() == disk_.size() && SameBytes(*bytes, disk_, cut_back_to_, disk_.size())))
    cut_back_to_ = 0;

  ops_->Close(fd_);
  fd_ = file->Release();
  path_ = path;
  disk_ = std::move(*bytes);
  identity_ = IdentityOf(status);
  if (length < known && reach > length) {
    // Writes meant for the file as it was would grow the one now there,
    // with a gap of zeros before them.
    if (error)
      *error = "The file " + path_ + " is now " + std::to_string(length) + " bytes (" + MarkedHexText(length) +
               ") long, shorter than the " + std::to_string(known) + " bytes (" + MarkedHexText(known) +
               ") it was when the editor read it or last saved it, and this command's changes reach to " +
               MarkedHexText(reach - 1) + ", past its end. Nothing was written to it; the editor now shows the file "
               "as it is.";
    dirty_.clear();
    ShowFileWith(data_);
    return false;
  }
  ShowFileWith(data_);
  return true;
}

std::size_t ImageFile::LengthToShow() const {
  return cut_back_to_ != 0 && cut_back_to_ < disk_.size() ? cut_back_to_ : disk_.size();
}

// The image made again from the file: its bytes as long as the image is to
// be, the old bytes of the torn ranges over them, and over those the bytes
// `writes` (the image as it was) holds in the written ranges.
void ImageFile::ShowFileWith(const std::vector<std::uint8_t>& writes) {
  std::vector<std::uint8_t> shown(disk_.begin(), disk_.begin() + static_cast<std::ptrdiff_t>(LengthToShow()));
  for (const TornRange& r : torn_) {
    const std::size_t n = std::min(r.old.size(), shown.size() - std::min(r.begin, shown.size()));
    std::copy_n(r.old.begin(), n, shown.begin() + static_cast<std::ptrdiff_t>(std::min(r.begin, shown.size())));
  }
  for (const auto& [begin, end] : dirty_) {
    if (end > shown.size()) shown.resize(end, 0);
    std::copy(writes.begin() + static_cast<std::ptrdiff_t>(begin), writes.begin() + static_cast<std::ptrdiff_t>(end),
              shown.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  data_ = std::move(shown);
}

void ImageFile::DiscardUnflushedWrites() {
  dirty_.clear();
  ShowFileWith(data_);
}

// Takes `range` among the torn ones, with the bytes the file holds there
// now (as the image knows it) as its old bytes where no failed flush has
// torn it before.
void ImageFile::NoteTorn(const FileRange& range) {
  TornRange merged{range.begin, range.end, {}};
  auto first = torn_.begin();
  while (first != torn_.end() && first->end < range.begin) ++first;
  auto last = first;
  while (last != torn_.end() && last->begin <= range.end) {
    merged.begin = std::min(merged.begin, last->begin);
    merged.end = std::max(merged.end, last->end);
    ++last;
  }
  const std::size_t oldLength = LengthToShow();
  if (merged.begin < oldLength)
    merged.old.assign(disk_.begin() + static_cast<std::ptrdiff_t>(merged.begin),
                      disk_.begin() + static_cast<std::ptrdiff_t>(std::min(merged.end, oldLength)));
  for (auto it = first; it != last; ++it) {
    const std::size_t at = it->begin - merged.begin;
    const std::size_t n = std::min(it->old.size(), merged.old.size() - std::min(at, merged.old.size()));
    std::copy_n(it->old.begin(), n, merged.old.begin() + static_cast<std::ptrdiff_t>(at));
  }
  torn_.insert(torn_.erase(first, last), std::move(merged));
}

// The old bytes of `journal` are back in the file, and it has its old
// length again.
void ImageFile::TakePutBack(const Journal& journal) {
  for (const JournalRecord& r : journal.records) {
    const auto at = static_cast<std::size_t>(r.position);
    if (at + r.original.size() > disk_.size()) disk_.resize(at + r.original.size(), 0);
    std::copy(r.original.begin(), r.original.end(), disk_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  disk_.resize(static_cast<std::size_t>(journal.lengthBefore), 0);
  if (cut_back_to_ >= disk_.size()) cut_back_to_ = 0;
  ShowFileWith(data_);
}

void ImageFile::TakeFlushedRanges(const std::vector<FileRange>& ranges, std::size_t fileLength) {
  disk_.resize(fileLength, 0);
  for (const FileRange& r : ranges)
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(r.begin), data_.begin() + static_cast<std::ptrdiff_t>(r.end),
              disk_.begin() + static_cast<std::ptrdiff_t>(r.begin));
  dirty_.clear();
  torn_.clear();
  cut_back_to_ = 0;
}

bool ImageFile::RestoreLeftJournal(std::string* error) {
  if (!journal_left_) return true;
  if (own_journal_ && own_journal_->putBackAlready) {
    std::string why;
    if (RemoveOwnJournalPutBackBefore(&why)) return true;
    if (!why.empty()) {
      if (error) *error = why;
      return false;
    }
  }
  if (own_journal_ && own_journal_->rewrittenNotDurable) {
    std::string reason;
    if (!SyncDirectoryOf(*ops_, JournalPath(), &reason)) {
      if (error) *error = RewrittenNotDurable(reason);
      return false;
    }
    own_journal_->rewrittenNotDurable = false;
  }
  return PutBackLeftJournal(true, error);
}

bool ImageFile::PutBackLeftJournal(bool mayRewrite, std::string* error) {
  struct stat status {};
  const bool unchanged = ops_->FStat(fd_, &status) == 0 && IdentityOf(status) == identity_;
  Journal putBack;
  const JournalRestoreResult result = RestoreFromJournal(*ops_, fd_, path_, &putBack);
  switch (result.outcome) {
    case JournalRestore::Restored:
      TakePutBack(putBack);
      [[fallthrough]];
    case JournalRestore::Discarded:
    case JournalRestore::NoJournal:
      // The file is again as it was before the failed flush. Its ranges stay
      // among those to write again: they may have been torn before it.
      journal_left_ = false;
      own_journal_.reset();
      RememberIdentity();
      return true;
    case JournalRestore::DoesNotBelong:
      if (mayRewrite && own_journal_) {
        std::string why;
        if (RewriteOwnJournalForFile(&why)) return PutBackLeftJournal(false, error);
        if (!why.empty()) {
          if (error) *error = why;
          return false;
        }
      }
      if (error)
        *error = "The journal " + JournalPath() + " of the save that failed was not put back into " + path_ +
                 ": it does not belong to the file as it is now (" + result.reason +
                 "). Neither was changed. Move the journal away to save into the file as it is.";
      return false;
    case JournalRestore::InTheWay:
      if (error)
        *error = JournalNameTakenDescription(JournalPath(), path_, result.reason) +
                 " The journal of the save that failed is no longer there, so nothing was written. Move or remove "
                 "what is at that name, then save again.";
      return false;
    case JournalRestore::Damaged:
    case JournalRestore::Failed:
      break;
  }
  // Its old bytes may be back in the file, all or some, although the
  // journal is still there; the file is read again to know which, unless
  // another program changed it before (that is still to be asked about).
  if (result.outcome == JournalRestore::Failed && !putBack.records.empty()) {
    TakePutBack(putBack);
    RememberIdentity();
  } else if (result.outcome == JournalRestore::Failed && unchanged && ReadFileAgain()) {
    RememberIdentity();
    ShowFileWith(data_);
  }
  if (error)
    *error = "The journal " + JournalPath() + " of the save that failed could not be put back into " + path_ + ": " +
             result.reason + ".";
  return false;
}

// The journal at the journal's name is a file (no link) that holds exactly
// the journal this image left.
bool ImageFile::OwnJournalIsThere() {
  const int fd = ops_->Open(JournalPath(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return false;
  struct stat named {};
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (ops_->FStat(fd, &named) == 0 && S_ISREG(named.st_mode)) bytes = ReadWholeDescriptor(*ops_, fd, &reason);
  ops_->Close(fd);
  return bytes && *bytes == EncodeJournal(own_journal_->journal);
}

// The journal this image left after it had put its old bytes back itself
// (its removal failed) has nothing more to put back: whatever the file
// holds now, another program's change since included, stays. It is
// removed: true; false when it is not there as it was left, or (with
// `error`) cannot be removed.
bool ImageFile::RemoveOwnJournalPutBackBefore(std::string* error) {
  if (!OwnJournalIsThere()) return false;
  if (ops_->Unlink(JournalPath()) != 0) {
    const int cause = errno;
    if (error)
      *error = "The journal " + JournalPath() + " of the save that failed could not be removed: " +
               SystemReason(cause) + ". Its bytes are back in " + path_ + " already.";
    return false;
  }
  std::string reason;
  SyncDirectoryOf(*ops_, JournalPath(), &reason);  // one that comes back is tested as any other
  journal_left_ = false;
  own_journal_.reset();
  return true;
}

// The journal this image left is no longer taken by the file only because
// another program changed it since, outside the journal's ranges, and the
// user chose to write over that change: the file is the one it was
// written for, the journal is as it was written, and the file's length and
// the journal's ranges are still as the failed flush left them (a reload
// keeps those ranges among the torn ones only then). Then the journal is
// written again for the file as it is now (see JournalBoundTo), whole and
// synced under a name of its own beside it, and renamed over it, and the
// folder is synced: before a byte goes back, the journal at its name fits
// the file, so that a put-back cut short at any point is finished by the
// next Open. True when done; false, with `error` empty, when that is not so;
// with `error` set, when a call failed (the file untouched, the journal as
// it was, or written again where it says so).
bool ImageFile::RewriteOwnJournalForFile(std::string* error) {
  const Journal& journal = own_journal_->journal;
  struct stat status {};
  if (ops_->FStat(fd_, &status) != 0) return false;
  if (status.st_dev != own_journal_->device || status.st_ino != own_journal_->inode) return false;
  if (status.st_size != own_journal_->lengthLeft) return false;
  const auto length = static_cast<std::size_t>(status.st_size);
  for (const JournalRecord& r : journal.records) {
    const auto begin = static_cast<std::size_t>(r.position);
    const auto end = static_cast<std::size_t>(r.End());
    // Past the file's end, or in what is still to cut back (kept by a
    // reload only where unchanged), nothing can have been changed.
    const bool kept = begin >= length || (cut_back_to_ != 0 && begin >= cut_back_to_) ||
                      std::any_of(torn_.begin(), torn_.end(),
                                  [&](const TornRange& t) { return t.begin <= begin && end <= t.end; });
    if (!kept) return false;
  }
  if (!OwnJournalIsThere()) return false;

  const std::string path = JournalPath();
  const std::string failed = "The journal " + path + " of the save that failed was not put back into " + path_ + ": ";
  const std::string untouched = ". Neither was changed.";
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> file = ReadWholeDescriptor(*ops_, fd_, &reason);
  if (!file) {
    if (error) *error = failed + "the file could not be read: " + reason + untouched;
    return false;
  }
  const std::optional<std::uint64_t> mark = ReadSaveMark(*ops_, fd_);
  if (!mark && errno != ENOTSUP) {
    const int cause = errno;
    if (error) *error = failed + "the save mark of the file could not be read: " + SystemReason(cause) + untouched;
    return false;
  }
  const std::optional<Journal> bound = JournalBoundTo(journal, *file, mark.value_or(0));
  if (!bound) return false;

  const std::vector<std::uint8_t> bytes = EncodeJournal(*bound);
  std::string partial;
  const int fd = CreatePartialBeside(*ops_, path, status.st_mode & 0606, &partial);
  if (fd < 0) {
    const int cause = errno;
    if (error)
      *error = failed + "it is first written again for the file as it is now, and no file could be made beside it "
                        "for that: " + SystemReason(cause) + untouched;
    return false;
  }
  std::string step = FillJournalFile(fd, status, bytes, &reason);
  if (step.empty() && ops_->Rename(partial, path) != 0) {
    step = "put in its place";
    reason = SystemReason(errno);
  }
  if (!step.empty()) {
    const bool left = ops_->Unlink(partial) != 0;
    if (error)
      *error = failed + "it is first written again for the file as it is now, as " + partial +
               ", and that could not be " + step + ": " + reason + untouched +
               (left ? " Remove " + partial + ", which holds bytes of the file." : std::string());
    return false;
  }
  own_journal_->journal = *bound;
  if (!SyncDirectoryOf(*ops_, path, &reason)) {
    own_journal_->rewrittenNotDurable = true;
    if (error) *error = RewrittenNotDurable(reason);
    return false;
  }
  return true;
}

std::string ImageFile::RewrittenNotDurable(const std::string& reason) const {
  return "The journal " + JournalPath() + " of the save that failed was written again for " + path_ +
         " as it is now, so that it can be put back, but that could not be made durable in its folder: " + reason +
         ". Nothing was put back yet; the next save tries again.";
}

namespace {

// Gives the journal behind `fd`, made with the image's permission bits for
// its owner and others only, the image's group and its group's bits, so that
// those who may read the image may read it (to put it back) and no one else:
// where the system refuses it that group, it keeps no group permission.
// Done before anything is written into it.
void GiveImagesGroup(FileOperations& ops, int fd, const struct stat& image) {
  struct stat made {};
  if (ops.FStat(fd, &made) != 0) return;
  if (made.st_gid != image.st_gid && ops.FChown(fd, static_cast<uid_t>(-1), image.st_gid) != 0) return;
  const mode_t group = image.st_mode & (S_IRGRP | S_IWGRP);
  if (group != 0) ops.FChmod(fd, (made.st_mode & 07777) | group);
}

}  // namespace

// Gives the new journal file `fd`, made for the image of status `image`,
// the image's group (GiveImagesGroup), writes `bytes` into it, syncs it and
// closes it: "" when done, else the step that failed, and `reason`.
std::string ImageFile::FillJournalFile(int fd, const struct stat& image, std::span<const std::uint8_t> bytes,
                                       std::string* reason) {
  GiveImagesGroup(*ops_, fd, image);
  std::string step;
  if (!WriteFully(*ops_, fd, bytes, 0, reason)) {
    step = "written";
  } else if (ops_->FSync(fd) != 0) {
    step = "synced";
    *reason = SystemReason(errno);
  }
  // A close that a signal interrupted has closed the descriptor, and the
  // journal is synced: that is no failure.
  if (ops_->Close(fd) != 0 && errno != EINTR && step.empty()) {
    step = "closed";
    *reason = SystemReason(errno);
  }
  return step;
}

bool ImageFile::WriteJournal(const Journal& journal, const struct stat& image, std::string* error, bool* inTheWay) {
  const std::vector<std::uint8_t> bytes = EncodeJournal(journal);
  const std::string path = JournalPath();

  // The journal holds the file's bytes: no one may read it who may not read
  // the file. A link at its name is not followed.
  const int fd = ops_->Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, image.st_mode & 0606);
  if (fd < 0) {
    const int cause = errno;
    *inTheWay = cause == EEXIST;
    if (error)
      *error = *inTheWay ? SaveBlockedAtJournalName(*ops_, fd_, path_)
                         : "The journal " + path + " could not be created: " + SystemReason(cause) + ".";
    return false;
  }
  std::string reason;
  std::string step = FillJournalFile(fd, image, bytes, &reason);
  if (step.empty() && !SyncDirectoryOf(*ops_, path, &reason)) step = "made durable in its folder";
  if (step.empty()) return true;

  if (error) *error = "The journal " + path + " could not be " + step + ": " + reason + ".";
  // The image is untouched; a journal that cannot be removed is put back (to
  // no effect) by the next flush or Open.
  if (ops_->Unlink(path) != 0) journal_left_ = true;
  return false;
}

// A flush that failed once it may have written (its ranges, or only the
// cut of the file): the writes are dropped from the image; the ranges are
// kept as possibly torn, with the bytes the file held there before, and a
// journal written for them is kept to put back. The file is read again, so
// that the image knows what it now holds.
FlushResult ImageFile::FailFlush(const std::vector<FileRange>& ranges, const Journal* journalLeft,
                                 const std::string& message, std::string* error) {
  if (error) *error = message;
  if (cut_back_to_ == 0 && data_.size() > disk_.size()) cut_back_to_ = disk_.size();
  for (const FileRange& r : ranges) NoteTorn(r);
  if (!ReadFileAgain()) {
    // What the flush meant to write there is the likeliest.
    disk_.resize(std::max(disk_.size(), data_.size()), 0);
    for (const FileRange& r : ranges)
      std::copy(data_.begin() + static_cast<std::ptrdiff_t>(r.begin), data_.begin() + static_cast<std::ptrdiff_t>(r.end),
                disk_.begin() + static_cast<std::ptrdiff_t>(r.begin));
  }
  if (journalLeft) {
    journal_left_ = true;
    own_journal_ = LeftJournalOfThisImage{*journalLeft, identity_.device, identity_.inode,
                                          static_cast<std::int64_t>(disk_.size())};
  }
  // A journal left may make the file longer again when it is put back.
  if (cut_back_to_ >= disk_.size() && !journal_left_) cut_back_to_ = 0;
  RememberIdentity();  // the file changed by this flush is no one else's change
  DiscardUnflushedWrites();
  return FlushResult::Failed;
}

bool ImageFile::ReadFileAgain() {
  std::string reason;
  std::optional<std::vector<std::uint8_t>> now = ReadWholeDescriptor(*ops_, fd_, &reason);
  if (now) disk_ = std::move(*now);
  return now.has_value();
}

// A flush that failed before it wrote anything into the file: its writes
// are dropped from the image.
FlushResult ImageFile::FailBeforeWriting(const std::string& message, std::string* error) {
  if (error) *error = message;
  DiscardUnflushedWrites();
  return FlushResult::Failed;
}

// A flush whose file is synced but whose journal could not be removed for
// good: a journal that comes back (after a crash) or stays would undo the
// save at the next Open, so the old bytes are put back now and the flush
// fails, with one outcome whatever happens next. Where that cannot be done
// either, the ranges are left to mend.
FlushResult ImageFile::UndoSyncedFlush(const Journal& journal, const std::vector<FileRange>& ranges, bool journalLeft,
                                       const std::string& message, std::string* error) {
  std::string reason;
  if (!PutBackOldBytes(*ops_, fd_, journal, &reason))
    return FailFlush(ranges, journalLeft ? &journal : nullptr,
                     message + " The editor could not put back the bytes the file held before either: " + reason + ".",
                     error);
  if (error) *error = message + " So that it cannot undo this save later, the editor put back the bytes the file held before.";
  if (journalLeft) {
    // Kept as torn, so that a reload tells whether another program has
    // written where the journal would put bytes back since.
    journal_left_ = true;
    own_journal_ = LeftJournalOfThisImage{journal, identity_.device, identity_.inode, journal.lengthBefore, true};
    for (const FileRange& r : ranges) NoteTorn(r);
  }
  TakePutBack(journal);
  RememberIdentity();
  DiscardUnflushedWrites();
  return FlushResult::Failed;
}

FlushResult ImageFile::Flush(FlushJournal journal, std::string* error) {
  if (in_memory_) {
    TakeFlushedRanges(RangesToFlush(), data_.size());
    return FlushResult::Done;
  }
  if (fd_ < 0) return FlushResult::Done;
  if (!RestoreLeftJournal(error)) {
    DiscardUnflushedWrites();
    return FlushResult::Failed;
  }
  const std::vector<FileRange> ranges = RangesToFlush();
  // `what` and the system's reason `cause`, the errno taken right after the
  // call that failed.
  const auto because = [](int cause, const std::string& what) { return what + ": " + SystemReason(cause) + "."; };
  struct stat status {};
  if (ops_->FStat(fd_, &status) != 0) {
    const int cause = errno;
    return FailBeforeWriting(because(cause, "The file " + path_ + " could not be examined"), error);
  }
  const auto length = static_cast<std::size_t>(status.st_size);
  // A file longer than the image is cut back only where a failed flush of
  // this image made it so; one another program made longer stays so.
  const bool cut = cut_back_to_ != 0 && length > data_.size() && length <= disk_.size();
  const std::size_t lengthAfter = cut ? data_.size() : std::max(length, data_.size());
  if (ranges.empty() && !cut) {
    TakeFlushedRanges(ranges, lengthAfter);
    return FlushResult::Done;
  }

  // The file gets a new save mark as it is written, so that a journal left
  // under another of its names is not put back over this save; none when
  // its mark cannot be read (its file system keeps none).
  const std::optional<std::uint64_t> markBefore = ReadSaveMark(*ops_, fd_);
  const std::uint64_t mark = markBefore ? NewSaveMark() : 0;
  const bool journaled = journal != FlushJournal::Skip;
  Journal j;
  if (journaled) {
    // What the file holds now, read from it, beside what is written over it.
    j.markBefore = markBefore.value_or(0);
    j.mark = mark;
    j.lengthBefore = status.st_size;
    j.lengthAfter = static_cast<std::int64_t>(lengthAfter);
    std::vector<FileRange> kept = ranges;
    if (cut) kept.push_back({data_.size(), length});
    for (const FileRange& r : kept) {
      JournalRecord record;
      record.position = static_cast<std::int64_t>(r.begin);
      record.original.resize(std::min(r.end, length) - std::min(r.begin, length));
      std::string reason;
      if (!ReadFully(*ops_, fd_, record.original, record.position, &reason))
        return FailBeforeWriting("The file " + path_ + " could not be read: " + reason + ".", error);
      const std::size_t newEnd = std::min(r.end, data_.size());
      if (r.begin < newEnd)
        record.replacement.assign(data_.begin() + static_cast<std::ptrdiff_t>(r.begin),
                                  data_.begin() + static_cast<std::ptrdiff_t>(newEnd));
      j.records.push_back(std::move(record));
    }
    // The rest of the file, from the image's copy of it; read afresh only
    // when that copy is not of the file's length (another program made the
    // file longer, or a failed flush did).
    if (journal == FlushJournal::Write) {
      std::optional<std::vector<std::uint8_t>> read;
      if (disk_.size() != length) {
        std::string reason;
        read = ReadWholeDescriptor(*ops_, fd_, &reason);
        if (!read) return FailBeforeWriting("The file " + path_ + " could not be read: " + reason + ".", error);
      }
      j.fingerprint = FingerprintOutside(read ? *read : disk_, j.records);
    }
    bool inTheWay = false;
    if (!WriteJournal(j, status, error, &inTheWay)) {
      if (!inTheWay) return FlushResult::JournalNotWritten;
      DiscardUnflushedWrites();
      return FlushResult::Failed;
    }
  }
  const Journal* left = journaled ? &j : nullptr;  // once the image is written
  for (const FileRange& r : ranges) {
    const auto bytes = std::span<const std::uint8_t>(data_).subspan(r.begin, r.end - r.begin);
    std::string reason;
    if (!WriteFully(*ops_, fd_, bytes, static_cast<std::int64_t>(r.begin), &reason))
      return FailFlush(ranges, left, "The changes could not be written to " + path_ + ": " + reason + ".", error);
  }
  if (cut && ops_->FTruncate(fd_, static_cast<off_t>(data_.size())) != 0) {
    const int cause = errno;
    return FailFlush(ranges, left, because(cause, "The file " + path_ + " could not be cut back to its length"),
                     error);
  }
  // A mark the system refuses leaves the file's mark as it was: this save
  // is then not told from the one before it.
  if (mark != 0) GiveSaveMark(*ops_, fd_, mark);
  if (ops_->FSync(fd_) != 0) {
    const int cause = errno;
    return FailFlush(ranges, left, because(cause, "The file " + path_ + " could not be synced"), error);
  }
  if (journaled) {
    if (ops_->Unlink(JournalPath()) != 0) {
      const int cause = errno;
      return UndoSyncedFlush(j, ranges, true,
                             because(cause, "Once the changes were in " + path_ + ", its journal " + JournalPath() +
                                                " could not be removed, and it could undo them later"),
                             error);
    }
    std::string reason;
    if (!SyncDirectoryOf(*ops_, JournalPath(), &reason))
      return UndoSyncedFlush(j, ranges, false,
                             "Once the changes were in " + path_ + ", the removal of its journal " + JournalPath() +
                                 " could not be made durable: " + reason +
                                 ". After a crash the journal could come back and undo them.",
                             error);
  }
  RememberIdentity();
  TakeFlushedRanges(ranges, lengthAfter);
  return FlushResult::Done;
}

}  // namespace ombrivale
