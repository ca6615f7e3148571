// The per-pixel redraw: every pixel drawn by one makecol and one putpixel call, each pixel
// (each group of eight at 1 bit per pixel) tested on its own against the end of the data.
// The fast renderer must draw exactly what this draws; the benchmarks measure it against this.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct BITMAP;

// Draws one tile whose data starts at `start` with its top-left pixel at (x, y), the tile size
// taken from the ViewState.
using PerPixelTileDecoder = void (*)(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);

// The per-pixel decoder of a BppMode; null for any value but 1, 2, 4, 8, 16 and 24. It shares
// no code with the program's own decoders, so that it can check them.
PerPixelTileDecoder PerPixelTileDecoderFor(uint8_t bppMode);

// RenderPage drawn per pixel: clears the WorkBitmap, refits the grid, sets the window title
// and draws every tile with the per-pixel decoders.
void PerPixelRenderPage(WindowHandle window);
