#include "core/synced_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/image_journal.h"

namespace ombrivale {

std::optional<mode_t> PermissionsOf(FileOperations& ops, const std::string& path) {
  struct stat status {};
  if (ops.Stat(path, &status) != 0) return std::nullopt;
  return status.st_mode & 07777;
}

std::optional<std::string> UnfinishedSaveRefusal(FileOperations& ops, const std::string& path) {
  const std::string journal = JournalPathOf(path);
  struct stat status {};
  // The name itself is looked at: a link there is not followed.
  if (ops.LStat(journal, &status) != 0) {
    const int cause = errno;
    if (cause == ENOENT) return std::nullopt;
    // A name that cannot be looked at may hide such a journal.
    return "the journal's name " + journal + " beside it could not be examined: " + SystemReason(cause) +
           "; a save of that file that did not finish may have left its journal there";
  }
  if (!S_ISREG(status.st_mode))
    return "the name of its journal " + journal + " holds " +
           WhatStandsAt(ops, journal).value_or("something other than a file") +
           ", and no save of that file can be made while it is there; move or remove it, or choose another name";
  return "an earlier save of that file did not finish and its journal " + journal +
         " is still beside it; open the file to put it back as it was, or choose another name";
}

int CreatePartialBeside(FileOperations& ops, const std::string& to, mode_t mode, std::string* partial) {
  // (One left by a save or a Save As that was stopped keeps its name.)
  for (int n = 0;; ++n) {
    *partial = to + ".partial" + (n == 0 ? std::string() : std::to_string(n));
    const int fd = ops.Open(*partial, O_RDWR | O_CREAT | O_EXCL, mode & 07777);
    if (fd >= 0 || errno != EEXIST || n == 1000) return fd;
  }
}

LockedCopy WriteLockedCopy(FileOperations& ops, const std::string& to, std::span<const std::uint8_t> bytes,
                           mode_t mode, std::optional<mode_t> keptMode, std::string* reason) {
  const auto because = [&](int error) {
    if (reason) *reason = SystemReason(error);
  };
  std::string partial;
  const int copy = CreatePartialBeside(ops, to, mode, &partial);
  if (copy < 0) {
    because(errno);
    return {};
  }
  // Removes the partial copy; `error`, unless 0, is the reason.
  const auto failed = [&](int error) {
    if (error != 0) because(error);
    ops.Close(copy);
    ops.Unlink(partial);
    return LockedCopy{};
  };
  // Another opening that holds a lock on it already is another editor's;
  // a file system that keeps no locks leaves the copy unguarded, as Open
  // leaves an image there.
  if (ops.LockForWriting(copy) != 0 && (errno == EAGAIN || errno == EACCES)) return failed(errno);
  if (keptMode && ops.FChmod(copy, *keptMode) != 0) return failed(errno);
  if (!WriteFully(ops, copy, bytes, 0, reason)) return failed(0);
  if (ops.FSync(copy) != 0) return failed(errno);
  if (ops.Rename(partial, to) != 0) return failed(errno);
  LockedCopy done;
  done.fd = copy;
  if (!SyncDirectoryOf(ops, to, reason)) done.notDurable = reason ? *reason : std::string("the folder was not synced");
  return done;
}

}  // namespace ombrivale
