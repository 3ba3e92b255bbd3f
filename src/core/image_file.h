#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/image_position.h"

namespace ombrivale {

// The one open cartridge image. The editor touches it a byte or a word at a
// time; to keep that cheap the file is read once when opened and every write
// goes to that buffer and is marked dirty. Flush() puts the dirty bytes on
// disk; every command that writes calls it before it returns, so the file holds
// every write when the command that made it ends. Opening never truncates or
// otherwise changes the file.
class ImageFile {
 public:
  ImageFile() = default;
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  ~ImageFile();

  // Opens `path` for reading and writing. On failure the object is left
  // exactly as it was (an image open before stays open) and `error` says why.
  bool Open(const std::string& path, std::string* error = nullptr);
  // An image held in memory only, with no file behind it (benchmarks and
  // fuzzing); Flush() then has nothing to do.
  void OpenInMemory(std::vector<std::uint8_t> bytes);
  // Flushes and closes. Reads then give 0 and writes are refused.
  void Close();
  bool IsOpen() const { return in_memory_ || stream_.is_open(); }
  const std::string& Path() const { return path_; }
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

  // Puts every write since the last flush on disk. False (and `error`) when
  // the operating system refused.
  bool Flush(std::string* error = nullptr);
  bool HasUnflushedWrites() const { return dirty_begin_ < dirty_end_; }
  // The whole buffered image, writes included.
  std::span<const std::uint8_t> Bytes() const { return data_; }

 private:
  void MarkDirty(std::size_t begin, std::size_t end);

  std::fstream stream_;
  std::string path_;
  std::vector<std::uint8_t> data_;
  std::size_t dirty_begin_ = 0;
  std::size_t dirty_end_ = 0;
  bool in_memory_ = false;
};

}  // namespace ombrivale
