// The import check of a bitmap file: its two headers tested, nothing imported.
#pragma once

// The message for the first problem found in the file at the path: "Error opening file" when
// it cannot be opened as a file of known length, else the first header test that fails
// (files/bitmap_header_check.h). Null when every test passes. Only the two headers are read.
const char* BitmapFileProblem(const char* path);
