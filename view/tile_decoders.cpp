#include "view/tile_decoders.h"

#include "files/data_buffer.h"
#include "view/tile_drawing.h"

bool IsPastDataEnd(uint64_t position) {
  // With no block there are no bytes, whatever the count says.
  return DataBuffer.Block == nullptr || position >= DataBuffer.Count;
}

// Each decoder draws its tile alone, so it forms its colours itself; RenderPage forms them
// once for the whole page instead.
void DrawTile1Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(1);
  DrawPreparedTile(1, start, bitmap, x, y);
}

void DrawTile2Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(2);
  DrawPreparedTile(2, start, bitmap, x, y);
}

void DrawTile4Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(4);
  DrawPreparedTile(4, start, bitmap, x, y);
}

void DrawTile8Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(8);
  DrawPreparedTile(8, start, bitmap, x, y);
}

void DrawTile16Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(16);
  DrawPreparedTile(16, start, bitmap, x, y);
}

void DrawTile24Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  PrepareTileColours(24);
  DrawPreparedTile(24, start, bitmap, x, y);
}

TileDecoder TileDecoderFor(uint8_t bppMode) {
  switch (bppMode) {
    case 1:
      return DrawTile1Bpp;
    case 2:
      return DrawTile2Bpp;
    case 4:
      return DrawTile4Bpp;
    case 8:
      return DrawTile8Bpp;
    case 16:
      return DrawTile16Bpp;
    case 24:
      return DrawTile24Bpp;
    default:
      return nullptr;
  }
}
