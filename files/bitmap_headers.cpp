#include "files/bitmap_headers.h"

namespace {

uint16_t Uint16At(const uint8_t* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t Uint32At(const uint8_t* bytes, int offset) {
  return static_cast<uint32_t>(Uint16At(bytes, offset)) |
         (static_cast<uint32_t>(Uint16At(bytes, offset + 2)) << 16);
}

int32_t Int32At(const uint8_t* bytes, int offset) {
  return static_cast<int32_t>(Uint32At(bytes, offset));
}

}  // namespace

void PutFileHeader(ByteSink* sink, const BitmapFileHeader& header) {
  PutUint16(sink, header.bfType);
  PutUint32(sink, header.bfSize);
  PutUint16(sink, header.bfReserved1);
  PutUint16(sink, header.bfReserved2);
  PutUint32(sink, header.bfOffBits);
}

void PutInfoHeader(ByteSink* sink, const BitmapInfoHeader& header) {
  PutUint32(sink, header.biSize);
  PutUint32(sink, static_cast<uint32_t>(header.biWidth));
  PutUint32(sink, static_cast<uint32_t>(header.biHeight));
  PutUint16(sink, header.biPlanes);
  PutUint16(sink, header.biBitCount);
  PutUint32(sink, header.biCompression);
  PutUint32(sink, header.biSizeImage);
  PutUint32(sink, static_cast<uint32_t>(header.biXPelsPerMeter));
  PutUint32(sink, static_cast<uint32_t>(header.biYPelsPerMeter));
  PutUint32(sink, header.biClrUsed);
  PutUint32(sink, header.biClrImportant);
}

BitmapFileHeader DecodeFileHeader(const uint8_t* bytes) {
  BitmapFileHeader header{};
  header.bfType = Uint16At(bytes, 0);
  header.bfSize = Uint32At(bytes, 2);
  header.bfReserved1 = Uint16At(bytes, 6);
  header.bfReserved2 = Uint16At(bytes, 8);
  header.bfOffBits = Uint32At(bytes, 10);
  return header;
}

BitmapInfoHeader DecodeInfoHeader(const uint8_t* bytes) {
  BitmapInfoHeader header{};
  header.biSize = Uint32At(bytes, 0);
  header.biWidth = Int32At(bytes, 4);
  header.biHeight = Int32At(bytes, 8);
  header.biPlanes = Uint16At(bytes, 12);
  header.biBitCount = Uint16At(bytes, 14);
  header.biCompression = Uint32At(bytes, 16);
  header.biSizeImage = Uint32At(bytes, 20);
  header.biXPelsPerMeter = Int32At(bytes, 24);
  header.biYPelsPerMeter = Int32At(bytes, 28);
  header.biClrUsed = Uint32At(bytes, 32);
  header.biClrImportant = Uint32At(bytes, 36);
  return header;
}
