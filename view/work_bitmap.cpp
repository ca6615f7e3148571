#include "view/work_bitmap.h"

BITMAP* WorkBitmap = nullptr;
