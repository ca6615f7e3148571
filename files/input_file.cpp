// What reading a file takes on every system: the C library's own reads.
#include "files/input_file.h"

size_t ReadInputBytes(std::FILE* file, uint8_t* bytes, size_t count) {
  size_t total = 0;
  while (total < count) {
    const size_t got = std::fread(bytes + total, 1, count - total, file);
    if (got == 0) {
      break;
    }
    total += got;
  }
  return total;
}
