// The planar family: BITS (1 to 8) bit planes, stored in groups of planes interleaved row by
// row. Its reference decode and the tables its kernels read (view/planar_kernels.h).
#pragma once

#include <cstdint>

#include "view/pixel_layout.h"

// Where each plane's row 0 starts in a tile, and the step from one row to the next.
struct PlaneRows {
  uint64_t Base[8];
  uint64_t Step[8];
};
PlaneRows PlaneRowsOf(const PixelLayout& layout, uint64_t width, uint64_t height);

// The palette entry of pixel x of tile row `row`.
uint32_t PlanarPixelValue(const PixelLayout& layout, const PlaneRows& planes, const uint8_t* tile,
                          uint64_t row, uint64_t x);

// How the page's whole tiles are drawn.
enum class PlanarKernel : uint8_t { Spread, Pictures, Shuffles, ByteMasks };

// Two planes: the stored bytes of four pixels from plane 0's nibble n0 and plane 1's n1, at
// n0 | n1 << 4, the leftmost pixel from each nibble's bit 3; 4 more bytes for wider copies.
extern uint8_t QuadPictures[256][16];

// The tables the kernel reads, from the EntryWords.
void PreparePlanarTables(const PixelLayout& layout, PlanarKernel kernel);
