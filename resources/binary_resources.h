#pragma once

#include "platform/resource_types.h"

// Icon 101 in the icon-file form (two 8-bit images with masks, 32x32 and 48x48), and
// bitmap 103 in the bitmap-file form (96x96, 24 bits, bottom-up).
extern const BinaryResource ProgramIconResource;
extern const BinaryResource AboutBitmapResource;
