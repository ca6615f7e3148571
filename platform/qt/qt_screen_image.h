// The library's `screen` bitmap as the picture the window paints.
#pragma once

#include <QImage>

struct BITMAP;

// Makes *image a copy of the bitmap's pixels (Format_RGB32), each pixel enlarged to a
// `scale` x `scale` block and the image's device pixel ratio set to `scale`, so that a window
// whose pixels the desktop scales by that much paints it one to one. A scale below 1 counts
// as 1. The image's buffer is reused when the size already matches, since this runs on every
// presentation; when no image of that size can be had it is left null.
void CopyBitmapToImage(BITMAP* bitmap, QImage* image, int scale = 1);
