// Reading a data file whole into the DataBuffer, and writing bytes back out to a file.
#pragma once

#include <cstddef>
#include <cstdint>

enum class DataFileLoad {
  Loaded,           // the DataBuffer holds the file (fewer bytes if it shrank while being read)
  CannotOpen,       // not a readable file of known length; the DataBuffer is left empty
  NotEnoughMemory,  // opened, but no block could hold it; the DataBuffer is left empty
};

// Releases the DataBuffer and loads the path into it, whole. A zero-length file loads as a
// block of 0 bytes, which still counts as loaded. A file of 4 GiB or more does not fit the
// 32-bit count and is refused as too large for memory rather than loaded cut short.
DataFileLoad LoadDataFile(const char* path);

// Writes the bytes to the path so that the old file is replaced only once every new byte is
// safely written. False when the path cannot be written or a write failed; the old file, if
// any, is then as it was.
bool WriteDataFile(const char* path, const uint8_t* bytes, size_t count);
