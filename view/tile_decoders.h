// One decoder per pixel format: each draws one tile of the DataBuffer, starting at byte
// position start, into the bitmap with its top-left pixel at (x, y), and stops at the first
// pixel whose bytes are not all inside the data. The tile size comes from the ViewState.
#pragma once

#include <cstdint>

struct BITMAP;

// True when the position is not below the DataBuffer's count (always, with nothing loaded).
// Positions are 64-bit so that a tile's start plus an offset can never wrap around.
bool IsPastDataEnd(uint64_t position);

void DrawTile1Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
void DrawTile2Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
void DrawTile4Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
void DrawTile8Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
void DrawTile16Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);
void DrawTile24Bpp(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);

using TileDecoder = void (*)(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y);

// The decoder of a BppMode; null for any value but 1, 2, 4, 8, 16 and 24, which only a
// settings file can hold.
TileDecoder TileDecoderFor(uint8_t bppMode);
