#include <io.h>

#include <cstdint>

#include "tests/support/open_descriptors.h"

namespace {

// Far more than a test ever holds; the C library's own table is smaller still.
constexpr int kDescriptorsCounted = 8192;

}  // namespace

// The program's files are held through the C library's descriptors, each naming a handle.
int OpenDescriptors() {
  int count = 0;
  for (int descriptor = 0; descriptor < kDescriptorsCounted; ++descriptor) {
    if (_get_osfhandle(descriptor) != -1) {
      ++count;
    }
  }
  return count;
}
