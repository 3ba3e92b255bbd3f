#include "core/image_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "core/image_file_checks.h"
#include "core/image_journal.h"

namespace ombrivale {

namespace {

constexpr std::int64_t kLargestImage = std::numeric_limits<std::int32_t>::max();

}  // namespace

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

ImageFile::~ImageFile() { Close(); }

ImageFile::Identity ImageFile::IdentityOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, static_cast<std::int64_t>(status.st_mtim.tv_sec),
          static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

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
  cut_back_limit_ = 0;
  least_length_ = 0;
}

void ImageFile::Close() {
  if (fd_ >= 0) ops_->Close(fd_);
  ForgetFile();
}

void ImageFile::ReadBlock(ImagePosition position, std::span<std::uint8_t> out) const {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  const std::int64_t begin = position;
  const std::int64_t end = begin + static_cast<std::int64_t>(out.size());
  const std::int64_t from = std::max<std::int64_t>(begin, 0);
  const std::int64_t to = std::min<std::int64_t>(end, static_cast<std::int64_t>(data_.size()));
  if (from >= to) return;
  std::memcpy(out.data() + (from - begin), data_.data() + from, static_cast<std::size_t>(to - from));
}

void ImageFile::MarkDirty(std::size_t begin, std::size_t end) {
  auto it = dirty_.upper_bound(begin);
  if (it != dirty_.begin() && std::prev(it)->second >= begin) --it;
  while (it != dirty_.end() && it->first <= end) {
    begin = std::min(begin, it->first);
    end = std::max(end, it->second);
    it = dirty_.erase(it);
  }
  dirty_.emplace(begin, end);
}

bool ImageFile::WriteBlock(ImagePosition position, std::span<const std::uint8_t> bytes) {
  if (!IsOpen() || position < 0) return false;
  const std::int64_t end = static_cast<std::int64_t>(position) + static_cast<std::int64_t>(bytes.size());
  if (end > kLargestImage) return false;
  if (bytes.empty()) return true;
  if (static_cast<std::size_t>(end) > data_.size()) data_.resize(static_cast<std::size_t>(end), 0);
  std::memcpy(data_.data() + position, bytes.data(), bytes.size());
  MarkDirty(static_cast<std::size_t>(position), static_cast<std::size_t>(end));
  return true;
}

bool ImageFile::WriteByte(ImagePosition position, std::uint8_t value) {
  return WriteBlock(position, std::span<const std::uint8_t>(&value, 1));
}

bool ImageFile::WriteWord(ImagePosition position, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                 static_cast<std::uint8_t>(value >> 8)};
  return WriteBlock(position, bytes);
}

bool ImageFile::HasUnflushedWrites() const { return !dirty_.empty() || !torn_.empty() || journal_left_; }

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
  for (const FileRange& r : torn_)
    if (r.begin < data_.size()) changed.push_back({r.begin, std::min(r.end, data_.size())});
  return MergeNearRanges(std::move(changed), kFlushMergeGap);
}

bool ImageFile::ChangedOnDisk() const {
  if (fd_ < 0) return false;
  struct stat status {};
  if (ops_->Stat(path_, &status) != 0) return true;
  return !(IdentityOf(status) == identity_);
}

bool ImageFile::ReloadFromDisk(std::string* error) {
  if (fd_ < 0) return true;
  std::optional<LockedImage> file = OpenLocked(path_, error);
  if (!file) return false;
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(*ops_, file->Descriptor(), path_, &status, error);
  if (!bytes) return false;
  if (bytes->size() < least_length_) {
    if (error)
      *error = ShortImageDescription(path_, static_cast<std::int64_t>(bytes->size())) + " Nothing was written to it.";
    return false;
  }
  std::vector<std::uint8_t> data = *bytes;
  for (const auto& [begin, end] : dirty_) {
    if (end > data.size()) data.resize(end, 0);
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(begin), data_.begin() + static_cast<std::ptrdiff_t>(end),
              data.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  ops_->Close(fd_);
  fd_ = file->Release();
  data_ = std::move(data);
  disk_ = std::move(*bytes);
  torn_.clear();
  cut_back_limit_ = 0;
  identity_ = IdentityOf(status);
  return true;
}

void ImageFile::DiscardUnflushedWrites() {
  for (const auto& [begin, end] : dirty_) {
    const std::size_t kept = std::min(end, disk_.size());
    if (begin < kept)
      std::copy(disk_.begin() + static_cast<std::ptrdiff_t>(begin), disk_.begin() + static_cast<std::ptrdiff_t>(kept),
                data_.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  data_.resize(disk_.size());
  dirty_.clear();
}

void ImageFile::TakeFlushedRanges(const std::vector<FileRange>& ranges) {
  disk_.resize(data_.size(), 0);
  for (const FileRange& r : ranges)
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(r.begin), data_.begin() + static_cast<std::ptrdiff_t>(r.end),
              disk_.begin() + static_cast<std::ptrdiff_t>(r.begin));
  dirty_.clear();
  torn_.clear();
}

bool ImageFile::RestoreLeftJournal(std::string* error) {
  if (!journal_left_) return true;
  const JournalRestoreResult result = RestoreFromJournal(*ops_, fd_, path_);
  switch (result.outcome) {
    case JournalRestore::Restored:
    case JournalRestore::Discarded:
    case JournalRestore::NoJournal:
      // The file is again as it was before the failed flush. Its ranges stay
      // among those to write again: they may have been torn before it.
      journal_left_ = false;
      RememberIdentity();
      return true;
    case JournalRestore::DoesNotBelong:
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
  if (error)
    *error = "The journal " + JournalPath() + " of the save that failed could not be put back into " + path_ + ": " +
             result.reason + ".";
  return false;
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
  GiveImagesGroup(*ops_, fd, image);
  std::string reason;
  const char* step = nullptr;
  if (!WriteFully(*ops_, fd, bytes, 0, &reason)) {
    step = "written";
  } else if (ops_->FSync(fd) != 0) {
    step = "synced";
    reason = SystemReason(errno);
  }
  // A close that a signal interrupted has closed the descriptor, and the
  // journal is synced: that is no failure.
  if (ops_->Close(fd) != 0 && errno != EINTR && !step) {
    step = "closed";
    reason = SystemReason(errno);
  }
  if (!step && !SyncDirectoryOf(*ops_, path, &reason)) step = "made durable in its folder";
  if (!step) return true;

  if (error) *error = std::string("The journal ") + path + " could not be " + step + ": " + reason + ".";
  // The image is untouched; a journal that cannot be removed is put back (to
  // no effect) by the next flush or Open.
  if (ops_->Unlink(path) != 0) journal_left_ = true;
  return false;
}

// A flush that failed once it may have written: the writes are dropped from
// the image, which reads again as the file was before; the ranges are kept
// as possibly torn, and a journal written for them is kept to put back.
FlushResult ImageFile::FailFlush(const std::vector<FileRange>& ranges, bool journalLeft, const std::string& message,
                                 std::string* error) {
  if (error) *error = message;
  journal_left_ = journal_left_ || journalLeft;
  torn_.insert(torn_.end(), ranges.begin(), ranges.end());
  if (!ranges.empty() && data_.size() > disk_.size()) cut_back_limit_ = std::max(cut_back_limit_, data_.size());
  RememberIdentity();  // the file changed by this flush is no one else's change
  DiscardUnflushedWrites();
  return FlushResult::Failed;
}

FlushResult ImageFile::Flush(FlushJournal journal, std::string* error) {
  if (in_memory_) {
    TakeFlushedRanges(RangesToFlush());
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
    return FailFlush({}, false, because(cause, "The file " + path_ + " could not be examined"), error);
  }
  const auto length = static_cast<std::size_t>(status.st_size);
  // A file longer than the image is cut back only where a failed flush of
  // this image made it so; one another program made longer stays so.
  const bool cut = cut_back_limit_ > 0 && length > data_.size() && length <= cut_back_limit_;
  if (ranges.empty() && !cut) {
    TakeFlushedRanges(ranges);
    cut_back_limit_ = 0;
    return FlushResult::Done;
  }

  // The file gets a new save mark as it is written, so that a journal left
  // under another of its names is not put back over this save; none when
  // its mark cannot be read (its file system keeps none).
  const std::optional<std::uint64_t> markBefore = ReadSaveMark(*ops_, fd_);
  const std::uint64_t mark = markBefore ? NewSaveMark() : 0;
  const bool journaled = journal != FlushJournal::Skip;
  if (journaled) {
    // What the file holds now, read from it, beside what is written over it.
    Journal j;
    j.markBefore = markBefore.value_or(0);
    j.mark = mark;
    j.lengthBefore = status.st_size;
    j.lengthAfter = cut ? static_cast<std::int64_t>(data_.size())
                        : std::max<std::int64_t>(static_cast<std::int64_t>(data_.size()), status.st_size);
    std::vector<FileRange> kept = ranges;
    if (cut) kept.push_back({data_.size(), length});
    for (const FileRange& r : kept) {
      JournalRecord record;
      record.position = static_cast<std::int64_t>(r.begin);
      record.original.resize(std::min(r.end, length) - std::min(r.begin, length));
      std::string reason;
      if (!ReadFully(*ops_, fd_, record.original, record.position, &reason))
        return FailFlush({}, false, "The file " + path_ + " could not be read: " + reason + ".", error);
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
        if (!read) return FailFlush({}, false, "The file " + path_ + " could not be read: " + reason + ".", error);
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
  for (const FileRange& r : ranges) {
    const auto bytes = std::span<const std::uint8_t>(data_).subspan(r.begin, r.end - r.begin);
    std::string reason;
    if (!WriteFully(*ops_, fd_, bytes, static_cast<std::int64_t>(r.begin), &reason))
      return FailFlush(ranges, journaled, "The changes could not be written to " + path_ + ": " + reason + ".", error);
  }
  if (cut && ops_->FTruncate(fd_, static_cast<off_t>(data_.size())) != 0) {
    const int cause = errno;
    return FailFlush(ranges, journaled, because(cause, "The file " + path_ + " could not be cut back to its length"),
                     error);
  }
  // A mark the system refuses leaves the file's mark as it was: this save
  // is then not told from the one before it.
  if (mark != 0) GiveSaveMark(*ops_, fd_, mark);
  if (ops_->FSync(fd_) != 0) {
    const int cause = errno;
    return FailFlush(ranges, journaled, because(cause, "The file " + path_ + " could not be synced"), error);
  }
  if (journaled) {
    if (ops_->Unlink(JournalPath()) != 0) {
      const int cause = errno;
      return FailFlush(ranges, true,
                       because(cause, "The changes were written to " + path_ + ", but its journal " + JournalPath() +
                                          " could not be removed"),
                       error);
    }
    std::string reason;
    if (!SyncDirectoryOf(*ops_, JournalPath(), &reason))
      return FailFlush(ranges, false,
                       "The changes were written to " + path_ +
                           ", but the removal of its journal could not be made durable: " + reason + ".",
                       error);
  }
  RememberIdentity();
  TakeFlushedRanges(ranges);
  cut_back_limit_ = 0;
  return FlushResult::Done;
}

}  // namespace ombrivale
