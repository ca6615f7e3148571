#pragma once

#include "platform/platform.h"

// Import Bitmap: chooses a file with BitmapFileDialog and reports the first problem found
// in its two headers. Imports nothing.
void CheckImportBitmap(WindowHandle window);
