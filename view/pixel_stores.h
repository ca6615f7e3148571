// Storing pixels straight into the lines of a 24-bit memory bitmap: the bytes each pixel's
// colour is stored as, from the pixel-format table's rules and the colours a redraw prepared
// (tile_colours.h), written as putpixel would write them. Shared by the drawing of one tile
// and the fill of a whole page.
#pragma once

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "view/pixel_formats.h"
#include "view/tile_colours.h"

template <uint8_t kMode>
inline constexpr PixelFormat kFormat = *FindPixelFormat(kMode);

inline uint32_t LoadWord(const uint8_t* bytes) {
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

inline uint32_t ComponentWords(const Colour& colour) {
  return RedWords[colour.Red] | GreenWords[colour.Green] | BlueWords[colour.Blue];
}

inline int MadeColour(const Colour& colour) {
  return makecol(colour.Red, colour.Green, colour.Blue);
}

// Runs `run` with the BppMode and, for the direct formats, the ComponentLayout as constants
// (the palette formats store the words PrepareTileColours made, whatever the layout). Nothing
// for a BppMode that is none of the six formats.
template <typename Run>
void InPixelMode(uint8_t bppMode, Run run) {
  switch (bppMode) {
    case 1:
      run.template operator()<1, Layout::Tables>();
      break;
    case 2:
      run.template operator()<2, Layout::Tables>();
      break;
    case 4:
      run.template operator()<4, Layout::Tables>();
      break;
    case 8:
      run.template operator()<8, Layout::Tables>();
      break;
    case 16:
      InComponentLayout([&]<Layout kLayout>() { run.template operator()<16, kLayout>(); });
      break;
    case 24:
      InComponentLayout([&]<Layout kLayout>() { run.template operator()<24, kLayout>(); });
      break;
    default:
      break;
  }
}

// The first byte of the four is not shown; with the two usual layouts the other three are
// already the stored bytes (blue, green, red or red, green, blue in memory). The component
// tables are checked to place them so before these shortcuts are taken.
template <Layout kLayout>
uint32_t StoredWordBgr(const uint8_t* bytes, uint64_t column) {
  if constexpr (kLayout == Layout::BlueFirst) {
    return LoadWord(bytes + 4 * column) >> 8;
  } else if constexpr (kLayout == Layout::RedFirst) {
    return __builtin_bswap32(LoadWord(bytes + 4 * column));
  } else {
    const uint8_t* pixel = PixelBytes(kFormat<24>, bytes, column);
    return ByteWords[0][pixel[0]] | ByteWords[1][pixel[1]] | ByteWords[2][pixel[2]] |
           ByteWords[3][pixel[3]];
  }
}

// The stored bytes of pixel `column` of a row, in the low three bytes.
template <uint8_t kMode, Layout kLayout>
uint32_t StoredWordAt(const uint8_t* bytes, uint64_t column) {
  if constexpr (kMode == 16) {
    const uint8_t* pixel = PixelBytes(kFormat<16>, bytes, column);
    return ByteWords[0][pixel[0]] | ByteWords[1][pixel[1]];
  } else if constexpr (kMode == 24) {
    return StoredWordBgr<kLayout>(bytes, column);
  } else {
    return PaletteWords[PixelValue(kFormat<kMode>, bytes, column)];
  }
}

// Pixels first..last-1 of a tile row, the first going to `out`. Each pixel is stored with a
// 4-byte write whose last byte the next pixel overwrites; the last pixel gets its three bytes
// alone, so nothing past it changes.
// Inlined into each line fill: a call per tile row costs more than its pixels at small widths.
template <uint8_t kMode, Layout kLayout>
[[gnu::always_inline]] inline void FillPixels(uint8_t* out, const uint8_t* bytes, uint64_t first,
                                              uint64_t last) {
  for (uint64_t column = first; column + 1 < last; ++column) {
    const uint32_t word = StoredWordAt<kMode, kLayout>(bytes, column);
    std::memcpy(out, &word, 4);
    out += 3;
  }
  const uint32_t word = StoredWordAt<kMode, kLayout>(bytes, last - 1);
  std::memcpy(out, &word, 3);
}

// Below 8 bits per pixel the pixels of whole data bytes go in as their byte's picture.
template <uint8_t kMode, Layout kLayout>
[[gnu::always_inline]] inline void FillLine(uint8_t* out, const uint8_t* bytes, uint64_t first,
                                            uint64_t last) {
  if constexpr (kMode < 8) {
    constexpr uint64_t kPixelsPerByte = 8u / kMode;
    const uint64_t aligned = (first + kPixelsPerByte - 1) / kPixelsPerByte * kPixelsPerByte;
    uint64_t column = first;
    if (column < std::min(last, aligned)) {
      FillPixels<kMode, kLayout>(out, bytes, column, std::min(last, aligned));
      out += 3 * (std::min(last, aligned) - column);
      column = std::min(last, aligned);
    }
    for (; column + kPixelsPerByte <= last; column += kPixelsPerByte) {
      std::memcpy(out, BytePictures[bytes[column / kPixelsPerByte]], 3 * kPixelsPerByte);
      out += 3 * kPixelsPerByte;
    }
    if (column < last) {
      FillPixels<kMode, kLayout>(out, bytes, column, last);
    }
  } else {
    FillPixels<kMode, kLayout>(out, bytes, first, last);
  }
}

// A whole tile row of `count` pixels, at least one. Below 8 bits each data byte's picture is
// copied in whole, by a wider copy whose tail the next picture overwrites wherever one
// follows; at 8 bits two pixels go in with one 8-byte store. Nothing past the row's last pixel
// changes.
template <uint8_t kMode, Layout kLayout>
[[gnu::always_inline]] inline void FillWholeLine(uint8_t* out, const uint8_t* bytes,
                                                 uint64_t count) {
  if constexpr (kMode < 8) {
    constexpr uint64_t kPerByte = 8u / kMode;
    constexpr uint64_t kPictureBytes = 3 * kPerByte;
    // The next power of two: one move, and within a picture's row of the table.
    constexpr uint64_t kCopied = kPictureBytes <= 8 ? 8 : kPictureBytes <= 16 ? 16 : kPictureBytes;
    const uint64_t whole = count / kPerByte;
    uint64_t b = 0;
    for (; b + 1 < whole; ++b) {
      std::memcpy(out + kPictureBytes * b, BytePictures[bytes[b]], kCopied);
    }
    if (b < whole) {
      std::memcpy(out + kPictureBytes * b, BytePictures[bytes[b]], kPictureBytes);
    }
    if (whole * kPerByte < count) {
      FillPixels<kMode, kLayout>(out + kPictureBytes * whole, bytes, whole * kPerByte, count);
    }
  } else if constexpr (kMode == 8) {
    uint64_t x = 0;
    for (; x + 3 <= count; x += 2) {
      const uint64_t pair =
          uint64_t{PaletteWords[bytes[x]]} | (uint64_t{PaletteWords[bytes[x + 1]]} << 24);
      std::memcpy(out + 3 * x, &pair, 8);
    }
    if (x < count) {
      FillPixels<kMode, kLayout>(out + 3 * x, bytes, x, count);
    }
  } else {
    FillPixels<kMode, kLayout>(out, bytes, 0, count);
  }
}

// Lines may be filled straight only where putpixel would store plain 3-byte pixels in the
// bitmap's memory. At 8 bits makecol looks for the nearest palette colour, so there the
// component words cannot stand for it.
inline bool FillsLinesStraight(BITMAP* bitmap) {
  return is_memory_bitmap(bitmap) && bitmap_color_depth(bitmap) == 24 &&
         _drawing_mode == DRAW_MODE_SOLID && get_color_depth() != 8;
}

// The rectangle putpixel writes into; a bitmap that does not clip is held to its own edges.
struct ClipArea {
  int64_t Left;
  int64_t Right;  // first column past it
  int64_t Top;
  int64_t Bottom;  // first line past it
};

inline ClipArea ClipAreaOf(BITMAP* bitmap) {
  if (bitmap->clip != 0) {
    return ClipArea{bitmap->cl, bitmap->cr, bitmap->ct, bitmap->cb};
  }
  return ClipArea{0, bitmap->w, 0, bitmap->h};
}
