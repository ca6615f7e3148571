// The data the page benchmarks draw and export: the largest page's worth of random bytes,
// the same on every run.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>

#include "data/data_buffer.h"

inline constexpr uint32_t kBenchDataBytes = 1228800;  // the largest page: 24 bits per pixel

// Loads the bytes into the DataBuffer; false when there is no memory for them.
inline bool LoadRandomBenchData() {
  DataBuffer.Block = static_cast<uint8_t*>(std::malloc(kBenchDataBytes));
  if (DataBuffer.Block == nullptr) {
    return false;
  }
  std::mt19937 random(2024);
  for (uint32_t i = 0; i < kBenchDataBytes; ++i) {
    DataBuffer.Block[i] = static_cast<uint8_t>(random());
  }
  DataBuffer.Count = kBenchDataBytes;
  return true;
}
