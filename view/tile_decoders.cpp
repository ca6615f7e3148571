#include "view/tile_decoders.h"
bool IsPastDataEnd(uint64_t) {
  return true;
}
void DrawTile1Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
void DrawTile2Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
void DrawTile4Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
void DrawTile8Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
void DrawTile16Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
void DrawTile24Bpp(uint64_t, BITMAP*, uint16_t, uint16_t) {}
