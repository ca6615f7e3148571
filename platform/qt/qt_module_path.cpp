// The running executable's path, read from the kernel's link in full however long it is.
#include <unistd.h>

#include <string>

#include "platform/platform.h"

std::string PlatformModulePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) {
      return std::string();
    }
    // A result that fills the buffer may have been cut: try again with more room.
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}
