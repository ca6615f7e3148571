// Drawing a whole page of tiles into a bitmap, the way each tile alone would be drawn but
// faster: the tiles whose bytes are all loaded are written line by line across the page.
#pragma once

#include <cstdint>

struct BITMAP;

// Clears the bitmap to colour 0 and draws the page's Rows x Columns tiles in it, tile (i, j)
// from TileStart at (j x TileWidth, i x TileHeight), each as DrawTile draws it, with colours
// prepared for the page. In a 24-bit memory bitmap the tiles whose bytes are all loaded are
// written line by line across the page and only what they leave is cleared; the picture is
// the same. Nothing but the clear for a BppMode that is none of the six formats.
void ClearAndDrawPage(BITMAP* bitmap);

// How the last ClearAndDrawPage wrote its lines of whole tiles: not at all (none were
// whole, or the bitmap is not one they can be written into), with the plain conversions, or
// four pixels at a time with SSSE3's shuffles (16 and 24 bits, the two usual layouts, on a
// processor that has it). Tells the tests which path a page took.
// The tiles at the start of the page, of Rows x Columns, each of whose `need` bytes from its
// first on are loaded: the ones that can be written without a test a pixel.
uint64_t WholeTilesReading(uint64_t need);
// Colour 0 in every byte of a 24-bit memory bitmap but those the first `whole` tiles of the
// page are about to cover.
void ClearAroundWholeTiles(BITMAP* bitmap, uint64_t whole);

enum class PageLines : uint8_t { None, Plain, Ssse3 };
PageLines LastPageLines();
