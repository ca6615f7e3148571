// Palettes beyond the window's 768-byte colour table: JASC-PAL and GIMP palette text, RIFF
// PAL files, and palettes stored in a data file itself as 15-bit words or 3-byte entries.
// Every reader gives whole 8-bit colours or nothing: the Palette changes only once a whole
// palette has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "palette/palette.h"

struct PaletteColours {
  int Count;  // 1 to 256; the Palette's later entries keep their colours
  Colour Entries[kPaletteEntries];
};

// A palette file's bytes, recognised by their content: exactly 768 bytes are the colour table
// (as Load Palette reads it), else JASC-PAL text, GIMP palette text or a RIFF PAL file.
// False, with a one-line problem, for anything else or a damaged file.
bool DecodePaletteContent(const uint8_t* bytes, size_t count, PaletteColours* colours,
                          std::string* problem);

// The largest palette file read: a JASC or GIMP file of 256 entries with long names fits.
inline constexpr uint64_t kLargestPaletteFileBytes = 1u << 20;

// Reads and decodes the palette file at the path. False, with a one-line problem, when it
// cannot be read (`unreadable` then true) or is no palette.
bool ReadPaletteColours(const char* path, PaletteColours* colours, bool* unreadable,
                        std::string* problem);

// How a palette stored in a data file holds its entries.
enum class PaletteEntryFormat : uint8_t {
  Bgr555le,  // 2 bytes: a little-endian word, red in bits 4-0, green 9-5, blue 14-10
  Rgb888,    // 3 bytes: red, green, blue
  Rgb666,    // 3 bytes: red, green, blue, 6 bits each, as the Palette holds them
};

// "bgr555le", "rgb888" or "rgb666"; false for anything else.
bool ParsePaletteEntryFormat(const std::string& name, PaletteEntryFormat* format);
uint32_t PaletteEntryBytes(PaletteEntryFormat format);

// `count` entries (1 to 256) from `bytes`, which hold count x PaletteEntryBytes.
void DecodePaletteEntries(const uint8_t* bytes, PaletteEntryFormat format, int count,
                          PaletteColours* colours);

// Replaces the Palette's first Count entries, each 8-bit component's high six bits kept, as
// Load Palette keeps them.
void ApplyPaletteColours(const PaletteColours& colours);
