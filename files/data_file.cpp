#include "files/data_file.h"

#include <cstdio>
#include <cstdlib>

#include "data/data_buffer.h"
#include "files/input_file.h"
#include "files/output_file.h"

namespace {

constexpr uint64_t kLongestFile = UINT32_MAX;

bool ReadOpenedFile(std::FILE* file, uint64_t length) {
  // A zero-length file still gets a block, so that it counts as loaded for Save.
  uint8_t* block = length > kLongestFile
                       ? nullptr
                       : static_cast<uint8_t*>(std::malloc(length == 0 ? 1 : length));
  if (block == nullptr) {
    return false;
  }
  DataBuffer.Block = block;
  // At most kLongestFile bytes, so the count read always fits. A short read keeps what came.
  // Large files are read by several threads at once: most of a read's time is the kernel
  // filling fresh pages of the block, which then runs on every processor at once.
  DataBuffer.Count =
      static_cast<uint32_t>(ReadInputBytesInParts(file, block, length, InputPartsFor(length)));
  return true;
}

}  // namespace

DataFileLoad LoadDataFile(const char* path) {
  ReleaseDataBuffer();
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(path, &length);
  if (file == nullptr) {
    return DataFileLoad::CannotOpen;
  }
  const bool read = ReadOpenedFile(file, length);
  std::fclose(file);
  return read ? DataFileLoad::Loaded : DataFileLoad::NotEnoughMemory;
}

bool WriteDataFile(const char* path, const uint8_t* bytes, size_t count) {
  OutputFile file;
  if (!OpenOutputFile(path, &file)) {
    return false;
  }
  WriteOutputFile(&file, bytes, count);
  return CloseOutputFile(&file);
}
