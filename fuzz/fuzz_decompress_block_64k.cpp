// The world-map decoder on any bytes.

#include "fuzz_lzss_decoder_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  fuzzing::CheckDecoder<kWorldMapLinearSize>(
      data, size,
      [](const ImageFile& image, ImagePosition p, WorldMapLinear& out) {
        const std::int32_t length = DecompressBlock64K(image, p, out);
        // CheckDecoder compares only the buffer, so the returned length is checked here against
        // the block's leading word, even for positions past the end.
        if (length != image.ReadWord(p)) std::abort();
      },
      reference::DecodeWorld);
  return 0;
}
