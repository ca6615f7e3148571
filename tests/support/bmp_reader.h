// A small reader of uncompressed bitmap files for tests, written from the format alone so that
// it checks what the program writes rather than sharing its code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bitmap_picture.h"

uint16_t LittleEndian16(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t offset);

struct BmpPicture {
  std::string Problem;  // empty when the file could be read
  int Width = 0;
  int Height = 0;           // lines, whatever the header's sign
  std::vector<Rgb> Pixels;  // top line first
  Rgb At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Reads 1, 4 and 8 bits per pixel through the colour table, 16 bits as 5-5-5 (each component
// times 8) and 24 bits as blue, green, red; lines padded to 4 bytes, either direction.
BmpPicture ReadBmpPicture(const std::vector<uint8_t>& file);
