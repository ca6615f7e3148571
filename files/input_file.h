// Opening a path for reading as a file of known length, without ever blocking.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens the path byte-exact for reading when it names a regular file, or a block device
// that reports its size, and gives its length. Null when the path is missing, unreadable,
// or something else (a folder, a FIFO, a socket, a character device): such a path has no
// length to read, and opening a FIFO could wait forever for a writer.
std::FILE* OpenInputFile(const char* path, uint64_t* length);
