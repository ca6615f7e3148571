#include "files/byte_source.h"

#include <algorithm>

namespace {

uint64_t ReadSpanWindow(void* target, uint64_t position, uint64_t count, const uint8_t** bytes) {
  const ByteSpan* span = static_cast<const ByteSpan*>(target);
  if (span->Bytes == nullptr || position >= span->Count) {
    *bytes = nullptr;
    return 0;
  }
  *bytes = span->Bytes + position;
  return std::min(count, span->Count - position);
}

}  // namespace

ByteSource SpanByteSource(const ByteSpan* span) {
  return ByteSource{ReadSpanWindow, const_cast<ByteSpan*>(span)};
}
