#include "view/tile_decoders.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "view/pixel_formats.h"
#include "view/view_state.h"

namespace {

template <uint8_t kMode>
constexpr PixelFormat kFormat = *FindPixelFormat(kMode);

// How the stored bytes of a 24-bit-mode colour are formed: from the component tables, or,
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
// For the direct formats, the word each byte of a pixel gives with the pixel's other bytes 0:
// each colour component takes its bits from the bytes by shifts alone, so the words of a
// pixel's bytes OR-ed give the pixel's. [byte of the pixel][its value]
uint32_t ByteWords[4][256];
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

uint32_t ComponentWords(const Colour& colour) {
  return RedWords[colour.Red] | GreenWords[colour.Green] | BlueWords[colour.Blue];
}

int MadeColour(const Colour& colour) {
  return makecol(colour.Red, colour.Green, colour.Blue);
}

template <uint8_t kMode>
RowSpan SpanOf(uint64_t start, uint64_t row, uint64_t width, uint64_t loaded) {
  const PixelFormat& format = kFormat<kMode>;
  RowSpan span{start + RowStart(format, row, width), 0};
  if (span.First < loaded) {
    span.Drawn = PixelsWithData(format, RowPixels(format, width), loaded - span.First);
  }
  return span;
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
int PixelMadeColour(const uint8_t* bytes, uint64_t column) {
  const uint32_t value = PixelValue(kFormat<kMode>, bytes, column);
  if constexpr (kMode <= 8) {
    return PaletteColours[value];
  } else {
    return MadeColour(PixelColour(kFormat<kMode>, value));
  }
}

template <uint8_t kMode>
void PutRow(BITMAP* bitmap, const uint8_t* bytes, uint64_t drawn, int64_t x, int64_t top) {
  for (uint64_t column = 0; column < drawn; ++column) {
    putpixel(bitmap, static_cast<int>(x + static_cast<int64_t>(column)), static_cast<int>(top),
             PixelMadeColour<kMode>(bytes, column));
  }
}

// The common case, a tile wholly inside the clip area with every byte loaded, needs no test
// per row.
template <uint8_t kMode, Layout kLayout>
bool FillWholeTile(uint64_t start, BITMAP* bitmap, const ClipArea& clip, int64_t x, int64_t y) {
  const PixelFormat& format = kFormat<kMode>;
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t full = RowPixels(format, width);
  if (full == 0 || height == 0 || x < clip.Left || x + static_cast<int64_t>(full) > clip.Right ||
      y < clip.Top || y + static_cast<int64_t>(height) > clip.Bottom ||
      SpanOf<kMode>(start, height - 1, width, LoadedBytes()).Drawn < full) {
    return false;
  }
  const uint8_t* tile = DataBuffer.Block + start;
  for (uint64_t row = 0; row < height; ++row) {
    FillLine<kMode, kLayout>(bitmap->line[y + static_cast<int64_t>(row)] + 3 * x,
                             tile + RowStart(format, row, width), 0, full);
  }
  return true;
}

// A tile stops at the first pixel whose bytes are not all loaded: the rest of that row and
// every later row stay as they are.
template <uint8_t kMode, Layout kLayout = Layout::Tables>
void DrawTileAs(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t full = RowPixels(kFormat<kMode>, width);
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

// One decoder per pixel format.
void DrawTile1Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawTileAs<1>(start, bitmap, x, y);
}

void DrawTile2Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawTileAs<2>(start, bitmap, x, y);
}

void DrawTile4Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawTileAs<4>(start, bitmap, x, y);
}

void DrawTile8Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawTileAs<8>(start, bitmap, x, y);
}

void DrawTile16Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawTileAs<16>(start, bitmap, x, y);
}

void DrawTile24Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  switch (ComponentLayout) {
    case Layout::BlueFirst:
      DrawTileAs<24, Layout::BlueFirst>(start, bitmap, x, y);
      break;
    case Layout::RedFirst:
      DrawTileAs<24, Layout::RedFirst>(start, bitmap, x, y);
      break;
    case Layout::Tables:
      DrawTileAs<24, Layout::Tables>(start, bitmap, x, y);
      break;
  }
}

void PreparePalette(const PixelFormat& format) {
  const int entries = 1 << format.DataBits;
  for (int i = 0; i < entries; ++i) {
    PaletteColours[i] = MadeColour(PaletteColour(static_cast<uint8_t>(i)));
    PaletteWords[i] = StoredWord(PaletteColours[i]);
  }
  if (format.DataBits == 8) {
    return;
  }
  const uint64_t pixelsPerByte = 8u / format.DataBits;
  for (uint32_t value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    for (uint64_t k = 0; k < pixelsPerByte; ++k) {
      std::memcpy(BytePictures[value] + 3 * k, &PaletteWords[PackedPixelValue(format, &byte, k)],
                  3);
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

// Which of the shortcuts the library's component layout allows. The shortcuts read four
// data bytes as one little-endian word.
Layout ComponentLayoutNow() {
  const uint8_t probe[4] = {0, 1, 2, 3};
  if (LoadWord(probe) == 0x03020100u) {
    if (ComponentsShiftedBy(16, 8, 0)) {
      return Layout::BlueFirst;
    }
    if (ComponentsShiftedBy(0, 8, 16)) {
      return Layout::RedFirst;
    }
  }
  return Layout::Tables;
}

void PrepareComponents(const PixelFormat& format) {
  for (int v = 0; v < 256; ++v) {
    RedWords[v] = StoredWord(makecol(v, 0, 0));
    GreenWords[v] = StoredWord(makecol(0, v, 0));
    BlueWords[v] = StoredWord(makecol(0, 0, v));
  }
  ComponentLayout = ComponentLayoutNow();
  if (format.DataBits == 32 && ComponentLayout != Layout::Tables) {
    return;  // the shortcuts need no byte words
  }
  for (uint32_t k = 0; k < format.DataBits / 8u; ++k) {
    for (uint32_t v = 0; v < 256; ++v) {
      uint8_t pixel[4] = {0, 0, 0, 0};
      pixel[k] = static_cast<uint8_t>(v);
      ByteWords[k][v] = ComponentWords(PixelColour(format, PixelValue(format, pixel, 0)));
    }
  }
}

}  // namespace

void PrepareTileColours() {
  const PixelFormat* format = FindPixelFormat(ViewState.BppMode);
  if (format == nullptr) {
    return;
  }
  if (format->Colour == ColourRule::PaletteIndex) {
    PreparePalette(*format);
  } else {
    PrepareComponents(*format);
  }
}

void DrawTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  switch (ViewState.BppMode) {
    case 1:
      DrawTile1Bpp(start, bitmap, x, y);
      break;
    case 2:
      DrawTile2Bpp(start, bitmap, x, y);
      break;
    case 4:
      DrawTile4Bpp(start, bitmap, x, y);
      break;
    case 8:
      DrawTile8Bpp(start, bitmap, x, y);
      break;
    case 16:
      DrawTile16Bpp(start, bitmap, x, y);
      break;
    case 24:
      DrawTile24Bpp(start, bitmap, x, y);
      break;
    default:
      break;  // no pixel format: nothing is drawn
  }
}
