#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/file_operations.h"
#include "core/image_journal.h"
#include "core/image_lock.h"
#include "core/image_position.h"

namespace ombrivale {

// A range of file positions [begin, end).
struct FileRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const FileRange&) const = default;
};

// How a flush ended.
enum class FlushResult {
  Done,               // every change is in the file and the file is synced
  JournalNotWritten,  // the journal could not be written; the file is untouched
  Failed,             // see Flush(); the reason says why
};

// Whether a flush first writes the rollback journal (see image_journal.h).
// WriteWithoutFingerprint leaves the fingerprint of the file out of it, so
// that no put-back takes it: only for measuring what the fingerprint costs.
enum class FlushJournal { Write, Skip, WriteWithoutFingerprint };

// The one open cartridge image. The editor touches it a byte or a word at a
// time; to keep that cheap the file is read once when opened and every write
// goes to that buffer, the written ranges noted. A flush puts on disk the
// bytes of those ranges that differ from what the file holds (ranges closer
// than kFlushMergeGap bytes go as one write), journaled and synced; every
// command that writes flushes before it returns, so the file holds every
// write when the command that made it ends. Opening never truncates or
// otherwise changes the file. The file is held under its own path (links
// followed) and locked against other copies of the editor while it is open
// (see LockedImage).
class ImageFile {
 public:
  // Changed runs with fewer unchanged bytes than this between them are
  // written as one range.
  static constexpr std::size_t kFlushMergeGap = 64;

  explicit ImageFile(FileOperations& ops = SystemFileOperations()) : ops_(&ops) {}
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  ~ImageFile();

  // The calls the file is read and written through. They may be replaced by
  // others that reach the same files (tests put a wrapper of the system's
  // calls in front); the image keeps a reference, so they must outlive it.
  FileOperations& FileOps() const { return *ops_; }
  void UseFileOperations(FileOperations& ops) { ops_ = &ops; }

  // Opens `path` for reading and writing. On failure the object is left
  // exactly as it was (an image open before stays open) and `error` says why.
  bool Open(const std::string& path, std::string* error = nullptr);
  // The two steps of that: the file opened and locked, so that a journal
  // beside it can be looked at and put back before the image is read; then
  // the image read from it. Opening the image that is open now again shares
  // its lock.
  std::optional<LockedImage> OpenLocked(const std::string& path, std::string* error) const;
  bool Open(LockedImage file, std::string* error = nullptr);
  // An image held in memory only, with no file behind it (benchmarks and
  // fuzzing); a flush then only takes the writes as done.
  void OpenInMemory(std::vector<std::uint8_t> bytes);
  // Closes the file. Writes not flushed are dropped: the command that made
  // them has reported that its flush failed or was cancelled. Reads then give
  // 0 and writes are refused.
  void Close();
  bool IsOpen() const { return in_memory_ || fd_ >= 0; }
  // The file's own path, links followed.
  const std::string& Path() const { return path_; }
  // `<path>-journal`, where a flush keeps its journal.
  std::string JournalPath() const;
  // Length of the file in bytes, writes not yet flushed included.
  std::int32_t Size() const { return static_cast<std::int32_t>(data_.size()); }

  // A read outside the file (negative, or at or past its end) yields 0.
  std::uint8_t ReadByte(ImagePosition position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= data_.size()) return 0;
    return data_[static_cast<std::size_t>(position)];
  }
  // Low byte first, as a 16-bit unsigned value.
  std::uint16_t ReadWord(ImagePosition position) const {
    return static_cast<std::uint16_t>(ReadByte(position) | (ReadByte(position + 1) << 8));
  }
  // The same word as a signed 16-bit value.
  std::int16_t ReadSignedWord(ImagePosition position) const {
    return static_cast<std::int16_t>(ReadWord(position));
  }
  // Copies `out.size()` bytes from `position` on; bytes outside the file read 0.
  void ReadBlock(ImagePosition position, std::span<std::uint8_t> out) const;

  // A write at or past the end extends the file up to and including the
  // written bytes (the gap, if any, is zero). A write at a negative position,
  // one that would pass the largest position, or one with no image open is
  // refused and returns false.
  bool WriteByte(ImagePosition position, std::uint8_t value);
  bool WriteWord(ImagePosition position, std::uint16_t value);
  bool WriteBlock(ImagePosition position, std::span<const std::uint8_t> bytes);

  // Writes since the last flush, or a failed flush to mend: a flush has
  // something to do.
  bool HasUnflushedWrites() const;
  // The ranges the next flush writes: the written bytes that differ from the
  // file as last read or flushed, merged across gaps under kFlushMergeGap,
  // and the ranges a failed flush without a journal may have left torn.
  std::vector<FileRange> RangesToFlush() const;
  // The whole buffered image, writes included.
  std::span<const std::uint8_t> Bytes() const { return data_; }

  // The file on disk is no longer the one this image read or last flushed:
  // its size, modification time, status change time (which no program can
  // set back, as it can the modification time) or identity (another file
  // now under the name, or none) changed. Always false for an image in
  // memory.
  bool ChangedOnDisk() const;
  // Reads the file under the path afresh and lays the writes not yet flushed
  // over it, so that a flush then writes them over what the file now holds.
  // The path is followed again as Open follows it: where a link now leads
  // from it to another file, that file's own path becomes the image's, and
  // its journal, its lock and the messages go by that path.
  // What a failed flush left to mend stays to be mended where the file
  // still holds what that flush left there; where another program has
  // written since (or the file was replaced) its bytes stand. A file that is
  // now too short to be an image (shorter than Open takes; an image opened
  // shorter than that must not get shorter) is refused, as is one another
  // copy of the editor has open; the image then stays as it was. A file now
  // shorter than the image was, with writes that reach past its new end, is
  // refused too, so that it is not grown with a gap: the image then reads
  // as the file now is, and the writes are dropped.
  bool ReloadFromDisk(std::string* error);
  // Drops the writes not yet flushed: the image reads as the file was last
  // read or flushed, with what a failed flush left to mend as it is to be.
  void DiscardUnflushedWrites();

  // A journal left beside the file by a flush of this image that failed.
  bool LeftJournal() const { return journal_left_; }
  // Puts a left journal's bytes back into the file, so that it is as it was
  // before the failed flush, and takes them as the file's. True when there
  // was none or it is done; a journal the file no longer fits (another
  // program changed it since) is not put back, and the file is left as it
  // is. Only where this image left that journal itself, untouched, beside
  // the same file, and the other program's change (read again, see
  // ReloadFromDisk) left the journal's ranges and the file's length as the
  // failed flush left them, are the old bytes put back all the same: the
  // journal is first written again for the file as it now is, in a way a
  // kill cannot tear, so that a put-back stopped at any point is finished
  // by the next Open; then the old bytes go back and the journal is removed.
  bool RestoreLeftJournal(std::string* error);

  // Puts the ranges to flush on disk: (with FlushJournal::Write) writes the
  // bytes the file holds in them and the bytes to write into the journal
  // (made with no more permission than the file) and syncs it and its
  // folder, writes the ranges, syncs the file, removes the journal and syncs
  // the folder. A file longer than the image is left so (another program
  // made it longer), unless a failed flush of this image left it so. Done
  // only when all of that went through. JournalNotWritten: the journal could
  // not be made (its partial file removed), the image file is untouched and
  // the writes are still pending. Failed: nothing was written (another
  // journal is in the way) or a write or sync failed; the writes are then
  // dropped from the image, and a journal written for them is left beside
  // the file for the next Open (or the next flush) to put back. A flush
  // whose journal could not be removed for good once the file was synced
  // (its removal, or the folder's sync after it, failed) puts the old bytes
  // back, so that the journal cannot undo the save later, and fails too.
  // After a failure the image holds what the file holds, read again, except
  // where the failed flush may have written: those ranges, with the bytes
  // the file held there before, and the length it had, are what the next
  // flush mends. `error` says why, with the system's reason.
  FlushResult Flush(FlushJournal journal, std::string* error);
  // A journaled flush; true when it is Done.
  bool Flush(std::string* error = nullptr) { return Flush(FlushJournal::Write, error) == FlushResult::Done; }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const Identity&) const = default;
  };
  // A range a failed flush may have left part old, part new, and the bytes
  // the file held there before that flush (those inside the length it had).
  struct TornRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<std::uint8_t> old;
  };
  // The journal a failed flush of this image left, as it wrote it, the
  // file it was written for, the length that flush left the file, and
  // whether the flush put its old bytes back itself.
  struct LeftJournalOfThisImage {
    Journal journal;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t lengthLeft = 0;
    bool putBackAlready = false;
    // Written again for the file as another program changed it, but its
    // folder not synced since: it is not put back until that is done.
    bool rewrittenNotDurable = false;
  };
  static Identity IdentityOf(const struct stat& status);
  void RememberIdentity();
  void MarkDirty(std::size_t begin, std::size_t end);
  void ForgetFile();
  std::size_t LengthToShow() const;
  void ShowFileWith(const std::vector<std::uint8_t>& writes);
  void NoteTorn(const FileRange& range);
  void TakePutBack(const Journal& journal);
  bool ReadFileAgain();
  bool WriteJournal(const Journal& journal, const struct stat& image, std::string* error, bool* inTheWay);
  void TakeFlushedRanges(const std::vector<FileRange>& ranges, std::size_t fileLength);
  bool OwnJournalIsThere();
  bool RemoveOwnJournalPutBackBefore(std::string* error);
  bool PutBackLeftJournal(bool mayRewrite, std::string* error);
  bool RewriteOwnJournalForFile(std::string* error);
  std::string RewrittenNotDurable(const std::string& reason) const;
  std::string FillJournalFile(int fd, const struct stat& image, std::span<const std::uint8_t> bytes,
                              std::string* reason);
  FlushResult FailFlush(const std::vector<FileRange>& ranges, const Journal* journalLeft, const std::string& message,
                        std::string* error);
  FlushResult FailBeforeWriting(const std::string& message, std::string* error);
  FlushResult UndoSyncedFlush(const Journal& journal, const std::vector<FileRange>& ranges, bool journalLeft,
                              const std::string& message, std::string* error);

  FileOperations* ops_;
  int fd_ = -1;
  std::string path_;
  // The image as the editor sees it, writes included.
  std::vector<std::uint8_t> data_;
  // The file as last read, flushed or put back, or read again after a
  // failed flush.
  std::vector<std::uint8_t> disk_;
  // Written ranges since the last flush, begin -> end, disjoint.
  std::map<std::size_t, std::size_t> dirty_;
  // Ranges a failed flush may have left part old, part new, by position,
  // disjoint: the image reads their old bytes, and the next flush writes
  // them again.
  std::vector<TornRange> torn_;
  // The length the file had before a failed flush of this image made it
  // longer; 0 when none did. The image reads as that long, and the next
  // flush cuts the file back to it (unless the image is written past it).
  std::size_t cut_back_to_ = 0;
  // The least length the file may have when it is read again.
  std::size_t least_length_ = 0;
  Identity identity_;
  bool journal_left_ = false;
  std::optional<LeftJournalOfThisImage> own_journal_;
  bool in_memory_ = false;
};

// The ranges of `changed` (sorted, disjoint) merged where fewer than `gap`
// bytes lie between two of them.
std::vector<FileRange> MergeNearRanges(std::vector<FileRange> changed, std::size_t gap);

}  // namespace ombrivale
