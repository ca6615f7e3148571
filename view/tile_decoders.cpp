#include "view/tile_decoders.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "data/data_buffer.h"
#include "view/pixel_formats.h"
#include "view/pixel_stores.h"
#include "view/tile_colours.h"
#include "view/view_state.h"

namespace {

// One tile row: where its bytes start and how many of its pixels have every byte loaded.
struct RowSpan {
  uint64_t First;
  uint64_t Drawn;
};

template <uint8_t kMode>
RowSpan SpanOf(uint64_t start, uint64_t row, uint64_t width, uint64_t loaded) {
  const PixelFormat& format = kFormat<kMode>;
  RowSpan span{start + RowStart(format, row, width), 0};
  if (span.First < loaded) {
    span.Drawn = PixelsWithData(format, RowPixels(format, width), loaded - span.First);
  }
  return span;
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

// The decoder of one pixel format. A tile stops at the first pixel whose bytes are not all
// loaded: the rest of that row and every later row stay as they are.
template <uint8_t kMode, Layout kLayout>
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

}  // namespace

void DrawTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  InPixelMode(ViewState.BppMode, [&]<uint8_t kMode, Layout kLayout>() {
    DrawTileAs<kMode, kLayout>(start, bitmap, x, y);
  });
}
