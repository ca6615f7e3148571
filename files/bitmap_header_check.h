// The tests Import Bitmap makes of a bitmap file's two headers, over the file's first bytes
// so that they can be run on any bytes at all.
#pragma once

#include <cstddef>
#include <cstdint>

// The message for the first test that fails, or null when all pass. The bytes are the start
// of the file (as many as it has, up to kBitmapHeadersBytes; any missing read as 0), and
// fileLength is the whole file's length.
const char* BitmapHeaderProblem(const uint8_t* bytes, size_t count, uint64_t fileLength);
