// Moving ViewOffset by a step, shared by the keys and the wheel.
#pragma once

#include <cstdint>

// Backward moves stop at 0 rather than wrap.
inline uint32_t OffsetBack(uint32_t offset, uint32_t step) {
  return offset >= step ? offset - step : 0;
}

// Forward moves have no bound inside the data, but stop at the last 32-bit position instead
// of wrapping round to the start.
inline uint32_t OffsetForward(uint32_t offset, uint32_t step) {
  const uint64_t sum = uint64_t{offset} + step;
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}
