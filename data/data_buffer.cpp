#include "data/data_buffer.h"

#include <cstdlib>

DataBufferRecord DataBuffer = {nullptr, 0};

void ReleaseDataBuffer() {
  std::free(DataBuffer.Block);
  DataBuffer.Block = nullptr;
  DataBuffer.Count = 0;
}
