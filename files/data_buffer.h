// The loaded file's bytes: one heap block and its count. Empty (no block, count 0) at
// start-up and after an Open that failed. Nothing reads a byte at or past the count.
#pragma once

#include <cstdint>

struct DataBufferRecord {
  uint8_t* Block;
  uint32_t Count;
};

extern DataBufferRecord DataBuffer;

// Releases the block, if any, leaving the buffer empty.
void ReleaseDataBuffer();
