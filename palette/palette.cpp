#include "palette/palette.h"

#include <allegro.h>

PaletteEntry Palette[kPaletteEntries];

void InitDefaultPalette() {
  // Entry 255 is not the library's on purpose: it is black, whatever a palette loaded before
  // in the same process left there.
  for (int i = 0; i < kPaletteEntries - 1; ++i) {
    Palette[i].Red = default_palette[i].r;
    Palette[i].Green = default_palette[i].g;
    Palette[i].Blue = default_palette[i].b;
  }
  Palette[kPaletteEntries - 1] = PaletteEntry{0, 0, 0, 0};
}
