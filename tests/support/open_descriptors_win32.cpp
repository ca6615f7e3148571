#include <windows.h>

#include <cstdint>

#include "tests/support/open_descriptors.h"

namespace {

// Handle values are multiples of four, handed out from the bottom; a test holds a few dozen.
constexpr uintptr_t kHandlesProbed = 0x10000;

}  // namespace

// Every file is held through a handle of the process's, whether or not the C library has a
// descriptor for it; the system's own count of them is not kept everywhere (Wine gives 0), so
// each value is asked about in turn.
int OpenDescriptors() {
  int count = 0;
  for (uintptr_t value = 4; value < kHandlesProbed; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      ++count;
    }
  }
  return count;
}
