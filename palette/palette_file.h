#pragma once

#include "platform/platform.h"

// Load Palette: chooses a 768-byte colour-table file with PaletteFileDialog, replaces the
// Palette from it and redraws. Reports "Error loading file" or "Not a palette file".
void LoadPaletteFile(WindowHandle window);
