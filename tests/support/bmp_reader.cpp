#include "tests/support/bmp_reader.h"

#include <cstdlib>

uint16_t LittleEndian16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t offset) {
  return LittleEndian16(bytes, offset) | (uint32_t{LittleEndian16(bytes, offset + 2)} << 16);
}

namespace {

Rgb TableColour(const std::vector<uint8_t>& file, uint32_t index, uint32_t colours) {
  if (index >= colours) {
    return Rgb{-1, -1, -1};
  }
  const size_t entry = 54 + 4 * size_t{index};
  return Rgb{file.at(entry + 2), file.at(entry + 1), file.at(entry)};
}

Rgb ReadPixel(const std::vector<uint8_t>& file, size_t line, int x, int bits, uint32_t colours) {
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      const size_t bit = static_cast<size_t>(x) * bits;
      const int shift = 8 - bits - static_cast<int>(bit % 8);
      const uint32_t index = (file.at(line + bit / 8) >> shift) & ((1u << bits) - 1);
      return TableColour(file, index, colours);
    }
    case 16: {
      const uint16_t v = LittleEndian16(file, line + 2 * static_cast<size_t>(x));
      return Rgb{8 * ((v >> 10) & 31), 8 * ((v >> 5) & 31), 8 * (v & 31)};
    }
    default: {
      const size_t at = line + 3 * static_cast<size_t>(x);
      return Rgb{file.at(at + 2), file.at(at + 1), file.at(at)};
    }
  }
}

}  // namespace

BmpPicture ReadBmpPicture(const std::vector<uint8_t>& file) {
  BmpPicture picture;
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
    picture.Problem = "not a bitmap file";
    return picture;
  }
  const auto width = static_cast<int32_t>(LittleEndian32(file, 18));
  const auto height = static_cast<int32_t>(LittleEndian32(file, 22));
  const int bits = LittleEndian16(file, 28);
  const uint32_t colours = LittleEndian32(file, 46);
  const uint32_t offBits = LittleEndian32(file, 10);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) {
    picture.Problem = "unread bit count " + std::to_string(bits);
    return picture;
  }
  picture.Width = width;
  picture.Height = std::abs(height);
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  if (offBits + stride * picture.Height > file.size()) {
    picture.Problem = "pixel lines run past the end of the file";
    return picture;
  }
  for (int y = 0; y < picture.Height; ++y) {
    const int stored = height < 0 ? y : picture.Height - 1 - y;
    const size_t line = offBits + stride * static_cast<size_t>(stored);
    for (int x = 0; x < width; ++x) {
      picture.Pixels.push_back(ReadPixel(file, line, x, bits, colours));
    }
  }
  return picture;
}
