#include "view/view_state.h"

#include <algorithm>

#include "view/view_layout.h"

ViewStateRecord ViewState = kInitialViewState;

namespace {

// Loaded values are kept nonzero (see the settings reader); guard anyway so a divisor of 0
// can never reach the arithmetic.
uint32_t WholeTilesAcross() {
  return ViewState.TileWidth == 0 ? 0 : kViewWidth / ViewState.TileWidth;
}

uint32_t WholeTilesDown() {
  return ViewState.TileHeight == 0 ? 0 : kViewHeight / ViewState.TileHeight;
}

}  // namespace

uint32_t TileBytesOf(uint8_t bpp, uint16_t tileWidth, uint16_t tileHeight) {
  const uint32_t area = static_cast<uint32_t>(tileWidth) * static_cast<uint32_t>(tileHeight);
  if (bpp >= 1 && bpp <= 8) {
    return area / (8u / bpp);
  }
  if (bpp == 24) {
    return area * 4u;
  }
  return area * (bpp / 8u);
}

uint32_t BytesPerTile() {
  if (const PixelLayout* layout = ActiveViewLayout()) {
    return LayoutTileBytes(*layout, ViewState.TileWidth, ViewState.TileHeight);
  }
  return TileBytesOf(ViewState.BppMode, ViewState.TileWidth, ViewState.TileHeight);
}

uint32_t BytesPerRow() {
  return BytesPerTile() * ViewState.Columns;
}

uint32_t BytesPerPage() {
  return BytesPerRow() * ViewState.Rows;
}

void RecomputeGrid() {
  ViewState.Rows = static_cast<uint16_t>(WholeTilesDown());
  const uint32_t fitting = WholeTilesAcross();
  const uint32_t columns = ViewState.AutoAdjustColumns != 0
                               ? fitting
                               : std::min<uint32_t>(ViewState.DesiredColumns, fitting);
  // The 8-bit count cannot hold more than 255; only a tile width below 3 would ask for more,
  // and the settings reader does not let one in.
  ViewState.Columns = static_cast<uint8_t>(std::min<uint32_t>(columns, 255));
}
