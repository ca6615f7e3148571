// Colour-table palette files (.act): exactly 768 bytes, the red, green and blue of each of
// the 256 entries in turn, 8 bits each.
#pragma once

#include <cstdint>

inline constexpr uint64_t kPaletteFileBytes = 768;

enum class PaletteFileRead {
  Read,         // the Palette was replaced (or, if the file shrank while read, left whole)
  CannotOpen,   // not a readable file of known length; the Palette is unchanged
  NotAPalette,  // its length is not 768 bytes; the Palette is unchanged
};

// Replaces the Palette from the 768 bytes of a palette file: each 8-bit component becomes
// the Palette's 6-bit one, its two low bits dropped.
void DecodePaletteFile(const uint8_t* bytes);

// Reads the palette file at the path into the Palette. The length is the only test of the
// content: any 768-byte file is a palette.
PaletteFileRead ReadPaletteFile(const char* path);
