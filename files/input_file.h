// Opening a path for reading as a file of known length, without ever blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens the path byte-exact for reading when it names a regular file, or a block device
// that reports its size, and gives its length. Null when the path is missing, unreadable,
// or something else (a folder, a FIFO, a socket, a character device): such a path has no
// length to read, and opening a FIFO could wait forever for a writer.
std::FILE* OpenInputFile(const char* path, uint64_t* length);

// Reads until count bytes are in or the file gives no more: the number actually read, which
// is short only at the file's end or on a read error.
size_t ReadInputBytes(std::FILE* file, uint8_t* bytes, size_t count);
