// Drawing a page in a pixel layout beyond the six formats (view/pixel_layout.h): the same
// page rules as the six (tiles in reading order from ViewOffset, a tile stopping at its first
// pixel whose bytes are not all loaded, colour 0 elsewhere), the same colours as makecol and
// putpixel would give, and whole tiles written straight into a 24-bit memory bitmap's lines.
#pragma once

#include "view/pixel_layout.h"

struct BITMAP;

// Clears the bitmap to colour 0 and draws the page's Rows x Columns tiles of the ViewState's
// tile size in the layout, the Palette giving indexed layouts their colours.
void ClearAndDrawLayoutPage(BITMAP* bitmap, const PixelLayout& layout);
