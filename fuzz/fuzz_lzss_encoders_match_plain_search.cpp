// Both encoders give exactly the blocks of the plain search over the whole
// window. The input after the first byte, up to 4096 bytes, is used as it is
// or, when the first byte's low two bits are 0, repeated up to a length of
// 40 to 2560 bytes that its other bits give (long matches, candidates up to
// 2048 back). The plain search measures 2048 candidates for every item,
// which is what limits the lengths here.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/core/lzss_reference.h"
#include "core/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  if (size == 0) return 0;
  std::vector<std::uint8_t> source(data + 1, data + std::min<std::size_t>(size, 4097));
  const std::size_t repeatedLength = 40 * (static_cast<std::size_t>(data[0] >> 2) + 1);
  if ((data[0] & 3) == 0 && !source.empty() && source.size() < repeatedLength) {
    const std::size_t unit = source.size();
    source.resize(repeatedLength);
    for (std::size_t i = unit; i < source.size(); ++i) source[i] = source[i % unit];
  }
  if (EncodeLayer(source) != reference::Encode(source, reference::Encoder::kLayer)) std::abort();
  if (EncodeWorldMap(source) != reference::Encode(source, reference::Encoder::kWorldMap)) std::abort();
  return 0;
}
