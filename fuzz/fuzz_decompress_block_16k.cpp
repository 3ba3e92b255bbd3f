// The world graphics decoder on any bytes.

#include "fuzz_lzss_decoder_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ombrivale;
  // One buffer serves both positions, so the decoder itself must zero whatever the reference
  // output leaves unfilled after the first decode.
  fuzzing::CheckDecoder<kWorldGfxBufferSize>(
      data, size,
      [](const ImageFile& image, ImagePosition p, WorldGfxBuffer& out) { DecompressBlock16K(image, p, out); },
      reference::DecodeWorld);
  return 0;
}
