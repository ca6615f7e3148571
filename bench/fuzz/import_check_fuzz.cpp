// libFuzzer target for the import check's header tests: any bytes, as the start of a file of
// that length. The verdict is always one of the four messages or none, depends only on the
// first 54 bytes and the length, and the records decoded from those bytes encode back to them.
//
// Built with clang by scripts/fuzz.sh (CMake option TESSARINE_FUZZ), which runs it for a
// fixed number of inputs; run the binary by hand for longer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/bitmap_header_check.h"
#include "files/bitmap_headers.h"
#include "files/byte_sink.h"

namespace {

const char* const kMessages[] = {"Not a BMP file", "BMP header error: Size Mismatch",
                                 "BMP header error: Invalid Bitmap info header",
                                 "BMP header error: Unsupported Compression"};

bool IsKnownVerdict(const char* problem) {
  if (problem == nullptr) {
    return true;
  }
  for (const char* message : kMessages) {
    if (std::strcmp(problem, message) == 0) {
      return true;
    }
  }
  return false;
}

void Append(void* target, const uint8_t* bytes, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(target);
  out->insert(out->end(), bytes, bytes + count);
}

void CheckRecordsEncodeBack(const uint8_t* headers) {
  std::vector<uint8_t> out;
  static ByteSink sink;
  StartByteSink(&sink, Append, &out);
  PutFileHeader(&sink, DecodeFileHeader(headers));
  PutInfoHeader(&sink, DecodeInfoHeader(headers + kFileHeaderBytes));
  FlushByteSink(&sink);
  if (out.size() != kBitmapHeadersBytes || std::memcmp(out.data(), headers, out.size()) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* problem = BitmapHeaderProblem(data, size, size);
  if (!IsKnownVerdict(problem)) {
    std::abort();
  }
  uint8_t headers[kBitmapHeadersBytes] = {};
  std::memcpy(headers, data, size < sizeof(headers) ? size : sizeof(headers));
  if (BitmapHeaderProblem(headers, sizeof(headers), size) != problem) {
    std::abort();
  }
  CheckRecordsEncodeBack(headers);
  return 0;
}
