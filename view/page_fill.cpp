// A page's tiles follow one another in the data, so the tiles that have every byte loaded are
// the first ones in reading order.
#include "view/page_fill.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

#include "data/data_buffer.h"
#include "view/active_layout.h"
#include "view/colour_tables.h"
#include "view/direct_family.h"
#include "view/linear_family.h"
#include "view/pixel_stores.h"
#include "view/planar_kernels.h"
#include "view/tile_draw.h"
#include "view/view_state.h"

namespace {

PageLines LastLines = PageLines::None;

// The kernels the colours were last prepared for.
PlanarKernel Planar = PlanarKernel::Spread;
DirectKernel Direct = DirectKernel::Tables;

// The tiles at the start of the page whose every byte is loaded, when they can be written
// straight: a 24-bit memory bitmap holding the whole grid, not clipped inside it, each row of
// a tile showing every pixel. 0 otherwise.
uint64_t WholeTilesOfPage(BITMAP* bitmap, const PixelLayout& layout) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t tiles = uint64_t{ViewState.Rows} * ViewState.Columns;
  const int64_t across = static_cast<int64_t>(width * ViewState.Columns);
  const int64_t down = static_cast<int64_t>(height * ViewState.Rows);
  const ClipArea clip = ClipAreaOf(bitmap);
  const uint64_t need = LayoutTileReadBytes(layout, width, height);
  const uint64_t loaded = LoadedBytes();
  const uint64_t first = TileStart(0, 0, 0);
  if (!FillsLinesStraight(bitmap) || tiles == 0 || need == 0 || width > kViewWidth ||
      LayoutRowPixels(layout, width) != width || clip.Left != 0 || clip.Top != 0 ||
      clip.Right < across || clip.Bottom < down || bitmap->w < across || bitmap->h < down ||
      first + need > loaded) {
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

PageLines FillWholeTiles(const PixelLayout& layout, const WholeTiles& tiles) {
  switch (layout.Family) {
    case LayoutFamily::Linear:
      FillLinearTiles(layout, tiles);
      return PageLines::Plain;
    case LayoutFamily::Planar:
      FillPlanarTiles(layout, Planar, tiles);
      return Planar == PlanarKernel::ByteMasks || Planar == PlanarKernel::Shuffles
                 ? PageLines::Simd
                 : PageLines::Plain;
    case LayoutFamily::Direct:
      break;
  }
  FillDirectTiles(layout, Direct, tiles);
  return Direct == DirectKernel::Tables ? PageLines::Plain : PageLines::Simd;
}

}  // namespace

void PrepareTileColours() {
  const PixelLayout* layout = ShownLayout();
  if (layout == nullptr) {
    return;
  }
  if (layout->Family == LayoutFamily::Direct) {
    PrepareChannelColours();
    Direct = DirectKernelFor(*layout, ViewState.TileWidth);
    PrepareDirectTables(*layout, Direct);
    return;
  }
  if (layout->Family == LayoutFamily::Linear) {
    PrepareEntryColours(1u << layout->Bits);
    PrepareLinearPictures(*layout);
  } else {
    Planar = PlanarKernelFor(*layout);
    PrepareEntryColours(1u << layout->Bits);
    PreparePlanarTables(*layout, Planar);
  }
}

void ClearAndDrawPage(BITMAP* bitmap) {
  LastLines = PageLines::None;
  const PixelLayout* layout = ShownLayout();
  if (layout == nullptr) {
    clear_bitmap(bitmap);
    return;
  }
  PrepareTileColours();
  const uint64_t whole = WholeTilesOfPage(bitmap, *layout);
  const uint64_t tileBytes = BytesPerTile();
  if (whole > 0) {
    ClearAroundWholeTiles(bitmap, whole);
    const WholeTiles tiles{bitmap->line,
                           DataBuffer.Block + TileStart(0, 0, 0),
                           tileBytes,
                           ViewState.TileWidth,
                           ViewState.TileHeight,
                           ViewState.Columns,
                           whole};
    LastLines = FillWholeTiles(*layout, tiles);
  } else {
    clear_bitmap(bitmap);
  }
  const uint64_t columns = ViewState.Columns;
  const uint64_t tiles = uint64_t{ViewState.Rows} * columns;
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
