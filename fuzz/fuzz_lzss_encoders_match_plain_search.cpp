// Both encoders give exactly the blocks of the plain search over the whole
// window. The first byte picks the case from its low three bits:
// 0: the rest of the input repeated up to a length of 40 to 1280 bytes that
//    its other bits give (long matches, candidates up to 2048 back);
// 1 to 6: the rest as it is, up to a whole layer of 8192 bytes;
// 7: a world map of 65536 bytes, the rest of the input padded with zeros or
//    (when bit 3 is set) repeated; only the world-map encoder meets it.
// The plain search measures 2048 candidates for every item, so a world map
// takes a second here: one case in eight. .ci/run gives this target inputs
// of up to a world map.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/core/lzss_reference.h"
#include "core/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] & 7;
  std::vector<std::uint8_t> source(data + 1, data + size);

  if (mode == 7) {
    constexpr std::size_t kWorld = 65536;
    std::vector<std::uint8_t> world(kWorld, 0);
    if ((data[0] & 8) != 0 && !source.empty()) {
      for (std::size_t i = 0; i < kWorld; ++i) world[i] = source[i % source.size()];
    } else {
      std::copy_n(source.begin(), std::min(source.size(), kWorld), world.begin());
    }
    if (EncodeWorldMap(world) != reference::Encode(world, reference::Encoder::kWorldMap)) std::abort();
    return 0;
  }

  const std::size_t repeatedLength = 40 * (static_cast<std::size_t>(data[0] >> 3) + 1);
  if (mode == 0 && !source.empty() && source.size() < repeatedLength) {
    const std::size_t unit = source.size();
    source.resize(repeatedLength);
    for (std::size_t i = unit; i < source.size(); ++i) source[i] = source[i % unit];
  }
  source.resize(std::min<std::size_t>(source.size(), 8192));
  if (EncodeLayer(source) != reference::Encode(source, reference::Encoder::kLayer)) std::abort();
  if (EncodeWorldMap(source) != reference::Encode(source, reference::Encoder::kWorldMap)) std::abort();
  return 0;
}
