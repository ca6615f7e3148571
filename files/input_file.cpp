#include "files/input_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool KnownLength(int descriptor, const struct stat& status, uint64_t* length) {
  if (S_ISREG(status.st_mode)) {
    *length = static_cast<uint64_t>(status.st_size);
    return true;
  }
  if (S_ISBLK(status.st_mode)) {
    uint64_t bytes = 0;
    if (ioctl(descriptor, BLKGETSIZE64, &bytes) == 0) {
      *length = bytes;
      return true;
    }
  }
  return false;
}

}  // namespace

std::FILE* OpenInputFile(const char* path, uint64_t* length) {
  // Non-blocking so that a FIFO without a writer cannot hold the open; cleared again below.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !KnownLength(descriptor, status, length)) {
    close(descriptor);
    return nullptr;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) {
    fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    close(descriptor);
  }
  return file;
}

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
