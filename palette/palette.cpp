#include "palette/palette.h"

#include <allegro.h>

PaletteEntry Palette[kPaletteEntries];

void InitDefaultPalette() {
  // Entry 255 is left out on purpose: it stays black.
  for (int i = 0; i < kPaletteEntries - 1; ++i) {
    Palette[i].Red = default_palette[i].r;
    Palette[i].Green = default_palette[i].g;
    Palette[i].Blue = default_palette[i].b;
  }
}
