#include "palette/palette_file.h"
void LoadPaletteFile(WindowHandle) {}
