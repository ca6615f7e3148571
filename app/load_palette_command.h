// The File menu's Load Palette.
#pragma once

#include "platform/platform.h"

// Chooses a 768-byte colour-table file with PaletteFileDialog, replaces the Palette from it
// and redraws. Reports "Error loading file" or "Not a palette file", changing nothing.
void LoadPaletteFile(WindowHandle window);
