#pragma once

#include "platform/platform.h"

// Export Bitmap: chooses a name with BitmapFileDialog and writes the page being viewed as
// an uncompressed bitmap file.
void ExportBitmap(WindowHandle window);
