// The planar family's line kernels and the choice of one: eight pixels at a time from their
// planes' bytes; one plane by the 1-bit format's own kernel, the linear family's byte
// pictures; two by pictures of four pixels from the planes' nibbles; three and four by byte
// shuffles of the 16 entries' bytes (SSSE3), five to eight by SSE2's byte mask
// (view/planar_kernels_simd.h), any count by bits spread into eight entries.
#pragma once

#include <cstdint>

#include "view/pixel_layout.h"
#include "view/planar_family.h"
#include "view/tile_walk.h"

// The fastest kernel for the layout's plane count that the processor runs.
PlanarKernel PlanarKernelFor(const PixelLayout& layout);

// The page's whole tiles `width` x `height`, with the colours and tables prepared.
void FillPlanarTiles(const PixelLayout& layout, PlanarKernel kernel, const WholeTiles& tiles);

// Line y of one tile of `width` pixels (at least one) into `out`, by the kernel: for the
// tests of the kernels. A kernel the processor cannot run is not called.
void FillPlanarLine(const PixelLayout& layout, PlanarKernel kernel, uint8_t* out,
                    const uint8_t* tile, uint64_t width, uint64_t height, uint64_t y);

// For sheets: line y of `count` whole tiles `tileBytes` apart from `first`, their plane rows
// `planes`, each tile's entries `width` bytes after the last's in `entries`.
void PlanarTilesEntries(const PixelLayout& layout, const PlaneRows& planes, const uint8_t* first,
                        uint64_t count, uint64_t tileBytes, uint64_t width, uint64_t height,
                        uint64_t y, uint8_t* entries);
