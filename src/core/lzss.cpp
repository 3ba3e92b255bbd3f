#include "core/lzss.h"

#include <algorithm>
#include <limits>

#include "core/lzss_match_index.h"

namespace ombrivale {

namespace {

constexpr std::int64_t kRingSize = 0x800;
constexpr std::int64_t kRingStart = 0x7DE;  // ring address of output byte 0
constexpr std::int64_t kWindow = 2048;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 34;

// A byte of the block that starts at `block`. Offsets run past the length
// word's promise on foreign blocks, so the position is formed in 64 bits;
// whatever lies outside the image reads 0.
std::uint8_t BlockByte(const ImageFile& image, ImagePosition block, std::int64_t offset) {
  const std::int64_t position = std::int64_t{block} + offset;
  if (position < 0 || position > std::numeric_limits<ImagePosition>::max()) return 0;
  return image.ReadByte(static_cast<ImagePosition>(position));
}

// The output of a decoder in the linear form of the ring: index o is output
// byte o; indexes below 0, and those not produced yet, read 0. Nothing is
// written past the buffer: an item that would go there ends decoding, with
// what was decoded before it kept.
template <std::size_t N>
class LinearOutput {
 public:
  explicit LinearOutput(std::array<std::uint8_t, N>& buffer) : buffer_(buffer) { buffer_.fill(0); }

  bool Full() const { return size_ >= static_cast<std::int64_t>(N); }

  // False when the buffer is full and decoding must stop.
  bool Literal(std::uint8_t value) {
    if (Full()) return false;
    buffer_[static_cast<std::size_t>(size_++)] = value;
    return true;
  }

  // The copy item b0 b1: up to 34 bytes from the ring, each appended before
  // the next is read, so a copy may repeat what it has just produced. False
  // when the buffer filled up before the copy was done.
  bool Copy(std::uint8_t b0, std::uint8_t b1) {
    const int count = (b1 >> 3) + kMinMatch;
    std::int64_t source = b0 + 256 * (b1 & 7) - kRingStart;
    // The latest output index on that ring address: add 0x800 while
    // source + 0x800 < size_.
    if (source + kRingSize < size_) source += (size_ - source - 1) / kRingSize * kRingSize;
    const std::int64_t room = static_cast<std::int64_t>(N) - size_;
    const std::int64_t end = size_ + std::min<std::int64_t>(count, room);
    std::uint8_t* out = buffer_.data();
    if (source >= 0 && source < size_) {
      for (; size_ < end; ++size_, ++source) out[size_] = out[source];
    } else {
      for (; size_ < end; ++size_, ++source)
        out[size_] = source >= 0 && source < size_ ? out[source] : std::uint8_t{0};
    }
    return count <= room;
  }

 private:
  std::array<std::uint8_t, N>& buffer_;
  std::int64_t size_ = 0;
};

// The world decoders: d counts the data bytes after the length word, the
// length is read unsigned. The loop test d != L never holds again once d has
// passed L (a foreign block whose flags keep asking for literals), so the
// full buffer is what ends such a block.
template <std::size_t N>
std::int32_t DecompressWorld(const ImageFile& image, ImagePosition p, std::array<std::uint8_t, N>& buffer) {
  LinearOutput<N> out(buffer);
  const std::int64_t length = BlockByte(image, p, 0) + 256 * BlockByte(image, p, 1);
  auto data = [&](std::int64_t d) { return BlockByte(image, p, 2 + d); };
  std::int64_t d = 0;
  while (d != length && !out.Full()) {
    const std::uint8_t flags = data(d);
    ++d;
    for (int k = 0; k < 8; ++k) {
      if ((flags >> k) & 1) {
        if (d == length - 1 || !out.Literal(data(d))) return static_cast<std::int32_t>(length);
        ++d;
      } else {
        const std::uint8_t b0 = data(d);
        const std::uint8_t b1 = data(d + 1);
        d += 2;
        if (d > length - 1 || !out.Copy(b0, b1)) return static_cast<std::int32_t>(length);
      }
    }
  }
  return static_cast<std::int32_t>(length);
}

// Leading equal bytes of the source at `current` and at `candidate`,
// compared from offset `from` on and counted up to 34.
template <typename Source>
int MatchLength(const Source& at, std::int64_t current, std::int64_t candidate, int from) {
  int j = from;
  while (j < kMaxMatch && at(candidate + j) == at(current + j)) ++j;
  return j;
}

// Whether a candidate can give 3 bytes or more, and more than `best`: its
// first three bytes, and the byte just past the best length so far, must be
// equal to those at cur.
inline bool CanBeat(const PaddedSource& at, std::int64_t cur, std::int64_t candidate, int best) {
  return at(candidate) == at(cur) && at(candidate + 1) == at(cur + 1) && at(candidate + 2) == at(cur + 2) &&
         (best == 0 || at(candidate + best) == at(cur + best));
}

struct Match {
  int length = 0;  // 0 when no candidate gives 3 bytes or more
  std::int64_t candidate = 0;
};

// One step of either search: measures `candidate` when it can beat `best`
// and takes it when it is strictly longer. True once `best` is 34 bytes,
// which nothing can beat, so the search stops.
inline bool TakeIfLonger(const PaddedSource& at, std::int64_t cur, std::int64_t candidate, Match& best) {
  if (!CanBeat(at, cur, candidate, best.length)) return false;
  const int length = MatchLength(at, cur, candidate, kMinMatch);
  if (length > best.length) best = {length, candidate};
  return best.length == kMaxMatch;
}

// The block layout shared by both encoders: the length word, then groups of
// a flag byte and up to eight items; each item is chosen by `search`.
template <typename Search>
std::vector<std::uint8_t> EncodeBlock(std::span<const std::uint8_t> source, Search&& search) {
  std::vector<std::uint8_t> out(3, 0);  // length word, first flag byte
  out.reserve(3 + source.size() + source.size() / 8 + 1);
  std::size_t flagPosition = 2;
  std::uint8_t flags = 0;
  int itemsInGroup = 0;
  const auto n = static_cast<std::int64_t>(source.size());
  for (std::int64_t cur = 0; cur < n;) {
    if (itemsInGroup == 8) {  // the group is full: reserve the next flag byte
      out[flagPosition] = flags;
      flags = 0;
      itemsInGroup = 0;
      flagPosition = out.size();
      out.push_back(0);
    }
    const Match match = search(cur);
    if (match.length >= kMinMatch) {
      const auto address = static_cast<int>((match.candidate + kRingStart) & (kRingSize - 1));
      out.push_back(static_cast<std::uint8_t>(address & 0xFF));
      out.push_back(static_cast<std::uint8_t>(((match.length - kMinMatch) << 3) | (address >> 8)));
      cur += match.length;
    } else {
      flags = static_cast<std::uint8_t>(flags | (1u << itemsInGroup));
      out.push_back(source[static_cast<std::size_t>(cur)]);
      ++cur;
    }
    ++itemsInGroup;
  }
  out[flagPosition] = flags;
  // The length word holds the length modulo 65536; the vector keeps it all.
  out[0] = static_cast<std::uint8_t>(out.size() & 0xFF);
  out[1] = static_cast<std::uint8_t>((out.size() >> 8) & 0xFF);
  return out;
}

}  // namespace

void DecompressBlock(const ImageFile& image, ImagePosition p, DecompBuffer& buffer) {
  LinearOutput<kDecompBufferSize> out(buffer);
  const std::int64_t length = BlockByte(image, p, 0) + 256 * BlockByte(image, p, 1);
  std::int64_t i = 2;
  while (i < length - 1) {
    const std::uint8_t flags = BlockByte(image, p, i);
    ++i;
    for (int k = 0; k < 8; ++k) {
      if (i > length - 1) return;
      if ((flags >> k) & 1) {
        if (!out.Literal(BlockByte(image, p, i))) return;
        ++i;
      } else {
        if (!out.Copy(BlockByte(image, p, i), BlockByte(image, p, i + 1))) return;
        i += 2;
      }
    }
  }
}

std::int32_t DecompressBlock64K(const ImageFile& image, ImagePosition position, WorldMapLinear& buffer) {
  return DecompressWorld(image, position, buffer);
}

void DecompressBlock16K(const ImageFile& image, ImagePosition position, WorldGfxBuffer& buffer) {
  DecompressWorld(image, position, buffer);
}

void UnpackWorldMapTiles(const WorldMapLinear& linear, WorldTiles& tiles) {
  std::copy(linear.begin(), linear.begin() + WorldTiles::kSide * WorldTiles::kSide, tiles.cells.begin());
}

namespace {
auto BoundedReader(std::span<const std::uint8_t> source) {
  return [source](std::int64_t i) -> std::uint8_t {
    return i >= 0 && i < static_cast<std::int64_t>(source.size()) ? source[static_cast<std::size_t>(i)] : 0;
  };
}
}  // namespace

int MeasureMatch(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate) {
  return MatchLength(BoundedReader(source), current, candidate, 0);
}

int MeasureMatchFrom3(std::span<const std::uint8_t> source, std::int64_t current, std::int64_t candidate) {
  return MatchLength(BoundedReader(source), current, candidate, 3);
}

// Both searches give exactly the choice of measuring every candidate of the
// window in increasing order. Only candidates whose first three bytes equal
// those at cur can reach 3, and all of them are on the chain of cur. A
// candidate is measured only if it can beat the best so far (CanBeat).

// Layer encoder: candidates cur - 2048 to cur - 1; the longest wins, and on
// equal lengths the later, nearer one. So walk from the nearest backwards and
// take only a strictly longer match; 34 cannot be beaten.
std::vector<std::uint8_t> EncodeLayer(std::span<const std::uint8_t> source) {
  const PaddedSource at(source);
  const CandidateChains chains(at, CandidateChains::Walk::kNewestFirst);
  return EncodeBlock(source, [&](std::int64_t cur) {
    Match best;
    for (std::int64_t c = chains.Previous(cur); c != CandidateChains::kNone && c >= cur - kWindow;
         c = chains.Previous(c)) {
      if (TakeIfLonger(at, cur, c, best)) break;
    }
    return best;
  });
}

// World-map encoder: candidates cur - 2047 to cur - 1 (the one exactly 2048
// back is never used); on equal lengths the earlier, farther one wins. So
// walk from the oldest forwards and take only a strictly longer match.
std::vector<std::uint8_t> EncodeWorldMap(std::span<const std::uint8_t> source) {
  const PaddedSource at(source);
  CandidateChains chains(at, CandidateChains::Walk::kOldestFirst);
  return EncodeBlock(source, [&](std::int64_t cur) {
    Match best;
    for (std::int64_t c = chains.OldestFrom(cur, cur - (kWindow - 1)); c != CandidateChains::kNone && c < cur;
         c = chains.Next(c)) {
      if (TakeIfLonger(at, cur, c, best)) break;
    }
    return best;
  });
}

}  // namespace ombrivale
