// The File menu's Export Bitmap.
#pragma once

#include "platform/platform.h"

// Chooses a name with BitmapFileDialog and writes the page being viewed there as an
// uncompressed bitmap file. Reports "Error saving file"; nothing is redrawn.
void ExportBitmap(WindowHandle window);
