// Where the bytes a sheet of tiles shows come from, a window of them at a time: a span in
// memory (the loaded DataBuffer) or a file read a piece at a time, so that an encoder never
// needs more of the data at once than one row of tiles reads.
#pragma once

#include <cstdint>

// Gives the `count` bytes from `position` on: points *bytes at the first and returns how many
// of them there are, fewer at the end of the data and 0 past it or when they cannot be read
// (the source remembers why). The bytes stay valid until the next call on the same source.
using ByteWindowReader = uint64_t (*)(void* target, uint64_t position, uint64_t count,
                                      const uint8_t** bytes);

struct ByteSource {
  ByteWindowReader Read;
  void* Target;
};

inline uint64_t ReadByteWindow(const ByteSource& source, uint64_t position, uint64_t count,
                               const uint8_t** bytes) {
  return source.Read(source.Target, position, count, bytes);
}

// Bytes already in memory. Bytes may be null when Count is 0.
struct ByteSpan {
  const uint8_t* Bytes;
  uint64_t Count;
};

// A source over the span, which must outlive it.
ByteSource SpanByteSource(const ByteSpan* span);
