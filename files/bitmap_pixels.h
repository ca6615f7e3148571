// Pixels as a bitmap file stores them, from the data's rows of the formats whose pixels are
// whole bytes or whole data bytes: 16-bit 5:5:5 words blue low, 24-bit blue, green and red (four
// at a time by the view's byte shuffles where the processor has SSSE3), and 2-bit rows widened
// to the file's 4 bits. For files/bitmap_lines.cpp alone, whose line loops they are inlined into.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "files/tile_sheet.h"
#include "platform/processor.h"
#include "view/direct_kernels_ssse3.h"
#include "view/pixel_formats.h"
#include "view/pixel_layout.h"

// The 5:5:5 word the view reads (red low) in the format's 16-bit layout: blue low, red high.
inline uint16_t BitmapWord555(uint32_t word) {
  return static_cast<uint16_t>(((word >> 10) & 0x1Fu) | (word & 0x3E0u) | ((word & 0x1Fu) << 10));
}

// A direct format's drawn pixels in the file's order, the format known when compiled, so that
// the loop is the compiler's to make fast: a 5:5:5 word blue low at 16 bits, blue, green and
// red at 24. With `spill`, a byte past the pixels may be written: the next tile's, written after.
template <uint8_t DataBits>
inline void PutColourPixels(uint8_t* __restrict out, const uint8_t* __restrict row, uint64_t drawn,
                            bool spill) {
  constexpr PixelFormat kFormat{0, DataBits, false,
                                DataBits == 16 ? ColourRule::Word555 : ColourRule::Bgr888,
                                DataBits == 16 ? uint16_t{16} : uint16_t{24}};
  uint64_t x = 0;
  if constexpr (DataBits == 32 && std::endian::native == std::endian::little) {
    // The four bytes as one word are 0xRRGGBB and the byte not shown: moved down, its low three
    // bytes are the file's blue, green and red, stored four at a time, the fourth byte being
    // the next pixel's first.
    for (const uint64_t end = spill ? drawn : drawn - std::min<uint64_t>(drawn, 1); x < end; ++x) {
      uint32_t four = 0;
      std::memcpy(&four, row + 4 * x, 4);
      four >>= 8;
      std::memcpy(out + 3 * x, &four, 4);
    }
  }
  for (; x < drawn; ++x) {
    const uint32_t value = PixelValue(kFormat, row, x);
    if constexpr (DataBits == 16) {
      const uint16_t word = BitmapWord555(value);
      out[2 * x] = static_cast<uint8_t>(word & 0xFF);
      out[2 * x + 1] = static_cast<uint8_t>(word >> 8);
    } else {
      out[3 * x] = static_cast<uint8_t>(value);
      out[3 * x + 1] = static_cast<uint8_t>(value >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(value >> 16);
    }
  }
}

// The 24-bit format's pixels four at a time by the view's byte shuffles, where the processor
// has SSSE3: the shuffles that put its red, green and blue bytes in the file's order, blue
// first; set up the first time a line asks.
#if defined(TESSARINE_X86_SIMD)
struct BgrShuffles {
  bool Usable;
  ByteShuffles Shuffles;
};

inline const BgrShuffles& FileOrderShuffles() {
  static const BgrShuffles shuffles = [] {
    BgrShuffles made{};
    const int stored[3] = {2, 1, 0};
    made.Usable =
        ProcessorHasSsse3() && MakeByteShuffles(*BppModeLayout(24), stored, &made.Shuffles);
    return made;
  }();
  return shuffles;
}

// Rows of `width` pixels each, 4 or more, side by side from `out`.
[[gnu::target("ssse3")]] inline void ShuffleColourRows(const ByteShuffles& shuffles, uint8_t* out,
                                                       const TileLine* tiles, uint32_t count,
                                                       uint64_t width) {
  for (uint32_t j = 0; j < count; ++j) {
    ShuffleLine<4>(shuffles, tiles[j].Row, out + j * 3 * width, width);
  }
}
#endif

// Rows of `width` 24-bit pixels side by side from `out`, as PutColourPixels<32> writes them:
// false, and nothing written, when no shuffle serves them.
inline bool ShuffledColourRows(uint8_t* out, const TileLine* tiles, uint32_t count,
                               uint64_t width) {
#if defined(TESSARINE_X86_SIMD)
  const BgrShuffles& shuffles = FileOrderShuffles();
  if (shuffles.Usable && width >= 4) {
    ShuffleColourRows(shuffles.Shuffles, out, tiles, count, width);
    return true;
  }
#endif
  (void)out;
  (void)tiles;
  (void)count;
  (void)width;
  return false;
}

// 2-bit rows of whole data bytes, stored by the file at 4 bits a pixel.
inline bool WidensTwoBitRows(const PixelFormat& format, uint64_t width) {
  return format.DataBits == 2 && format.BitmapBits == 4 && width % 4 == 0;
}

// Four pixels a data byte, widened to two bytes of two 4-bit pixels each, in memory order.
struct TwoBitWidening {
  uint16_t Bytes[256];
};

constexpr TwoBitWidening MakeTwoBitWidening() {
  TwoBitWidening table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const unsigned first = (byte >> 2 & 0x30u) | (byte >> 4 & 3u);
    const unsigned second = (byte << 2 & 0x30u) | (byte & 3u);
    table.Bytes[byte] = static_cast<uint16_t>(
        std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second);
  }
  return table;
}

inline constexpr TwoBitWidening kTwoBitWidening = MakeTwoBitWidening();

inline void WidenTwoBitRow(uint8_t* out, const uint8_t* row, uint64_t width) {
  for (uint64_t b = 0; b < width / 4; ++b) {
    std::memcpy(out + 2 * b, &kTwoBitWidening.Bytes[row[b]], 2);
  }
}
