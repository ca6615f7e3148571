// A stream decoded for the decoders' tests: the packed bytes copied into a block of exactly
// their size, so that the sanitizer catches any read past them, and the output block freed
// at once. Header only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "streams/stream_format.h"

struct DecodedStream {
  StreamResult Result;
  std::vector<uint8_t> Bytes;  // when decoded and the rules keep them
  uint64_t Capacity;           // of the output block the decoder took
};

inline DecodedStream DecodeCopied(StreamFormat format, const std::vector<uint8_t>& packed,
                                  const StreamRules& rules) {
  auto* copy = static_cast<uint8_t*>(std::malloc(packed.empty() ? 1 : packed.size()));
  if (!packed.empty()) {
    std::memcpy(copy, packed.data(), packed.size());
  }
  StreamOutput out{nullptr, 0, 0};
  DecodedStream decoded{DecodeStream(format, copy, packed.size(), rules, &out), {}, out.Capacity};
  if (decoded.Result.Fault == StreamFault::None && rules.KeepBytes) {
    decoded.Bytes.assign(out.Block, out.Block + out.Count);
  }
  ReleaseStreamOutput(&out);
  std::free(copy);
  return decoded;
}
