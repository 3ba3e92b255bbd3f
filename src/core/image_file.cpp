#include "core/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "core/image_file_checks.h"

namespace ombrivale {

ImageFile::~ImageFile() { Close(); }

bool ImageFile::Open(const std::string& path, std::string* error) {
  errno = 0;
  std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!stream.is_open()) {
    if (error) *error = "The file " + path + " could not be opened for reading and writing: " + SystemReason() + ".";
    return false;
  }
  stream.seekg(0, std::ios::end);
  const std::streamoff length = stream.tellg();
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max()) {
    if (error) *error = "The file " + path + " is too large to be a cartridge image.";
    return false;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
  stream.seekg(0, std::ios::beg);
  errno = 0;
  if (length > 0 && !stream.read(reinterpret_cast<char*>(data.data()), length)) {
    if (error) *error = "The file " + path + " could not be read: " + SystemReason() + ".";
    return false;
  }
  stream.clear();

  Close();
  stream_ = std::move(stream);
  path_ = path;
  data_ = std::move(data);
  dirty_begin_ = dirty_end_ = 0;
  return true;
}

void ImageFile::OpenInMemory(std::vector<std::uint8_t> bytes) {
  Close();
  data_ = std::move(bytes);
  in_memory_ = true;
  path_.clear();
  dirty_begin_ = dirty_end_ = 0;
}

void ImageFile::Close() {
  if (in_memory_) {
    in_memory_ = false;
    data_.clear();
    dirty_begin_ = dirty_end_ = 0;
    return;
  }
  if (!stream_.is_open()) return;
  Flush();
  stream_.close();
  data_.clear();
  path_.clear();
  dirty_begin_ = dirty_end_ = 0;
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
  if (dirty_begin_ >= dirty_end_) {
    dirty_begin_ = begin;
    dirty_end_ = end;
  } else {
    dirty_begin_ = std::min(dirty_begin_, begin);
    dirty_end_ = std::max(dirty_end_, end);
  }
}

bool ImageFile::WriteBlock(ImagePosition position, std::span<const std::uint8_t> bytes) {
  if (!IsOpen() || position < 0) return false;
  const std::int64_t end = static_cast<std::int64_t>(position) + static_cast<std::int64_t>(bytes.size());
  if (end > std::numeric_limits<std::int32_t>::max()) return false;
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

bool ImageFile::Flush(std::string* error) {
  if (in_memory_) {
    dirty_begin_ = dirty_end_ = 0;
    return true;
  }
  if (!stream_.is_open() || dirty_begin_ >= dirty_end_) return true;
  stream_.clear();
  stream_.seekp(static_cast<std::streamoff>(dirty_begin_), std::ios::beg);
  stream_.write(reinterpret_cast<const char*>(data_.data() + dirty_begin_),
                static_cast<std::streamsize>(dirty_end_ - dirty_begin_));
  stream_.flush();
  if (!stream_) {
    stream_.clear();
    if (error) *error = "Writing to " + path_ + " failed.";
    return false;
  }
  dirty_begin_ = dirty_end_ = 0;
  return true;
}

}  // namespace ombrivale
