// The library's `screen` bitmap as the picture the window paints.
#pragma once

#include <QImage>

struct BITMAP;

// Makes *image a copy of the bitmap's pixels (Format_RGB32, the bitmap's size). The image's
// buffer is reused when the size already matches, since this runs on every presentation.
void CopyBitmapToImage(BITMAP* bitmap, QImage* image);
