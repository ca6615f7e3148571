#include "data/data_buffer.h"

#include <cstdlib>

DataBufferRecord DataBuffer = {nullptr, 0};

void ReleaseDataBuffer() {
  std::free(DataBuffer.Block);
  DataBuffer.Block = nullptr;
  DataBuffer.Count = 0;
}

uint64_t LoadedBytes() {
  return DataBuffer.Block == nullptr ? 0 : DataBuffer.Count;
}

bool IsPastDataEnd(uint64_t position) {
  return position >= LoadedBytes();
}
