// The page the view shows, encoded as an uncompressed bitmap file: its size, pixel format
// and pixels come from the ViewState, the DataBuffer and the Palette, never from the screen.
#pragma once

#include "files/bitmap_headers.h"
#include "files/byte_sink.h"

// Both records for the current page.
void FillPageHeaders(BitmapFileHeader* fileHeader, BitmapInfoHeader* infoHeader);
// The whole file: headers, colour table and, for the six pixel formats, the pixel lines,
// top line first. Flushes the sink at the end.
void WritePageBitmap(ByteSink* sink);
