#include "view/layout_page.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "view/pixel_stores.h"
#include "view/view_state.h"

namespace {

// The bytes the library's 3-byte store writes for each palette entry, and for each value of
// each 8-bit component alone; makecol's values for putpixel.
uint32_t EntryWords[kPaletteEntries];
int EntryColours[kPaletteEntries];
uint32_t ChannelWords[3][256];
// For direct layouts, the stored word each byte of a pixel gives with the others 0: channels
// are bit fields widened by shifts, and makecol puts the components' bits side by side, so
// the words of a pixel's bytes OR-ed give the pixel's. [byte of the pixel][its value]
uint32_t PixelByteWords[4][256];
// For linear layouts, the stored bytes of all the pixels one data byte holds, in order.
uint8_t BytePixels[256][24];
// Byte b (bit 7 first) spread into eight bytes, one bit in each, in memory order.
uint64_t Spread[256];

uint32_t StoredWordOf(int colour) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  bmp_write24(reinterpret_cast<uintptr_t>(bytes), colour);
  uint32_t word = 0;
  std::memcpy(&word, bytes, 4);
  return word;
}

uint32_t ColourWord(uint32_t rgb) {
  return ChannelWords[0][rgb >> 16] | ChannelWords[1][rgb >> 8 & 255] | ChannelWords[2][rgb & 255];
}

int ColourMade(uint32_t rgb) {
  return makecol(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 255),
                 static_cast<int>(rgb & 255));
}

void PrepareLayoutColours(const PixelLayout& layout) {
  for (int v = 0; v < 256; ++v) {
    ChannelWords[0][v] = StoredWordOf(makecol(v, 0, 0));
    ChannelWords[1][v] = StoredWordOf(makecol(0, v, 0));
    ChannelWords[2][v] = StoredWordOf(makecol(0, 0, v));
  }
  if (layout.Family == LayoutFamily::Direct) {
    for (unsigned k = 0; k < layout.Bytes; ++k) {
      for (unsigned v = 0; v < 256; ++v) {
        uint8_t pixel[4] = {0, 0, 0, 0};
        pixel[k] = static_cast<uint8_t>(v);
        uint32_t rgb = 0;
        LayoutRowValues(layout, pixel, layout.Bytes, 1, 1, 0, &rgb);
        PixelByteWords[k][v] = ColourWord(rgb);
      }
    }
    return;
  }
  for (int i = 0; i < kPaletteEntries; ++i) {
    const Colour colour = PaletteColour(static_cast<uint8_t>(i));
    EntryColours[i] = makecol(colour.Red, colour.Green, colour.Blue);
    EntryWords[i] = StoredWordOf(EntryColours[i]);
  }
  if (layout.Family == LayoutFamily::Linear) {
    const unsigned perByte = 8u / layout.Bits;
    for (unsigned b = 0; b < 256; ++b) {
      const uint8_t byte = static_cast<uint8_t>(b);
      uint8_t indexes[8];
      LayoutRowIndexes(layout, &byte, 1, perByte, 1, 0, indexes);
      for (unsigned k = 0; k < perByte; ++k) {
        std::memcpy(BytePixels[b] + 3 * k, &EntryWords[indexes[k]], 3);
      }
    }
  } else {
    for (unsigned b = 0; b < 256; ++b) {
      uint8_t bits[8];
      for (unsigned k = 0; k < 8; ++k) {
        bits[k] = static_cast<uint8_t>((b >> (7 - k)) & 1u);
      }
      std::memcpy(&Spread[b], bits, 8);
    }
  }
}

// Each pixel stored with a 4-byte write whose last byte the next overwrites; the last pixel
// gets its three bytes alone, so nothing past the row changes.
void StoreWords(uint8_t* out, const uint32_t* words, uint64_t count) {
  for (uint64_t x = 0; x + 1 < count; ++x, out += 3) {
    std::memcpy(out, &words[x], 4);
  }
  if (count > 0) {
    std::memcpy(out, &words[count - 1], 3);
  }
}

// Where a planar tile's planes' row 0 starts, and the step from one row to the next.
struct PlanePlan {
  uint64_t Base[8];
  uint64_t Step[8];
  uint64_t RowBytes;
};

PlanePlan PlanOf(const PixelLayout& layout, uint64_t width, uint64_t height) {
  PlanePlan plan{};
  plan.RowBytes = (width + 7) / 8;
  if (layout.Family != LayoutFamily::Planar) {
    return plan;
  }
  for (uint64_t p = 0; p < layout.Bits; ++p) {
    const uint64_t first = p / layout.GroupPlanes * layout.GroupPlanes;
    const uint64_t planes = std::min<uint64_t>(layout.GroupPlanes, layout.Bits - first);
    plan.Base[p] = first * plan.RowBytes * height + (p - first) * plan.RowBytes;
    plan.Step[p] = planes * plan.RowBytes;
  }
  return plan;
}

// A tile with every byte loaded, wholly inside the bitmap, written straight into its lines.
template <unsigned kBits>
void FillPlanarTile(BITMAP* bitmap, const PlanePlan& plan, const uint8_t* tile, uint64_t width,
                    uint64_t height, int64_t x, int64_t y) {
  for (uint64_t row = 0; row < height; ++row) {
    uint8_t* out = bitmap->line[y + static_cast<int64_t>(row)] + 3 * x;
    for (uint64_t column = 0; column < plan.RowBytes; ++column) {
      uint64_t eight = 0;
      for (unsigned p = 0; p < kBits; ++p) {
        eight |= Spread[tile[plan.Base[p] + row * plan.Step[p] + column]] << p;
      }
      uint8_t indexes[8];
      std::memcpy(indexes, &eight, 8);
      const uint64_t pixels = std::min<uint64_t>(8, width - 8 * column);
      uint32_t words[8];
      for (uint64_t k = 0; k < pixels; ++k) {
        words[k] = EntryWords[indexes[k]];
      }
      StoreWords(out + 24 * column, words, pixels);
    }
  }
}

void FillLinearTile(BITMAP* bitmap, const PixelLayout& layout, const uint8_t* tile, uint64_t width,
                    uint64_t height, int64_t x, int64_t y) {
  const uint64_t perByte = 8u / layout.Bits;
  const uint64_t shown = LayoutRowPixels(layout, width);
  for (uint64_t row = 0; row < height; ++row) {
    uint8_t* out = bitmap->line[y + static_cast<int64_t>(row)] + 3 * x;
    // A row starts at the whole byte that holds its first bit, as the six formats' rows do.
    const uint8_t* bytes = tile + row * width / perByte;
    uint64_t done = 0;
    for (uint64_t b = 0; done < shown; ++b) {
      const uint64_t take = std::min(perByte, shown - done);
      std::memcpy(out + 3 * done, BytePixels[bytes[b]], 3 * take);
      done += take;
    }
  }
}

void FillDirectTile(BITMAP* bitmap, const PixelLayout& layout, const uint8_t* tile, uint64_t width,
                    uint64_t height, int64_t x, int64_t y) {
  const uint64_t bytes = layout.Bytes;
  uint32_t words[kViewWidth];
  for (uint64_t row = 0; row < height; ++row) {
    const uint8_t* pixel = tile + row * width * bytes;
    for (uint64_t k = 0; k < width; ++k, pixel += bytes) {
      uint32_t word = PixelByteWords[0][pixel[0]] | PixelByteWords[1][pixel[1]];
      if (bytes > 2) {
        word |= PixelByteWords[2][pixel[2]];
      }
      if (bytes > 3) {
        word |= PixelByteWords[3][pixel[3]];
      }
      words[k] = word;
    }
    StoreWords(bitmap->line[y + static_cast<int64_t>(row)] + 3 * x, words, width);
  }
}

void FillWholeTile(BITMAP* bitmap, const PixelLayout& layout, const PlanePlan& plan,
                   const uint8_t* tile, uint64_t width, uint64_t height, int64_t x, int64_t y) {
  switch (layout.Family) {
    case LayoutFamily::Linear:
      FillLinearTile(bitmap, layout, tile, width, height, x, y);
      return;
    case LayoutFamily::Direct:
      FillDirectTile(bitmap, layout, tile, width, height, x, y);
      return;
    case LayoutFamily::Planar:
      break;
  }
  // The plane count as a constant, so that the planes' loop unrolls.
  switch (layout.Bits) {
    case 1:
      FillPlanarTile<1>(bitmap, plan, tile, width, height, x, y);
      break;
    case 2:
      FillPlanarTile<2>(bitmap, plan, tile, width, height, x, y);
      break;
    case 3:
      FillPlanarTile<3>(bitmap, plan, tile, width, height, x, y);
      break;
    case 4:
      FillPlanarTile<4>(bitmap, plan, tile, width, height, x, y);
      break;
    case 5:
      FillPlanarTile<5>(bitmap, plan, tile, width, height, x, y);
      break;
    case 6:
      FillPlanarTile<6>(bitmap, plan, tile, width, height, x, y);
      break;
    case 7:
      FillPlanarTile<7>(bitmap, plan, tile, width, height, x, y);
      break;
    default:
      FillPlanarTile<8>(bitmap, plan, tile, width, height, x, y);
      break;
  }
}

// Any tile: row by row through the description, stopping at the first missing pixel; straight
// into the lines where they may be, else one makecol and one putpixel a pixel.
void DrawLayoutTile(BITMAP* bitmap, const PixelLayout& layout, uint64_t start, bool straight,
                    int64_t x, int64_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t loaded = LoadedBytes();
  if (start >= loaded || width > kViewWidth) {
    return;
  }
  const uint8_t* tile = DataBuffer.Block + start;
  const uint64_t shown = LayoutRowPixels(layout, width);
  const ClipArea clip = ClipAreaOf(bitmap);
  uint32_t values[kViewWidth];
  uint32_t words[kViewWidth];
  for (uint64_t row = 0; row < height; ++row) {
    const uint64_t drawn =
        LayoutRowValues(layout, tile, loaded - start, width, height, row, values);
    const int64_t top = y + static_cast<int64_t>(row);
    const bool indexed = LayoutIsIndexed(layout);
    if (straight) {
      if (top >= clip.Top && top < clip.Bottom) {
        const int64_t first = std::max<int64_t>(0, clip.Left - x);
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(drawn), clip.Right - x);
        for (int64_t k = first; k < last; ++k) {
          const uint32_t value = values[k];
          words[k] = indexed ? EntryWords[value] : ColourWord(value);
        }
        if (first < last) {
          StoreWords(bitmap->line[top] + 3 * (x + first), words + first,
                     static_cast<uint64_t>(last - first));
        }
      }
    } else {
      for (uint64_t k = 0; k < drawn; ++k) {
        putpixel(bitmap, static_cast<int>(x + static_cast<int64_t>(k)), static_cast<int>(top),
                 indexed ? EntryColours[values[k]] : ColourMade(values[k]));
      }
    }
    if (drawn < shown) {
      return;
    }
  }
}

}  // namespace

void ClearAndDrawLayoutPage(BITMAP* bitmap, const PixelLayout& layout) {
  clear_bitmap(bitmap);
  PrepareLayoutColours(layout);
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t columns = ViewState.Columns;
  const uint64_t tiles = uint64_t{ViewState.Rows} * columns;
  const uint64_t tileBytes = BytesPerTile();
  const uint64_t need = LayoutTileReadBytes(layout, width, height);
  const uint64_t loaded = LoadedBytes();
  const bool straight = FillsLinesStraight(bitmap);
  const ClipArea clip = ClipAreaOf(bitmap);
  const PlanePlan plan = PlanOf(layout, width, height);
  const bool rowsWhole = LayoutRowPixels(layout, width) == width && width <= kViewWidth;
  for (uint64_t t = 0; t < tiles; ++t) {
    const uint64_t i = t / columns;
    const uint64_t j = t % columns;
    const uint64_t start = TileStart(tileBytes, i, j);
    // Every pixel reads from its tile's first byte on, and later tiles start later still.
    if (tileBytes > 0 && IsPastDataEnd(start)) {
      return;
    }
    const int64_t x = static_cast<int64_t>(j * width);
    const int64_t y = static_cast<int64_t>(i * height);
    const bool inside = x >= clip.Left && x + static_cast<int64_t>(width) <= clip.Right &&
                        y >= clip.Top && y + static_cast<int64_t>(height) <= clip.Bottom;
    if (straight && inside && rowsWhole && need > 0 && start + need <= loaded) {
      FillWholeTile(bitmap, layout, plan, DataBuffer.Block + start, width, height, x, y);
    } else {
      DrawLayoutTile(bitmap, layout, start, straight, x, y);
    }
  }
}
