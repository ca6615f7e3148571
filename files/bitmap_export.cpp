#include "files/bitmap_export.h"
void ExportBitmap(WindowHandle) {}
