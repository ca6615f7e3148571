// A sheet of tiles (files/tile_sheet.h) encoded as a PNG file through libpng, with the pixels
// the view shows. The palette formats are written indexed, the Palette as the PNG's colour
// table and each pixel's own index, at 1, 2, 4 or 8 bits; 16 and 24 bits per pixel as 8-bit
// RGB. A pixel the view leaves undrawn (past the end of the data or of the range, or at 1
// bit per pixel past a row's whole bytes) is black, as on the screen: in an indexed file it
// takes a black entry of the table, one more entry when the table has none, and a sheet at
// 8 bits per pixel that needs black but whose 256 entries hold none is written as RGB.
#pragma once

#include "files/byte_sink.h"
#include "files/tile_sheet.h"

// Whether a PNG file can hold the sheet: a pixel format of the six, and 1 to 2^31 - 1
// pixels each way.
bool SheetPngFits(const TileSheet& sheet);

// Writes the whole file through the sink and flushes it. False when the sheet does not fit
// or libpng reports an error; what was written by then is not a whole file.
bool WriteSheetPng(const TileSheet& sheet, ByteSink* sink);
