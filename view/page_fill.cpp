// A page's tiles follow one another in the data, so the tiles that have every byte loaded are
// the first ones in reading order. Those are written line by line across the page; only what
// they leave uncovered is cleared, and the rest of the tiles go through DrawTile.
#include "view/page_fill.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/data_buffer.h"
#include "view/pixel_formats.h"
#include "view/pixel_groups_ssse3.h"
#include "view/pixel_stores.h"
#include "view/tile_colours.h"
#include "view/tile_decoders.h"
#include "view/view_state.h"

namespace {

PageLines LastLines = PageLines::None;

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
  return WholeTilesReading(RowStart(format, height - 1, width) + RowBytesRead(format, full));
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

// The two ways of converting one tile's line of pixels into stored bytes.
template <uint8_t kMode, Layout kLayout>
struct PlainLines {
  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* bytes, uint64_t count) {
    FillWholeLine<kMode, kLayout>(out, bytes, count);
  }
};

#if defined(TESSARINE_SSSE3_LINES)
template <uint8_t kMode, Layout kLayout>
struct Ssse3Lines {
  [[gnu::target("ssse3")]] static void Fill(uint8_t* out, const uint8_t* bytes, uint64_t count) {
    FillLineSsse3<kMode, kLayout>(out, bytes, count);
  }
};
#endif

// Tile row `row` of the page's first `whole` tiles, one pixel line at a time, each tile's
// line converted by Lines. A kWidth other than 0 is the tile width, known to the compiler so
// that it unrolls the common ones.
template <typename Lines, uint8_t kMode, uint16_t kWidth>
[[gnu::always_inline]] inline void WalkTileRow(BITMAP* bitmap, uint64_t row, uint64_t tilesInRow) {
  const PixelFormat& format = kFormat<kMode>;
  const uint64_t width = kWidth != 0 ? kWidth : ViewState.TileWidth;
  const uint64_t tileBytes = BytesPerTile();
  const uint8_t* tiles = DataBuffer.Block + TileStart(tileBytes, row, 0);
  for (uint64_t y = 0; y < ViewState.TileHeight; ++y) {
    uint8_t* line = bitmap->line[row * ViewState.TileHeight + y];
    const uint8_t* bytes = tiles + RowStart(format, y, width);
    for (uint64_t j = 0; j < tilesInRow; ++j) {
      Lines::Fill(line + 3 * width * j, bytes + tileBytes * j, width);
    }
  }
}

// The row fillers: one walk, each with its conversion inlined into it.
template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
[[gnu::flatten]] void FillTileRowPlain(BITMAP* bitmap, uint64_t row, uint64_t tilesInRow) {
  WalkTileRow<PlainLines<kMode, kLayout>, kMode, kWidth>(bitmap, row, tilesInRow);
}

#if defined(TESSARINE_SSSE3_LINES)
template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
[[gnu::target("ssse3"), gnu::flatten]] void FillTileRowSsse3(BITMAP* bitmap, uint64_t row,
                                                             uint64_t tilesInRow) {
  WalkTileRow<Ssse3Lines<kMode, kLayout>, kMode, kWidth>(bitmap, row, tilesInRow);
}
#endif

// The shuffles place components by the two usual layouts only.
template <uint8_t kMode, Layout kLayout>
PageLines LinesFor() {
#if defined(TESSARINE_SSSE3_LINES)
  if (kMode >= 16 && kLayout != Layout::Tables && HasSsse3()) {
    return PageLines::Ssse3;
  }
#endif
  return PageLines::Plain;
}

template <uint8_t kMode, Layout kLayout, uint16_t kWidth>
void FillWholeTilesOfWidth(BITMAP* bitmap, uint64_t whole) {
  const uint64_t columns = ViewState.Columns;
  LastLines = LinesFor<kMode, kLayout>();
  for (uint64_t row = 0; row * columns < whole; ++row) {
    const uint64_t tiles = std::min(columns, whole - row * columns);
#if defined(TESSARINE_SSSE3_LINES)
    if constexpr (kMode >= 16 && kLayout != Layout::Tables) {
      if (LastLines == PageLines::Ssse3) {
        FillTileRowSsse3<kMode, kLayout, kWidth>(bitmap, row, tiles);
        continue;
      }
    }
#endif
    FillTileRowPlain<kMode, kLayout, kWidth>(bitmap, row, tiles);
  }
}

// Tiles 8 and 16 pixels wide, the sizes most graphics are laid out in, get loops of their own.
void FillWholeTiles(BITMAP* bitmap, uint64_t whole) {
  InPixelMode(ViewState.BppMode, [&]<uint8_t kMode, Layout kLayout>() {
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
  });
}

}  // namespace

uint64_t WholeTilesReading(uint64_t need) {
  const uint64_t tiles = uint64_t{ViewState.Rows} * ViewState.Columns;
  const uint64_t loaded = LoadedBytes();
  const uint64_t first = TileStart(0, 0, 0);
  if (tiles == 0 || first + need > loaded) {
    return 0;
  }
  const uint64_t tileBytes = BytesPerTile();
  return tileBytes == 0 ? tiles : std::min(tiles, (loaded - first - need) / tileBytes + 1);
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

void ClearAndDrawPage(BITMAP* bitmap) {
  LastLines = PageLines::None;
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

PageLines LastPageLines() {
  return LastLines;
}
