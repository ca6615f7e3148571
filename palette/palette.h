// The program's one colour table: 256 entries of 6-bit red, green and blue and a pad byte.
// A component v is shown as the 8-bit value v * 4, so the brightest is 252, not 255.
#pragma once

#include <cstdint>

struct PaletteEntry {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Pad;  // stays 0
};

// A colour as shown: 8-bit components.
struct Colour {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
};

inline constexpr int kPaletteEntries = 256;

extern PaletteEntry Palette[kPaletteEntries];

// Copies entries 0 to 254 of the graphics library's default palette; entry 255 is black.
void InitDefaultPalette();

// The colour an entry shows: each 6-bit component times 4.
inline Colour PaletteColour(uint8_t index) {
  const PaletteEntry& entry = Palette[index];
  return Colour{static_cast<uint8_t>(entry.Red * 4), static_cast<uint8_t>(entry.Green * 4),
                static_cast<uint8_t>(entry.Blue * 4)};
}
