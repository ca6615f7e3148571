// The view the key and wheel tests start from: 8 x 8 tiles at 8 bits per pixel, fitted to
// 80 columns by 60 rows, and the steps it moves by.
#pragma once

#include <cstdint>

#include "view/view_state.h"

inline constexpr uint32_t kTile = 64;
inline constexpr uint32_t kRow = 64 * 80;
inline constexpr uint32_t kPage = 64 * 80 * 60;

// Records read {TileWidth, TileHeight, BppMode, Columns, DesiredColumns, AutoAdjustColumns,
// ViewOffset, Rows}.
constexpr ViewStateRecord Fitted8x8(uint32_t offset) {
  return {8, 8, 8, 80, 1, 1, offset, 60};
}
