#include "core/lzss.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <memory>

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

// The same on the padded source, eight bytes at a time.
int MatchLength(const PaddedSource& at, std::int64_t current, std::int64_t candidate, int from) {
  for (int j = from; j < kMaxMatch; j += 8) {
    const std::uint64_t differ = at.Word(candidate + j) ^ at.Word(current + j);
    if (differ != 0) return std::min(kMaxMatch, j + std::countr_zero(differ) / 8);
  }
  return kMaxMatch;
}

struct Match {
  int length = 0;  // 0 when no candidate gives 3 bytes or more
  std::int64_t candidate = 0;
};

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
// window in increasing order.
//
// Each walks candidates in the order in which its rule breaks ties, so that a
// candidate met later must be strictly longer to win. A candidate that gives
// L bytes or more lies on the chain of cur + k, shifted by k, for every k
// from 0 to L - 2 (CandidateChains). The chain of cur holds every match of 3 bytes or more,
// but in data made of runs of one value, as most maps are, the chains of the
// bytes inside a run are long and those where a run ends short. So when cur
// starts with a run of r equal bytes, a first walk looks only for matches
// longer than r, on the chain of the run's end (offset r - 1: the last byte
// of the run and the one after it). If it finds one, the longest of all is
// among those. If not, no match is longer than r, and the walk along the
// chain of cur ends at the first match of r bytes.
namespace {

// One search over the chains of a window, walking them in the order of its
// tie-break rule: kNewestFirst from the nearest candidate back to lowest
// (the layer encoder), kOldestFirst from the oldest candidate at or after
// lowest on to cur - 1 (the world-map encoder).
template <Walk walk>
class Search {
 public:
  Search(const PaddedSource& at, const CandidateChains<walk>& chains, std::int64_t cur, std::int64_t lowest)
      : at_(at), chains_(chains), cur_(cur), lowest_(lowest) {}

  Match Longest() const {
    // The offset where the run at cur ends (up to 32), inside the data.
    const std::int64_t end =
        std::min<std::int64_t>(RunLength() - 1, std::min(CandidateChains<walk>::kAhead, at_.size() - 1 - cur_));
    Match best;
    if (end == 0) {
      Walk(0, best, kMaxMatch);
      return best;
    }
    // Matches longer than end + 1 bytes match bytes end and end + 1.
    Match longer{static_cast<int>(end) + 1, 0};
    Walk(end, longer, kMaxMatch);
    if (longer.length > end + 1) return longer;
    // None: no match is longer than end + 1 bytes.
    if (end + 1 >= kMinMatch) Walk(0, best, static_cast<int>(end) + 1);
    return best;
  }

 private:
  // How many bytes from cur on equal the one at cur, up to 33.
  int RunLength() const {
    const std::uint64_t spread = at_(cur_) * std::uint64_t{0x0101010101010101};
    int run = 1;
    for (; run < kMaxMatch - 1; run += 8) {
      const std::uint64_t differ = at_.Word(cur_ + run) ^ spread;
      if (differ != 0) return std::min(kMaxMatch - 1, run + std::countr_zero(differ) / 8);
    }
    return kMaxMatch - 1;
  }

  // Walks the chain at offset k, taking every strictly longer match than
  // `best`; stops at a match of `cap` bytes, which nothing can beat.
  void Walk(std::int64_t k, Match& best, int cap) const {
    int beaten = std::max(best.length, kMinMatch - 1);  // the length a candidate must pass
    for (std::int64_t q = First(k); Inside(q, k); q = Following(q)) {
      const std::int64_t candidate = q - k;
      // The equal bytes among the first sixteen decide most candidates at
      // once.
      int length = EqualBytesIn16(candidate);
      if (length < 16) {
        if (length <= beaten) continue;
      } else {
        // A candidate that can pass a best of 16 bytes or more must also
        // match the byte just past it.
        if (beaten >= 16 && at_(candidate + beaten) != at_(cur_ + beaten)) continue;
        length = MatchLength(at_, cur_, candidate, 16);
        if (length <= beaten) continue;
      }
      best = {length, candidate};
      beaten = length;
      if (length >= cap) return;
    }
  }

  // How many of the first sixteen bytes at the candidate equal those at cur.
  int EqualBytesIn16(std::int64_t candidate) const {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_.Address(candidate)));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_.Address(cur_)));
    const auto differ = static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) | 0x10000u;
    return std::countr_zero(differ);
#else
    const std::uint64_t low = at_.Word(candidate) ^ at_.Word(cur_);
    if (low != 0) return std::countr_zero(low) / 8;
    const std::uint64_t high = at_.Word(candidate + 8) ^ at_.Word(cur_ + 8);
    return high != 0 ? 8 + std::countr_zero(high) / 8 : 16;
#endif
  }

  // The first position of the walk along the chain at offset k, whether a
  // position is still inside the window, and the next one.
  std::int64_t First(std::int64_t k) const {
    if constexpr (walk == Walk::kNewestFirst) {
      return chains_.Previous(cur_ + k);
    } else {
      // The walk ends at cur + k itself, which is on its own chain.
      std::int64_t q = chains_.Oldest(cur_ + k);
      while (q < lowest_ + k) q = chains_.Next(q);
      return q;
    }
  }
  bool Inside(std::int64_t q, std::int64_t k) const {
    if constexpr (walk == Walk::kNewestFirst) {
      return q - k >= lowest_;
    } else {
      return q - k < cur_;
    }
  }
  std::int64_t Following(std::int64_t q) const {
    if constexpr (walk == Walk::kNewestFirst) {
      return chains_.Previous(q);
    } else {
      return chains_.Next(q);
    }
  }

  const PaddedSource& at_;
  const CandidateChains<walk>& chains_;
  std::int64_t cur_, lowest_;
};

template <Walk walk>
std::vector<std::uint8_t> EncodeWith(std::span<const std::uint8_t> source, std::int64_t window) {
  const PaddedSource at(source);
  // The chains' tables are too large for the stack of every caller.
  const auto chains = std::make_unique<CandidateChains<walk>>(at);
  return EncodeBlock(source, [&](std::int64_t cur) {
    chains->MoveTo(cur, cur - window);
    return Search<walk>(at, *chains, cur, cur - window).Longest();
  });
}

}  // namespace

// Layer encoder: candidates cur - 2048 to cur - 1; the longest wins, and on
// equal lengths the later, nearer one: walk from the nearest backwards.
std::vector<std::uint8_t> EncodeLayer(std::span<const std::uint8_t> source) {
  return EncodeWith<Walk::kNewestFirst>(source, kWindow);
}

// World-map encoder: candidates cur - 2047 to cur - 1 (the one exactly 2048
// back is never used); on equal lengths the earlier, farther one wins: walk
// from the oldest forwards.
std::vector<std::uint8_t> EncodeWorldMap(std::span<const std::uint8_t> source) {
  return EncodeWith<Walk::kOldestFirst>(source, kWindow - 1);
}

}  // namespace ombrivale
