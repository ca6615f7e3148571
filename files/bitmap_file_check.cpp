#include "files/bitmap_file_check.h"

#include <cstdint>
#include <cstdio>

#include "files/bitmap_header_check.h"
#include "files/bitmap_headers.h"
#include "files/input_file.h"

const char* BitmapFileProblem(const char* path) {
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(path, &length);
  if (file == nullptr) {
    return "Error opening file";
  }
  uint8_t headers[kBitmapHeadersBytes] = {};
  // The two records and nothing past them: no pixel data is read.
  const size_t count = ReadInputBytes(file, headers, sizeof(headers));
  std::fclose(file);
  return BitmapHeaderProblem(headers, count, length);
}
