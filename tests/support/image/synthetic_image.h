#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/image_position.h"

namespace ombrivale::testing {

// Builds a small image from known bytes and writes it to a temporary file,
// so that tests open it through the real image access. Positions are
// ImagePositions (header included); the image grows to hold what is put.
class SyntheticImage {
 public:
  // A 24-Mbit image (0x300200 bytes) by default, all zero.
  explicit SyntheticImage(std::size_t size = 0x300200);

  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  SyntheticImage& Put(ImagePosition position, std::initializer_list<std::uint8_t> values);
  SyntheticImage& Put(ImagePosition position, std::span<const std::uint8_t> values);
  SyntheticImage& PutWord(ImagePosition position, std::uint16_t value);
  SyntheticImage& Put24(ImagePosition position, std::uint32_t value);
  // Encodes `data` with the layer encoder and puts the block at `position`;
  // returns the block's length.
  std::size_t PutLzssBlock(ImagePosition position, std::span<const std::uint8_t> data);
  // Every byte i holds i * step (its low byte), so that a byte out of place
  // shows.
  SyntheticImage& FillCounting(std::uint8_t step);
  std::uint8_t At(ImagePosition position) const { return bytes_.at(static_cast<std::size_t>(position)); }

  // Writes the bytes to a new temporary file and returns its path; the file
  // is removed when this object goes away.
  std::string WriteToTempFile();
  const std::string& path() const { return path_; }

  ~SyntheticImage();
  SyntheticImage(const SyntheticImage&) = delete;
  SyntheticImage& operator=(const SyntheticImage&) = delete;

 private:
  void Grow(std::size_t end);
  std::vector<std::uint8_t> bytes_;
  std::string path_;
};

// The bytes of a file on disk.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Makes the file at `path` hold exactly `bytes`, as another program would.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Positions at which two byte vectors differ (a longer one differs at every
// extra position).
std::vector<std::size_t> DifferingPositions(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// A fresh, empty temporary directory, removed by the caller when done.
std::filesystem::path MakeTempDirectory();

// The names in the directory `dir`, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& dir);

}  // namespace ombrivale::testing
