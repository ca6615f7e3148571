// Drawing one tile of the DataBuffer in the ViewState's pixel format. The colours a page can
// show are formed once, and the rows of a 24-bit memory bitmap are filled with the very bytes
// putpixel would write, so the picture is the one a makecol and a putpixel for every pixel
// would draw.
#pragma once

#include <cstdint>

struct BITMAP;

// Forms the colours tiles of the BppMode can show: its Palette entries, or the components of
// the direct formats. Tiles drawn after the Palette or the BppMode changes need it called
// again.
void PrepareTileColours();

// Draws the tile whose data starts at byte position `start` with its top-left pixel at
// (x, y), in the BppMode and tile size of the ViewState and the colours last prepared. It
// stops at the first pixel whose bytes are not all inside the data, leaving the rest of the
// tile as it was. Nothing is drawn for a BppMode that is none of the six formats.
void DrawTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);

// Clears the bitmap to colour 0 and draws the page's Rows x Columns tiles in it, tile (i, j)
// from TileStart at (j x TileWidth, i x TileHeight), each as DrawTile draws it, with colours
// prepared for the page. In a 24-bit memory bitmap the tiles whose bytes are all loaded are
// written line by line across the page and only what they leave is cleared; the picture is
// the same. Nothing but the clear for a BppMode that is none of the six formats.
void ClearAndDrawPage(BITMAP* bitmap);
