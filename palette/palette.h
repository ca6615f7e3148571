// The program's one colour table: 256 entries of 6-bit red, green and blue and a pad byte.
// A component v is shown as the 8-bit value v * 4.
#pragma once

#include <cstdint>

struct PaletteEntry {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Pad;  // stays 0
};

inline constexpr int kPaletteEntries = 256;

extern PaletteEntry Palette[kPaletteEntries];

// Copies entries 0 to 254 of the graphics library's default palette; entry 255 stays black.
void InitDefaultPalette();
