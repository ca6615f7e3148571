#include "view/tile_drawing.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/data_buffer.h"
#include "palette/palette.h"
#include "view/view_state.h"

namespace {

// How the stored bytes of a direct-format colour are formed: from the component tables, or,
// with the library's two usual 24-bit layouts on a little-endian machine, from the data
// bytes by shifts alone.
enum class Layout { Tables, BlueFirst, RedFirst };

// makecol's values for the palette entries, for putpixel.
int PaletteColours[kPaletteEntries];
// The bytes the library's 3-byte store writes for a colour, in memory order, then one more.
// For the direct formats, one word per 8-bit component on its own: at 15, 16, 24 and 32 bits
// makecol puts the components' bits side by side, so OR-ing the parts gives the whole.
uint32_t PaletteWords[kPaletteEntries];
uint32_t RedWords[256];
uint32_t GreenWords[256];
uint32_t BlueWords[256];
// At 16 bits per pixel, the word of what each byte of a pixel's pair holds: red and part of
// green in the low byte, blue and the rest of green in the high one. makecol places each
// component's bits by shifts alone, so the two words OR-ed give the pair's.
uint32_t HighWords555[256];
uint32_t LowWords555[256];
// Below 8 bits per pixel, the stored bytes of all the pixels one data byte holds, in order.
uint8_t BytePictures[256][24];
Layout ComponentLayout = Layout::Tables;

// One tile row: where its bytes start and how many of its pixels have every byte loaded.
struct RowSpan {
  uint64_t First;
  uint64_t Drawn;
};

// The rectangle putpixel writes into; a bitmap that does not clip is held to its own edges.
struct ClipArea {
  int64_t Left;
  int64_t Right;  // first column past it
  int64_t Top;
  int64_t Bottom;  // first line past it
};

uint32_t LoadWord(const uint8_t* bytes) {
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

uint32_t StoredWord(int colour) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  bmp_write24(reinterpret_cast<uintptr_t>(bytes), colour);
  return LoadWord(bytes);
}

// With no block there are no bytes, whatever the count says.
uint64_t LoadedBytes() {
  return DataBuffer.Block == nullptr ? 0 : DataBuffer.Count;
}

// Pixels in a row the data does not end in: at 1 bit per pixel, 8 per whole byte only.
template <uint8_t kMode>
uint64_t FullRow(uint64_t width) {
  return kMode == 1 ? width / 8 * 8 : width;
}

// Where tile row `row` starts in the data, relative to the tile's start. Below 8 bits per
// pixel rows start on the whole byte that holds their first bit.
template <uint8_t kMode>
uint64_t RowOffset(uint64_t row, uint64_t width) {
  if constexpr (kMode <= 8) {
    return (row * width) / (8u / kMode);
  } else {
    return (kMode == 16 ? 2u : 4u) * row * width;
  }
}

// Each pixel (at 1 bit per pixel each group of 8) is drawn only when its highest byte is
// loaded, and the tile ends at the first that is not: this counts the row's pixels before it.
template <uint8_t kMode>
RowSpan SpanOf(uint64_t start, uint64_t row, uint64_t width, uint64_t loaded) {
  RowSpan span{start + RowOffset<kMode>(row, width), 0};
  if (span.First < loaded) {
    const uint64_t left = loaded - span.First;
    if constexpr (kMode <= 8) {
      span.Drawn = std::min(FullRow<kMode>(width), left * (8u / kMode));
    } else {
      span.Drawn = std::min(width, left / (kMode == 16 ? 2u : 4u));
    }
  }
  return span;
}

template <uint8_t kMode>
uint8_t PaletteIndex(const uint8_t* bytes, uint64_t column) {
  constexpr uint32_t kPixelsPerByte = 8u / kMode;
  // The leftmost pixel of a byte is in its most significant bits.
  const uint32_t shift = 8u - kMode * static_cast<uint32_t>(column % kPixelsPerByte + 1);
  return static_cast<uint8_t>((bytes[column / kPixelsPerByte] >> shift) & ((1u << kMode) - 1u));
}

// Big-endian word; bit 15 carries no colour.
uint32_t Word555(const uint8_t* pixel) {
  return ((static_cast<uint32_t>(pixel[0]) << 8) | pixel[1]) & 0x7FFFu;
}

// The first byte of the four is not shown; the others are blue, green and red.
template <Layout kLayout>
uint32_t StoredWordBgr(const uint8_t* pixel) {
  if constexpr (kLayout == Layout::BlueFirst) {
    return LoadWord(pixel) >> 8;
  } else if constexpr (kLayout == Layout::RedFirst) {
    return __builtin_bswap32(LoadWord(pixel));
  } else {
    return RedWords[pixel[3]] | GreenWords[pixel[2]] | BlueWords[pixel[1]];
  }
}

template <uint8_t kMode, Layout kLayout>
uint32_t StoredWordAt(const uint8_t* bytes, uint64_t column) {
  if constexpr (kMode == 16) {
    const uint8_t* pixel = bytes + 2 * column;
    return HighWords555[pixel[0]] | LowWords555[pixel[1]];
  } else if constexpr (kMode == 24) {
    return StoredWordBgr<kLayout>(bytes + 4 * column);
  } else {
    return PaletteWords[PaletteIndex<kMode>(bytes, column)];
  }
}

// Pixels first..last-1 of a tile row, the first going to `out`. Each pixel is stored with a
// 4-byte write whose last byte the next pixel overwrites; the last pixel gets its three bytes
// alone, so nothing past it changes.
template <uint8_t kMode, Layout kLayout>
void FillPixels(uint8_t* out, const uint8_t* bytes, uint64_t first, uint64_t last) {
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
void FillLine(uint8_t* out, const uint8_t* bytes, uint64_t first, uint64_t last) {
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

// Lines may be filled straight only where putpixel would store plain 3-byte pixels in the
// bitmap's memory. At 8 bits makecol looks for the nearest palette colour, so there the
// component words cannot stand for it.
bool FillsLinesStraight(BITMAP* bitmap) {
  return is_memory_bitmap(bitmap) && bitmap_color_depth(bitmap) == 24 &&
         _drawing_mode == DRAW_MODE_SOLID && get_color_depth() != 8;
}

ClipArea ClipAreaOf(BITMAP* bitmap) {
  if (bitmap->clip != 0) {
    return ClipArea{bitmap->cl, bitmap->cr, bitmap->ct, bitmap->cb};
  }
  return ClipArea{0, bitmap->w, 0, bitmap->h};
}

// The pixels of the row that fall inside the clip area, filled into its line.
template <uint8_t kMode, Layout kLayout>
void FillRow(BITMAP* bitmap, const ClipArea& clip, const uint8_t* bytes, uint64_t drawn, int64_t x,
             int64_t top) {
  if (top < clip.Top || top >= clip.Bottom) {
    return;
  }
  const int64_t first = std::max<int64_t>(0, clip.Left - x);
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(drawn), clip.Right - x);
  if (first < last) {
    FillLine<kMode, kLayout>(bitmap->line[top] + 3 * (x + first), bytes,
                             static_cast<uint64_t>(first), static_cast<uint64_t>(last));
  }
}

// Any other bitmap, colour depth or drawing mode: one makecol and one putpixel per pixel,
// so the library clips, converts and blends as it always does.
template <uint8_t kMode>
int MadeColour(const uint8_t* bytes, uint64_t column) {
  if constexpr (kMode == 16) {
    const uint32_t word = Word555(bytes + 2 * column);
    return makecol(static_cast<int>(8 * (word & 31u)), static_cast<int>(8 * ((word >> 5) & 31u)),
                   static_cast<int>(8 * (word >> 10)));
  } else if constexpr (kMode == 24) {
    const uint8_t* pixel = bytes + 4 * column;
    return makecol(pixel[3], pixel[2], pixel[1]);
  } else {
    return PaletteColours[PaletteIndex<kMode>(bytes, column)];
  }
}

template <uint8_t kMode>
void PutRow(BITMAP* bitmap, const uint8_t* bytes, uint64_t drawn, int64_t x, int64_t top) {
  for (uint64_t column = 0; column < drawn; ++column) {
    putpixel(bitmap, static_cast<int>(x + static_cast<int64_t>(column)), static_cast<int>(top),
             MadeColour<kMode>(bytes, column));
  }
}

// The common case, a tile wholly inside the clip area with every byte loaded, needs no test
// per row.
template <uint8_t kMode, Layout kLayout>
bool FillWholeTile(uint64_t start, BITMAP* bitmap, const ClipArea& clip, int64_t x, int64_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t full = FullRow<kMode>(width);
  if (full == 0 || height == 0 || x < clip.Left || x + static_cast<int64_t>(full) > clip.Right ||
      y < clip.Top || y + static_cast<int64_t>(height) > clip.Bottom ||
      SpanOf<kMode>(start, height - 1, width, LoadedBytes()).Drawn < full) {
    return false;
  }
  const uint8_t* tile = DataBuffer.Block + start;
  for (uint64_t row = 0; row < height; ++row) {
    FillLine<kMode, kLayout>(bitmap->line[y + static_cast<int64_t>(row)] + 3 * x,
                             tile + RowOffset<kMode>(row, width), 0, full);
  }
  return true;
}

template <uint8_t kMode, Layout kLayout = Layout::Tables>
void DrawTileAs(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t full = FullRow<kMode>(width);
  const uint64_t loaded = LoadedBytes();
  const bool straight = FillsLinesStraight(bitmap);
  const ClipArea clip = ClipAreaOf(bitmap);
  if (straight && FillWholeTile<kMode, kLayout>(start, bitmap, clip, x, y)) {
    return;
  }
  for (uint64_t row = 0; row < height; ++row) {
    const RowSpan span = SpanOf<kMode>(start, row, width, loaded);
    const int64_t top = static_cast<int64_t>(y + row);
    if (span.Drawn > 0) {
      // Drawn pixels have all their bytes below the count, so the block holds them.
      const uint8_t* bytes = DataBuffer.Block + span.First;
      if (straight) {
        FillRow<kMode, kLayout>(bitmap, clip, bytes, span.Drawn, x, top);
      } else {
        PutRow<kMode>(bitmap, bytes, span.Drawn, x, top);
      }
    }
    if (span.Drawn < full) {
      return;
    }
  }
}

template <uint8_t kMode>
void DrawDirectTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  switch (ComponentLayout) {
    case Layout::BlueFirst:
      DrawTileAs<kMode, Layout::BlueFirst>(start, bitmap, x, y);
      break;
    case Layout::RedFirst:
      DrawTileAs<kMode, Layout::RedFirst>(start, bitmap, x, y);
      break;
    case Layout::Tables:
      DrawTileAs<kMode, Layout::Tables>(start, bitmap, x, y);
      break;
  }
}

void PreparePalette(uint8_t bppMode) {
  const int entries = 1 << bppMode;
  for (int i = 0; i < entries; ++i) {
    const PaletteEntry& entry = Palette[i];
    // Palette components are 6-bit; the display wants 8-bit.
    PaletteColours[i] = makecol(entry.Red * 4, entry.Green * 4, entry.Blue * 4);
    PaletteWords[i] = StoredWord(PaletteColours[i]);
  }
  if (bppMode == 8) {
    return;
  }
  const uint32_t pixelsPerByte = 8u / bppMode;
  for (uint32_t value = 0; value < 256; ++value) {
    for (uint32_t k = 0; k < pixelsPerByte; ++k) {
      const uint32_t index = (value >> (8u - bppMode * (k + 1))) & ((1u << bppMode) - 1u);
      std::memcpy(BytePictures[value] + 3 * k, &PaletteWords[index], 3);
    }
  }
}

// True when every component word is its value shifted into one byte as given.
bool ComponentsShiftedBy(uint32_t red, uint32_t green, uint32_t blue) {
  for (uint32_t v = 0; v < 256; ++v) {
    if (RedWords[v] != v << red || GreenWords[v] != v << green || BlueWords[v] != v << blue) {
      return false;
    }
  }
  return true;
}

uint32_t WordOf555(uint32_t word) {
  // 5-bit components come out as 8 times their value.
  return RedWords[8 * (word & 31u)] | GreenWords[8 * ((word >> 5) & 31u)] |
         BlueWords[8 * ((word >> 10) & 31u)];
}

void PrepareComponents() {
  for (int v = 0; v < 256; ++v) {
    RedWords[v] = StoredWord(makecol(v, 0, 0));
    GreenWords[v] = StoredWord(makecol(0, v, 0));
    BlueWords[v] = StoredWord(makecol(0, 0, v));
  }
  // Bit 15 carries no colour.
  for (uint32_t v = 0; v < 256; ++v) {
    HighWords555[v] = WordOf555((v << 8) & 0x7FFFu);
    LowWords555[v] = WordOf555(v);
  }
  // The shortcuts read four data bytes as one little-endian word.
  const uint8_t probe[4] = {0, 1, 2, 3};
  ComponentLayout = Layout::Tables;
  if (LoadWord(probe) == 0x03020100u) {
    if (ComponentsShiftedBy(16, 8, 0)) {
      ComponentLayout = Layout::BlueFirst;
    } else if (ComponentsShiftedBy(0, 8, 16)) {
      ComponentLayout = Layout::RedFirst;
    }
  }
}

}  // namespace

void PrepareTileColours(uint8_t bppMode) {
  if (bppMode == 1 || bppMode == 2 || bppMode == 4 || bppMode == 8) {
    PreparePalette(bppMode);
  } else if (bppMode == 16 || bppMode == 24) {
    PrepareComponents();
  }
}

void DrawPreparedTile(uint8_t bppMode, uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  switch (bppMode) {
    case 1:
      DrawTileAs<1>(start, bitmap, x, y);
      break;
    case 2:
      DrawTileAs<2>(start, bitmap, x, y);
      break;
    case 4:
      DrawTileAs<4>(start, bitmap, x, y);
      break;
    case 8:
      DrawTileAs<8>(start, bitmap, x, y);
      break;
    case 16:
      DrawTileAs<16>(start, bitmap, x, y);
      break;
    case 24:
      DrawDirectTile<24>(start, bitmap, x, y);
      break;
    default:
      break;  // no decoder: nothing is drawn
  }
}
