// The two header records at the start of a Windows bitmap file, little-endian in the file.
#pragma once

#include <cstdint>

#include "files/byte_sink.h"

inline constexpr uint16_t kBitmapFileType = 0x4D42;  // the bytes 'B', 'M'
inline constexpr uint32_t kFileHeaderBytes = 14;
inline constexpr uint32_t kInfoHeaderBytes = 40;
inline constexpr uint32_t kBitmapHeadersBytes = kFileHeaderBytes + kInfoHeaderBytes;
inline constexpr uint32_t kUncompressed = 0;  // BI_RGB

struct BitmapFileHeader {
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
};

struct BitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // negative: the first line stored is the top one
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

void PutFileHeader(ByteSink* sink, const BitmapFileHeader& header);
void PutInfoHeader(ByteSink* sink, const BitmapInfoHeader& header);
// Each reads its whole record: 14 and 40 bytes.
BitmapFileHeader DecodeFileHeader(const uint8_t* bytes);
BitmapInfoHeader DecodeInfoHeader(const uint8_t* bytes);
