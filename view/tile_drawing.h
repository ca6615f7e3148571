// Tiles drawn a row at a time. The colours are formed with makecol once for a whole page, and
// the rows of a 24-bit memory bitmap are filled with the very bytes putpixel would write, so
// the picture is the one the per-pixel decoders draw, pixel for pixel.
#pragma once

#include <cstdint>

struct BITMAP;

// Forms the colours the BppMode's tiles can show: its Palette entries, or the components of
// the direct formats. Tiles drawn after the Palette changes need it called again.
void PrepareTileColours(uint8_t bppMode);

// Draws one tile exactly as the BppMode's decoder does, with the colours last prepared for
// that mode. Nothing is drawn for a mode without a decoder.
void DrawPreparedTile(uint8_t bppMode, uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
