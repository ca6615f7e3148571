#include "files/bitmap_header_check.h"

#include <algorithm>
#include <cstring>

#include "files/bitmap_headers.h"

const char* BitmapHeaderProblem(const uint8_t* bytes, size_t count, uint64_t fileLength) {
  // Both records start zeroed, so whatever a short file lacks is judged as 0.
  uint8_t headers[kBitmapHeadersBytes] = {};
  if (count > 0) {
    std::memcpy(headers, bytes, std::min<size_t>(count, sizeof(headers)));
  }
  const BitmapFileHeader fileHeader = DecodeFileHeader(headers);
  if (fileHeader.bfType != kBitmapFileType) {
    return "Not a BMP file";
  }
  if (fileLength != fileHeader.bfSize) {
    return "BMP header error: Size Mismatch";
  }
  const BitmapInfoHeader infoHeader = DecodeInfoHeader(headers + kFileHeaderBytes);
  if (infoHeader.biSize != kInfoHeaderBytes) {
    return "BMP header error: Invalid Bitmap info header";
  }
  if (infoHeader.biCompression != kUncompressed) {
    return "BMP header error: Unsupported Compression";
  }
  return nullptr;
}
