// The 640x480 24-bit memory bitmap pages are drawn into; created and destroyed by the shell.
#pragma once

struct BITMAP;

extern BITMAP* WorkBitmap;
