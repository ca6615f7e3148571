// The File menu's Import Bitmap.
#pragma once

#include "platform/platform.h"

// Chooses a file with BitmapFileDialog and reports the first problem found in its two
// headers. Imports nothing, and a file that passes closes without a word.
void CheckImportBitmap(WindowHandle window);
