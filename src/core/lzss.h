#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/image_file.h"
#include "core/map_layer.h"

namespace ombrivale {

// Output buffers of the three decoders; the data of a decoded block start at
// index 0. Indexes below 0 of the format's linear form read as zeros.
constexpr std::size_t kDecompBufferSize = 8193;      // indexes 0-8192
constexpr std::size_t kWorldMapLinearSize = 65537;   // indexes 0-65536
constexpr std::size_t kWorldGfxBufferSize = 16385;   // indexes 0-16384
using DecompBuffer = std::array<std::uint8_t, kDecompBufferSize>;
using WorldMapLinear = std::array<std::uint8_t, kWorldMapLinearSize>;
using WorldGfxBuffer = std::array<std::uint8_t, kWorldGfxBufferSize>;

// Decodes the LzssBlock whose length word is at `position` into `buffer`
// (zero-filled first). Never reads or writes outside the buffer and always
// ends, whatever the block holds.
void DecompressBlock(const ImageFile& image, ImagePosition position, DecompBuffer& buffer);
// World map block; returns the block length L as stored (read unsigned).
std::int32_t DecompressBlock64K(const ImageFile& image, ImagePosition position, WorldMapLinear& buffer);
// World graphics block.
void DecompressBlock16K(const ImageFile& image, ImagePosition position, WorldGfxBuffer& buffer);
// tiles (x, y) = linear[256 y + x].
void UnpackWorldMapTiles(const WorldMapLinear& linear, WorldTiles& tiles);

// Match helpers of the encoders, on a source whose bytes outside
// [0, source.size()) read as 0.
int MeasureMatch(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate);
int MeasureMatchFrom3(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate);

// The layer encoder: the whole block, length word included (bytes 0-1 hold
// the length modulo 65536; callers refuse blocks longer than 0xFFFF).
std::vector<std::uint8_t> EncodeLayer(std::span<const std::uint8_t> source);
// The world-map encoder on the 65536 chunk numbers.
std::vector<std::uint8_t> EncodeWorldMap(std::span<const std::uint8_t> source);

}  // namespace ombrivale
