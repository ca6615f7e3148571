// The six ways the view reads bytes as pixels, each written down once: how many bits a pixel
// takes in the data, where a tile row starts, which pixels of a row have all their bytes, the
// value a pixel's bytes hold and the colour that value shows. The tile drawing and the bitmap
// export both read pixels through these rules; the per-pixel reference in the tests does not,
// so that it can check them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "palette/palette.h"

// How a pixel's value becomes a colour.
enum class ColourRule : uint8_t {
  PaletteIndex,  // an index into the Palette
  Word555,       // a 15-bit word: red in bits 4-0, green in 9-5, blue in 14-10
  Bgr888,        // 0xRRGGBB, taken from the pixel's fourth, third and second bytes
};

struct PixelFormat {
  uint8_t BppMode;      // the ViewState's value
  uint8_t DataBits;     // bits one pixel takes in the data
  bool WholeBytesOnly;  // a row shows only the pixels of its whole bytes
  ColourRule Colour;
  uint16_t BitmapBits;  // bits a pixel takes in an exported bitmap
};

inline constexpr PixelFormat kPixelFormats[] = {
    {1, 1, true, ColourRule::PaletteIndex, 1},
    // The bitmap format has no 2-bit lines: each pixel is widened to 4 bits.
    {2, 2, false, ColourRule::PaletteIndex, 4},
    {4, 4, false, ColourRule::PaletteIndex, 4},
    {8, 8, false, ColourRule::PaletteIndex, 8},
    // A big-endian word; bit 15 carries no colour.
    {16, 16, false, ColourRule::Word555, 16},
    // Four bytes a pixel; the first is not shown.
    {24, 32, false, ColourRule::Bgr888, 24},
};

// The format of a BppMode; null for any other value (only a settings file can hold one),
// in which nothing is drawn and no pixel lines are exported.
constexpr const PixelFormat* FindPixelFormat(uint8_t bppMode) {
  for (const PixelFormat& format : kPixelFormats) {
    if (format.BppMode == bppMode) {
      return &format;
    }
  }
  return nullptr;
}

// Where row `row` of a tile `width` pixels wide starts, in bytes from the tile's first byte.
// Below 8 bits a row starts on the whole byte that holds its first bit, so when a row does
// not fill whole bytes the next one takes up the end of its last byte again.
constexpr uint64_t RowStart(PixelFormat format, uint64_t row, uint64_t width) {
  const uint64_t pixels = row * width;
  return format.DataBits >= 8 ? pixels * (format.DataBits / 8u) : pixels / (8u / format.DataBits);
}

// The pixels a row of a tile `width` pixels wide shows when all its data is there.
constexpr uint64_t RowPixels(PixelFormat format, uint64_t width) {
  return format.WholeBytesOnly ? width / 8 * 8 : width;
}

// How many of a row's first `pixels` pixels have every byte they read among the `bytes` bytes
// from the row's start: a pixel is drawn only when all of its bytes are loaded.
constexpr uint64_t PixelsWithData(PixelFormat format, uint64_t pixels, uint64_t bytes) {
  const uint64_t whole =
      format.DataBits >= 8 ? bytes / (format.DataBits / 8u) : bytes * (8u / format.DataBits);
  return std::min(pixels, whole);
}

// The bytes from a row's start that its first `pixels` pixels read: the fewest for which
// PixelsWithData gives them all.
constexpr uint64_t RowBytesRead(PixelFormat format, uint64_t pixels) {
  if (format.DataBits >= 8) {
    return pixels * (format.DataBits / 8u);
  }
  const uint64_t perByte = 8u / format.DataBits;
  return (pixels + perByte - 1) / perByte;
}

// Below 8 bits, and at 8: the Palette index pixel x of a row holds, `row` pointing at the
// row's first byte. The leftmost pixel of a byte is in its most significant bits.
constexpr uint32_t PackedPixelValue(PixelFormat format, const uint8_t* row, uint64_t x) {
  const uint32_t bits = format.DataBits;
  const uint64_t perByte = 8 / bits;
  const uint32_t shift = 8 - bits * static_cast<uint32_t>(x % perByte + 1);
  return (uint32_t{row[x / perByte]} >> shift) & ((1u << bits) - 1u);
}

// At 8 bits a pixel and more: the first of the bytes pixel x of a row takes.
constexpr const uint8_t* PixelBytes(PixelFormat format, const uint8_t* row, uint64_t x) {
  return row + x * (format.DataBits / 8u);
}

// The value pixel x of a row holds, `row` pointing at the row's first byte: a Palette index,
// a 15-bit 5:5:5 word or 0xRRGGBB, as the format's colour rule reads it.
constexpr uint32_t PixelValue(PixelFormat format, const uint8_t* row, uint64_t x) {
  if (format.DataBits == 16) {
    // Big-endian; bit 15 carries no colour.
    const uint8_t* pixel = PixelBytes(format, row, x);
    return ((uint32_t{pixel[0]} << 8) | pixel[1]) & 0x7FFFu;
  }
  if (format.DataBits == 32) {
    // The first byte of the four is not shown.
    const uint8_t* pixel = PixelBytes(format, row, x);
    return (uint32_t{pixel[3]} << 16) | (uint32_t{pixel[2]} << 8) | pixel[1];
  }
  return PackedPixelValue(format, row, x);
}

// 5-bit components are shown as 8 times their value.
constexpr Colour Colour555(uint32_t word) {
  return Colour{static_cast<uint8_t>(8 * (word & 31u)),
                static_cast<uint8_t>(8 * ((word >> 5) & 31u)),
                static_cast<uint8_t>(8 * ((word >> 10) & 31u))};
}

// The colour a pixel value shows in the format.
inline Colour PixelColour(PixelFormat format, uint32_t value) {
  switch (format.Colour) {
    case ColourRule::Word555:
      return Colour555(value);
    case ColourRule::Bgr888:
      return Colour{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value)};
    case ColourRule::PaletteIndex:
      break;
  }
  return PaletteColour(static_cast<uint8_t>(value));
}
