// Writing the page being viewed to a bitmap file.
#pragma once

// Writes the page (files/page_bitmap.h) to the path, replacing an old file only once the new
// one is whole. False when the path cannot be written or a write failed; an old file is then
// as it was.
bool WritePageBitmapFile(const char* path);
