#include "palette/palette.h"
PaletteEntry Palette[kPaletteEntries];
void InitDefaultPalette() {}
