// Whatever either encoder writes decodes back to its data. The first byte
// picks the case: a layer of up to 8192 bytes, or a world map of 65536 bytes
// made of the input padded with zeros or repeated.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/image_file.h"
#include "core/lzss.h"

namespace {

using ombrivale::ImageFile;

std::unique_ptr<ImageFile> ImageOf(const std::vector<std::uint8_t>& block) {
  auto image = std::make_unique<ImageFile>();
  image->OpenInMemory(block);
  return image;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckLengthWord(const std::vector<std::uint8_t>& block) {
  Require(block.size() >= 3 && (block[0] | block[1] << 8) == static_cast<int>(block.size() % 65536));
}

template <typename Buffer>
bool Holds(const Buffer& buffer, const std::vector<std::uint8_t>& data) {
  return data.size() <= buffer.size() && std::equal(data.begin(), data.end(), buffer.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] % 3;
  std::vector<std::uint8_t> source(data + 1, data + size);

  if (mode == 0) {
    source.resize(std::min<std::size_t>(source.size(), 8192));
    const std::vector<std::uint8_t> block = EncodeLayer(source);
    CheckLengthWord(block);
    const auto image = ImageOf(block);
    auto layer = std::make_unique<DecompBuffer>();
    DecompressBlock(*image, 0, *layer);
    Require(Holds(*layer, source));
    // Blocks of this system decode alike in all three decoders.
    auto gfx = std::make_unique<WorldGfxBuffer>();
    DecompressBlock16K(*image, 0, *gfx);
    Require(Holds(*gfx, source));
    return 0;
  }

  std::vector<std::uint8_t> world(65536, 0);
  if (mode == 1 || source.empty()) {
    std::copy_n(source.begin(), std::min(source.size(), world.size()), world.begin());
  } else {
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = source[i % source.size()];
  }
  const std::vector<std::uint8_t> block = EncodeWorldMap(world);
  CheckLengthWord(block);
  if (block.size() > 0xFFFF) return 0;  // the writer refuses such a block
  const auto image = ImageOf(block);
  auto linear = std::make_unique<WorldMapLinear>();
  Require(DecompressBlock64K(*image, 0, *linear) == static_cast<std::int32_t>(block.size()));
  Require(Holds(*linear, world));
  return 0;
}
