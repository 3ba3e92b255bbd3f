/*
 * Builds image bytes in memory and moves them to and from temporary files. The Put functions for
 * bytes, words, 24-bit values and encoded blocks all end in the span form of Put, which grows the
 * buffer before it copies. The object remembers the path it wrote to, and its destructor removes
 * that file. The free functions read, write and compare whole files and set up and list
 * directories for tests.
 */
#include "support/image/synthetic_image.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "core/lzss.h"

namespace ombrivale::testing {

namespace {
// The process id keeps parallel test processes apart, and the counter keeps calls within one
// process apart. Only the name is made here, not the file.
std::filesystem::path UniqueTempPath(const std::string& stem) {
  static std::atomic<unsigned> counter{0};
  return std::filesystem::temp_directory_path() /
         (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}
}  // namespace

SyntheticImage::SyntheticImage(std::size_t size) : bytes_(size, 0) {}

SyntheticImage::~SyntheticImage() {
  if (!path_.empty()) {
    // With an error code, remove does not throw when the file is already gone, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

void SyntheticImage::Grow(std::size_t end) {
  if (end > bytes_.size()) bytes_.resize(end, 0);
}

SyntheticImage& SyntheticImage::FillCounting(std::uint8_t step) {
  // Only the low byte is kept: with step 3, byte 100 holds 300 - 256 = 44.
  for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<std::uint8_t>(i * step);
  return *this;
}

SyntheticImage& SyntheticImage::Put(ImagePosition position, std::initializer_list<std::uint8_t> values) {
  return Put(position, std::span<const std::uint8_t>(values.begin(), values.size()));
}

SyntheticImage& SyntheticImage::Put(ImagePosition position, std::span<const std::uint8_t> values) {
  // Checked before the cast below, which would turn a negative position into a huge size.
  if (position < 0) throw std::invalid_argument("negative position");
  // Must come before the copy, since growing may move the buffer; a gap before the position is
  // filled with zeros.
  Grow(static_cast<std::size_t>(position) + values.size());
  std::copy(values.begin(), values.end(), bytes_.begin() + position);
  return *this;
}

SyntheticImage& SyntheticImage::PutWord(ImagePosition position, std::uint16_t value) {
  // Low byte first: 0x1234 is stored as 34 12.
  return Put(position, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
}

SyntheticImage& SyntheticImage::Put24(ImagePosition position, std::uint32_t value) {
  // Low byte first, and bits above 24 are dropped: 0x01123456 is stored as 56 34 12.
  return Put(position, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
                        static_cast<std::uint8_t>((value >> 16) & 0xFF)});
}

std::size_t SyntheticImage::PutLzssBlock(ImagePosition position, std::span<const std::uint8_t> data) {
  const std::vector<std::uint8_t> block = EncodeLayer(data);
  Put(position, block);
  return block.size();
}

std::string SyntheticImage::WriteToTempFile() {
  // A second call keeps the first path and overwrites that file with the current bytes.
  if (path_.empty()) path_ = UniqueTempPath("ombrivale-image").string() + ".smc";
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  if (!out) throw std::runtime_error("cannot write " + path_);
  return path_;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::size_t> DifferingPositions(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::vector<std::size_t> out;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The length tests come first so that neither vector is read past its end: sizes 3 and 5
    // always give positions 3 and 4.
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
  }
  return out;
}

// A new, empty directory every time: a directory left by an earlier run
// whose process had the same id is never handed out again.
std::filesystem::path MakeTempDirectory() {
  std::string name = (std::filesystem::temp_directory_path() / "ombrivale-dir-XXXXXX").string();
  // mkdtemp replaces the X's inside name itself, so name is the real path afterwards.
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a directory like " + name);
  // Open to every user, as a directory made the usual way: some tests look
  // into it as another user.
  std::filesystem::permissions(name, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  return name;
}

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // The iterator gives entries in no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ombrivale::testing
