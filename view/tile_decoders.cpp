#include "view/tile_decoders.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSARINE_X86_ROWS 1
#endif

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

// --- Whole pages ---------------------------------------------------------------------------
// A page's tiles follow one another in the data, so the tiles that have every byte loaded are
// the first ones in reading order. Those are written line by line across the page; only what
// they leave uncovered is cleared, and the rest of the tiles go through DrawTile.

// The tiles at the start of the page whose every pixel has its bytes loaded.
uint64_t WholeTilesOfPage(const PixelFormat& format) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t tiles = uint64_t{ViewState.Rows} * ViewState.Columns;
  const uint64_t full = RowPixels(format, width);
  if (tiles == 0 || full == 0 || height == 0) {
    return 0;
  }
  // The bytes from a tile's first byte to the end of the last pixel of its last row; every
  // earlier row ends before that.
  const uint64_t need =
      RowStart(format, height - 1, width) +
      (format.DataBits >= 8 ? full * (format.DataBits / 8u) : (full * format.DataBits + 7) / 8);
  const uint64_t loaded = LoadedBytes();
  const uint64_t first = TileStart(0, 0, 0);
  if (first + need > loaded) {
    return 0;
  }
  const uint64_t tileBytes = BytesPerTile();
  if (tileBytes == 0) {
    return tiles;
  }
  return std::min(tiles, (loaded - first - need) / tileBytes + 1);
}

// Where the whole tiles fill the page's lines straight: a 24-bit memory bitmap large enough for
// the grid, not clipped inside it, each tile drawn over its full width.
bool FillsPageStraight(BITMAP* bitmap, const PixelFormat& format) {
  const int64_t width = int64_t{ViewState.TileWidth} * ViewState.Columns;
  const int64_t height = int64_t{ViewState.TileHeight} * ViewState.Rows;
  const ClipArea clip = ClipAreaOf(bitmap);
  return FillsLinesStraight(bitmap) &&
         RowPixels(format, ViewState.TileWidth) == ViewState.TileWidth && clip.Left == 0 &&
         clip.Top == 0 && clip.Right >= width && clip.Bottom >= height && bitmap->w >= width &&
         bitmap->h >= height;
}

// Colour 0 in every byte of the bitmap but those the first `whole` tiles are about to cover.
void ClearAroundWholeTiles(BITMAP* bitmap, uint64_t whole) {
  const uint64_t columns = ViewState.Columns;
  const uint64_t lineBytes = 3 * static_cast<uint64_t>(bitmap->w);
  for (int64_t line = 0; line < bitmap->h; ++line) {
    const uint64_t row = static_cast<uint64_t>(line) / ViewState.TileHeight;
    const uint64_t before = row * columns;
    const uint64_t covered =
        row < ViewState.Rows && whole > before ? std::min(columns, whole - before) : 0;
    const uint64_t from = 3 * covered * ViewState.TileWidth;
    std::memset(bitmap->line[line] + from, 0, lineBytes - from);
  }
}

// A whole tile row of `count` pixels. Below 8 bits each data byte's picture is copied in
// whole, by a wider copy whose tail the next picture overwrites wherever one follows; at 8
// bits two pixels go in with one 8-byte store. Nothing past the row's last pixel changes.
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

// Tile row `row` of the page's first `whole` tiles, one pixel line at a time. A kWidth other
// than 0 is the tile width, known to the compiler so that it unrolls the common ones.
template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
void FillTileRowPlain(BITMAP* bitmap, uint64_t row, uint64_t tilesInRow) {
  const PixelFormat& format = kFormat<kMode>;
  const uint64_t width = kWidth != 0 ? kWidth : ViewState.TileWidth;
  const uint64_t tileBytes = BytesPerTile();
  const uint8_t* tiles = DataBuffer.Block + TileStart(tileBytes, row, 0);
  for (uint64_t y = 0; y < ViewState.TileHeight; ++y) {
    uint8_t* line = bitmap->line[row * ViewState.TileHeight + y];
    const uint8_t* bytes = tiles + RowStart(format, y, width);
    for (uint64_t j = 0; j < tilesInRow; ++j) {
      FillWholeLine<kMode, kLayout>(line + 3 * width * j, bytes + tileBytes * j, width);
    }
  }
}

#if defined(TESSARINE_X86_ROWS)
// The same lines with SSSE3's byte shuffle, four or eight pixels at a time. Every store ends
// inside the tile row it belongs to, so nothing right of a tile changes.

[[gnu::target("ssse3"), gnu::always_inline]] inline void Store12(uint8_t* out, __m128i pixels) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pixels);
  const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
  std::memcpy(out + 8, &last, 4);
}

// Four pixels of 3 bytes from the low 3 bytes of each 32-bit lane.
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i PackLanes(__m128i lanes) {
  return _mm_shuffle_epi8(lanes,
                          _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

template <Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Group24(const uint8_t* bytes,
                                                                    uint64_t x) {
  const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * x));
  // The first byte of each four is not shown: red, green, blue in memory, or blue first.
  if constexpr (kLayout == Layout::RedFirst) {
    return _mm_shuffle_epi8(data,
                            _mm_setr_epi8(3, 2, 1, 7, 6, 5, 11, 10, 9, 15, 14, 13, -1, -1, -1, -1));
  } else {
    return _mm_shuffle_epi8(data,
                            _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1));
  }
}

// Four big-endian 5:5:5 words: each component's 5 bits, times 8, in its byte of the lane.
template <Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Group16(const uint8_t* bytes,
                                                                    uint64_t x) {
  const __m128i data = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + 2 * x));
  // Each word into a lane of its own, high byte second, so the lane holds its value.
  const __m128i words =
      _mm_shuffle_epi8(data, _mm_setr_epi8(1, 0, -1, -1, 3, 2, -1, -1, 5, 4, -1, -1, 7, 6, -1, -1));
  const __m128i red = _mm_and_si128(_mm_slli_epi32(words, 3), _mm_set1_epi32(0xF8));
  const __m128i green = _mm_and_si128(_mm_slli_epi32(words, 6), _mm_set1_epi32(0xF800));
  const __m128i blue = _mm_and_si128(_mm_slli_epi32(words, 9), _mm_set1_epi32(0xF80000));
  if constexpr (kLayout == Layout::RedFirst) {
    return PackLanes(_mm_or_si128(_mm_or_si128(red, green), blue));
  } else {
    const __m128i redHigh = _mm_slli_epi32(red, 16);
    const __m128i blueLow = _mm_srli_epi32(blue, 16);
    return PackLanes(_mm_or_si128(_mm_or_si128(redHigh, green), blueLow));
  }
}

// Pixels x..x+3 of a row, as 12 stored bytes in the low end of the result.
template <uint8_t kMode, Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i GroupAt(const uint8_t* bytes,
                                                                    uint64_t x) {
  if constexpr (kMode == 16) {
    return Group16<kLayout>(bytes, x);
  } else {
    return Group24<kLayout>(bytes, x);
  }
}

// A row of `count` pixels, 4 at a time from 4 on. A group followed by two more pixels is
// stored as 16 bytes, the next group overwriting the last 4; the others as exactly 12, the
// last group taken to end on the row's last pixel.
template <uint8_t kMode, Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline void FillLineSsse3(uint8_t* out,
                                                                       const uint8_t* bytes,
                                                                       uint64_t count) {
  if (count < 4) {
    FillLine<kMode, kLayout>(out, bytes, 0, count);
    return;
  }
  uint64_t x = 0;
  for (; x + 6 <= count; x += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), GroupAt<kMode, kLayout>(bytes, x));
  }
  if (x + 4 < count) {
    Store12(out + 3 * x, GroupAt<kMode, kLayout>(bytes, x));
  }
  Store12(out + 3 * (count - 4), GroupAt<kMode, kLayout>(bytes, count - 4));
}

template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
[[gnu::target("ssse3")]] void FillTileRowSsse3(BITMAP* bitmap, uint64_t row, uint64_t tilesInRow) {
  const PixelFormat& format = kFormat<kMode>;
  const uint64_t width = kWidth != 0 ? kWidth : ViewState.TileWidth;
  const uint64_t tileBytes = BytesPerTile();
  const uint8_t* tiles = DataBuffer.Block + TileStart(tileBytes, row, 0);
  for (uint64_t y = 0; y < ViewState.TileHeight; ++y) {
    uint8_t* line = bitmap->line[row * ViewState.TileHeight + y];
    const uint8_t* bytes = tiles + RowStart(format, y, width);
    for (uint64_t j = 0; j < tilesInRow; ++j) {
      FillLineSsse3<kMode, kLayout>(line + 3 * width * j, bytes + tileBytes * j, width);
    }
  }
}

bool HasSsse3() {
  return __builtin_cpu_supports("ssse3");
}

// Pixels to check the shuffles on: every 5:5:5 word with bit 15 clear and set, or every byte
// value in each of the four places of a 24-bit-mode pixel.
std::vector<uint8_t> ShuffleProbe(uint8_t mode) {
  std::vector<uint8_t> bytes;
  if (mode == 16) {
    for (uint32_t word = 0; word < 0x10000u; ++word) {
      bytes.push_back(static_cast<uint8_t>(word >> 8));
      bytes.push_back(static_cast<uint8_t>(word));
    }
  } else {
    for (uint32_t pixel = 0; pixel < 256; ++pixel) {
      for (uint32_t place = 0; place < 4; ++place) {
        bytes.push_back(static_cast<uint8_t>(pixel * (2 * place + 1) + 64 * place));
      }
    }
  }
  return bytes;
}

// The shuffles restate the 16- and 24-bit colour rules for the two usual channel layouts.
// True when they give, for every pixel of the probe, the very bytes the pixel-format table's
// value and colour rules give with the library's component words.
template <uint8_t kMode, Layout kLayout>
[[gnu::target("ssse3")]] bool ShufflesGiveTheTablesBytes() {
  const std::vector<uint8_t> bytes = ShuffleProbe(kMode);
  const uint64_t pixels = bytes.size() / (kFormat<kMode>.DataBits / 8u);
  for (uint64_t x = 0; x < pixels; x += 4) {
    uint8_t got[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(got), GroupAt<kMode, kLayout>(bytes.data(), x));
    for (uint64_t k = 0; k < 4; ++k) {
      const Colour colour =
          PixelColour(kFormat<kMode>, PixelValue(kFormat<kMode>, bytes.data(), x + k));
      const uint32_t wanted = ComponentWords(colour);
      if (std::memcmp(got + 3 * k, &wanted, 3) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Checked once for each format and layout: the component words of a layout never change.
template <uint8_t kMode, Layout kLayout>
bool ShufflesAgreeWithTable() {
  static const bool agree = ShufflesGiveTheTablesBytes<kMode, kLayout>();
  return agree;
}
#endif

// The byte shuffles place components by the two usual layouts only; the palette formats
// store the words PrepareTileColours made, whatever the layout.
template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
void FillWholeTilesOfWidth(BITMAP* bitmap, uint64_t whole) {
  const uint64_t columns = ViewState.Columns;
#if defined(TESSARINE_X86_ROWS)
  bool shuffles = false;
  if constexpr (kMode >= 16 && kLayout != Layout::Tables) {
    shuffles = HasSsse3() && ShufflesAgreeWithTable<kMode, kLayout>();
  }
#endif
  for (uint64_t row = 0; row * columns < whole; ++row) {
    const uint64_t tiles = std::min(columns, whole - row * columns);
#if defined(TESSARINE_X86_ROWS)
    if (shuffles) {
      FillTileRowSsse3<kMode, kLayout, kWidth>(bitmap, row, tiles);
      continue;
    }
#endif
    FillTileRowPlain<kMode, kLayout, kWidth>(bitmap, row, tiles);
  }
}

// Tiles 8 and 16 pixels wide, the sizes most graphics are laid out in, get loops of their own.
template <uint8_t kMode, Layout kLayout>
void FillWholeTilesAs(BITMAP* bitmap, uint64_t whole) {
  switch (ViewState.TileWidth) {
    case 8:
      FillWholeTilesOfWidth<kMode, kLayout, 8>(bitmap, whole);
      break;
    case 16:
      FillWholeTilesOfWidth<kMode, kLayout, 16>(bitmap, whole);
      break;
    default:
      FillWholeTilesOfWidth<kMode, kLayout, 0>(bitmap, whole);
      break;
  }
}

// Runs `run` with the library's component layout as a constant, so that each layout gets
// code of its own.
template <typename Run>
void InComponentLayout(Run run) {
  switch (ComponentLayout) {
    case Layout::BlueFirst:
      run.template operator()<Layout::BlueFirst>();
      break;
    case Layout::RedFirst:
      run.template operator()<Layout::RedFirst>();
      break;
    case Layout::Tables:
      run.template operator()<Layout::Tables>();
      break;
  }
}

void FillWholeTiles(BITMAP* bitmap, uint64_t whole) {
  switch (ViewState.BppMode) {
    case 1:
      FillWholeTilesAs<1, Layout::Tables>(bitmap, whole);
      break;
    case 2:
      FillWholeTilesAs<2, Layout::Tables>(bitmap, whole);
      break;
    case 4:
      FillWholeTilesAs<4, Layout::Tables>(bitmap, whole);
      break;
    case 8:
      FillWholeTilesAs<8, Layout::Tables>(bitmap, whole);
      break;
    case 16:
      InComponentLayout([&]<Layout kLayout>() { FillWholeTilesAs<16, kLayout>(bitmap, whole); });
      break;
    case 24:
      InComponentLayout([&]<Layout kLayout>() { FillWholeTilesAs<24, kLayout>(bitmap, whole); });
      break;
    default:
      break;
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
  InComponentLayout([&]<Layout kLayout>() { DrawTileAs<24, kLayout>(start, bitmap, x, y); });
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

void ClearAndDrawPage(BITMAP* bitmap) {
  const PixelFormat* format = FindPixelFormat(ViewState.BppMode);
  if (format == nullptr) {
    clear_bitmap(bitmap);
    return;
  }
  PrepareTileColours();
  const uint64_t whole = FillsPageStraight(bitmap, *format) ? WholeTilesOfPage(*format) : 0;
  if (whole > 0) {
    ClearAroundWholeTiles(bitmap, whole);
    FillWholeTiles(bitmap, whole);
  } else {
    clear_bitmap(bitmap);
  }
  const uint64_t columns = ViewState.Columns;
  const uint64_t tiles = uint64_t{ViewState.Rows} * columns;
  const uint64_t tileBytes = BytesPerTile();
  for (uint64_t t = whole; t < tiles; ++t) {
    const uint64_t i = t / columns;
    const uint64_t j = t % columns;
    const uint64_t start = TileStart(tileBytes, i, j);
    // Every pixel reads from its tile's first byte on, and later tiles start later still.
    if (tileBytes > 0 && IsPastDataEnd(start)) {
      return;
    }
    DrawTile(start, bitmap, static_cast<uint16_t>(j * ViewState.TileWidth),
             static_cast<uint16_t>(i * ViewState.TileHeight));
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
