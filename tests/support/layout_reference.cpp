#include "tests/support/layout_reference.h"

namespace {

// Bit 7 of a plane's byte is the leftmost of its eight pixels.
int PlaneBit(const std::vector<uint8_t>& tile, size_t byte, int x) {
  return (tile.at(byte) >> (7 - x % 8)) & 1;
}

// The NES: all of plane 0's rows, then all of plane 1's.
uint32_t Nes(const std::vector<uint8_t>& tile, int width, int height, int x, int y) {
  const size_t rowBytes = static_cast<size_t>(width / 8);
  const size_t plane0 = static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8);
  const size_t plane1 = plane0 + rowBytes * static_cast<size_t>(height);
  return static_cast<uint32_t>(PlaneBit(tile, plane0, x) | PlaneBit(tile, plane1, x) << 1);
}

// Each row of the tile holds `planes` plane rows one after another, plane 0 first.
uint32_t RowInterleaved(const std::vector<uint8_t>& tile, size_t base, int planes, int width, int x,
                        int y) {
  const size_t rowBytes = static_cast<size_t>(width / 8);
  uint32_t value = 0;
  for (int p = 0; p < planes; ++p) {
    const size_t byte =
        base +
        (static_cast<size_t>(y) * static_cast<size_t>(planes) + static_cast<size_t>(p)) * rowBytes +
        static_cast<size_t>(x / 8);
    value |= static_cast<uint32_t>(PlaneBit(tile, byte, x)) << p;
  }
  return value;
}

// The SNES: planes in pairs, each pair row-interleaved, the pairs one after another.
uint32_t Snes(const std::vector<uint8_t>& tile, int pairs, int width, int height, int x, int y) {
  const size_t pairBytes = static_cast<size_t>(width / 8) * 2 * static_cast<size_t>(height);
  uint32_t value = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    value |= RowInterleaved(tile, pairBytes * static_cast<size_t>(pair), 2, width, x, y)
             << (2 * pair);
  }
  return value;
}

size_t PixelIndex(int width, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red << 16 | green << 8 | blue;
}

uint32_t From555(uint32_t word) {
  return Rgb((word & 31) * 8, (word >> 5 & 31) * 8, (word >> 10 & 31) * 8);
}

uint32_t From565(uint32_t word) {
  return Rgb((word >> 11) * 8, (word >> 5 & 63) * 4, (word & 31) * 8);
}

}  // namespace

bool ReferencePixel(const std::string& preset, const std::vector<uint8_t>& tile, int width,
                    int height, int x, int y, uint32_t* value) {
  const size_t i = PixelIndex(width, x, y);
  if (preset == "nes") {
    *value = Nes(tile, width, height, x, y);
  } else if (preset == "gb") {
    *value = RowInterleaved(tile, 0, 2, width, x, y);
  } else if (preset == "snes4") {
    *value = Snes(tile, 2, width, height, x, y);
  } else if (preset == "snes8") {
    *value = Snes(tile, 4, width, height, x, y);
  } else if (preset == "sms") {
    *value = RowInterleaved(tile, 0, 4, width, x, y);
  } else if (preset == "gba4") {
    // Two pixels a byte; the left one (even x) in the low nibble.
    const uint8_t byte = tile.at(i / 2);
    *value = i % 2 == 0 ? byte & 15u : byte >> 4u;
  } else if (preset == "bgr555le") {
    *value = From555(tile.at(2 * i) | uint32_t{tile.at(2 * i + 1)} << 8);
  } else if (preset == "rgb565le") {
    *value = From565(tile.at(2 * i) | uint32_t{tile.at(2 * i + 1)} << 8);
  } else if (preset == "rgb565be") {
    *value = From565(uint32_t{tile.at(2 * i)} << 8 | tile.at(2 * i + 1));
  } else if (preset == "rgb888") {
    *value = Rgb(tile.at(3 * i), tile.at(3 * i + 1), tile.at(3 * i + 2));
  } else if (preset == "bgra8888") {
    *value = Rgb(tile.at(4 * i + 2), tile.at(4 * i + 1), tile.at(4 * i));
  } else {
    return false;
  }
  return true;
}
