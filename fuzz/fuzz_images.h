#pragma once

// The small images that the pipeline fuzz targets mutate, built once per run
// with the tests' builders.

#include <cstdint>
#include <vector>

#include "mainwindow/forms/buildable_map.h"
#include "mainwindow/forms/world_map_image.h"
#include "support/image/synthetic_image.h"

namespace ombrivale::fuzzing {

// Map 5 ready to build, with one object of each kind (testing::BuildableMap).
inline const std::vector<std::uint8_t>& BuildableMapImage() {
  static const std::vector<std::uint8_t> bytes = [] {
    testing::SyntheticImage image;
    const testing::BuildableMap map(image);
    return image.bytes();
  }();
  return bytes;
}

// Both world maps (testing::TwoWorldMaps).
inline const std::vector<std::uint8_t>& TwoWorldMapsImage() {
  static const std::vector<std::uint8_t> bytes = [] {
    testing::SyntheticImage image;
    const testing::TwoWorldMaps worlds(image);
    return image.bytes();
  }();
  return bytes;
}

}  // namespace ombrivale::fuzzing
