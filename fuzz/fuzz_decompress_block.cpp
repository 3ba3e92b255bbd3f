// The 8 KB decoder on any bytes.

#include "fuzz_lzss_decoder_check.h"

// Compares DecompressBlock with reference::DecodeLayer at position 0 and at a second that may lie
// past the input's end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  fuzzing::CheckDecoder<kDecompBufferSize>(
      data, size, [](const ImageFile& image, ImagePosition p, DecompBuffer& out) { DecompressBlock(image, p, out); },
      reference::DecodeLayer);
  return 0;
}
