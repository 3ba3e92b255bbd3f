/*
 * Puts a short script into an image and writes a complete sample image to a caller's path. The
 * bytes are built in memory first, then written with system calls, and a failure comes back as a
 * sentence with the system's reason.
 */
#include "support/image/sample_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_operations.h"

namespace ombrivale::testing {

void PutNpcScript(SyntheticImage& image) {
  image.Put(kNpcScriptAt, {0x35, 0x07, 0x3D, 0x0C, 0x05, 0x03, 0x80, 0x81, 0xFF, 0x45, 0xFE});
}

std::optional<std::string> WriteSampleImage(const std::string& path) {
  const SampleImage sample;
  const std::vector<std::uint8_t>& bytes = sample.image.bytes();
  // Made new or not at all: an existing image may hold the user's edits.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Kept at once, because building the message may change errno.
    const int error = errno;
    if (error == EEXIST)
      return "The file " + path + " already exists; it was left as it is. Remove it, or name another file, "
             "to write a new sample image.";
    return "The file " + path + " cannot be made: " + SystemReason(error) + ".";
  }
  std::size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in for it.
      error = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Close can report a late write error; an earlier one takes precedence.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return std::nullopt;
  // A part of an image is no image: it goes again.
  ::unlink(path.c_str());
  return "The file " + path + " could not be written: " + SystemReason(error) + ". Nothing was left there.";
}

}  // namespace ombrivale::testing
