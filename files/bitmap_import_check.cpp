#include "files/bitmap_import_check.h"
void CheckImportBitmap(WindowHandle) {}
