#pragma once

// Deterministic sample data for the LZSS codec's tests and benchmarks.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace ombrivale::lzss_samples {

inline std::vector<std::uint8_t> Random(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng() & 0xFF);
  return out;
}

// Random bytes from the first `symbols` values: many short matches.
inline std::vector<std::uint8_t> FewSymbols(std::size_t n, std::uint32_t seed, unsigned symbols) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng() % symbols);
  return out;
}

// `period` random bytes repeated.
inline std::vector<std::uint8_t> Periodic(std::size_t n, std::size_t period, std::uint32_t seed) {
  const std::vector<std::uint8_t> unit = Random(period, seed);
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = unit[i % period];
  return out;
}

// Mostly zeros, as an empty layer, a border or open water: each cell is 0,
// except one in eight on average, which is a tile from a small set. The
// zeros make long candidate lists that only rarely give a long match.
inline std::vector<std::uint8_t> ZeroRich(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> tileSet(24);
  for (auto& t : tileSet) t = static_cast<std::uint8_t>(1 + rng() % 255);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = rng() % 8 == 0 ? tileSet[rng() % tileSet.size()] : 0;
  return out;
}

// Runs of 1 to `longest` equal bytes, each of one of the first `symbols`
// values (a run may follow one of the same value).
inline std::vector<std::uint8_t> Runs(std::size_t n, std::uint32_t seed, unsigned longest, unsigned symbols) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out;
  out.reserve(n + longest);
  while (out.size() < n) out.insert(out.end(), 1 + rng() % longest, static_cast<std::uint8_t>(rng() % symbols));
  out.resize(n);
  return out;
}

// Like a map: rows of `width` cells made of runs of repeated tiles from a
// small tile set, with the odd single tile; most rows repeat the row above
// with a few cells changed.
inline std::vector<std::uint8_t> MapLike(std::size_t n, std::uint32_t seed, std::size_t width = 256) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> tileSet(24);
  for (auto& t : tileSet) t = static_cast<std::uint8_t>(rng() & 0xFF);
  auto tile = [&] { return tileSet[rng() % tileSet.size()]; };
  std::vector<std::uint8_t> out;
  out.reserve(n);
  while (out.size() < n) {
    const std::size_t rowStart = out.size();
    if (rowStart >= width && rng() % 4 != 0) {
      for (std::size_t x = 0; x < width; ++x) {
        out.push_back(rng() % 24 == 0 ? tile() : out[rowStart - width + x]);
      }
    } else {
      while (out.size() < rowStart + width) {
        const std::uint8_t t = tile();
        const std::size_t run = 1 + rng() % 24;
        for (std::size_t k = 0; k < run && out.size() < rowStart + width; ++k)
          out.push_back(rng() % 16 == 0 ? tile() : t);
      }
    }
  }
  out.resize(n);
  return out;
}

}  // namespace ombrivale::lzss_samples
