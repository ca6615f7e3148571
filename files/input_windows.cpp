#include "files/input_windows.h"

#include <algorithm>
#include <cstring>

#include "files/input_file.h"

namespace {

constexpr uint64_t kReadAhead = uint64_t{1} << 20;

// Fills the buffer from `position` with at least `wanted` bytes where the file has them,
// keeping the part of the old window that the new one starts in.
bool Refill(InputWindows* windows, uint64_t position, uint64_t wanted) {
  const uint64_t bufferEnd = windows->BufferStart + windows->BufferCount;
  uint64_t kept = 0;
  if (position >= windows->BufferStart && position < bufferEnd) {
    kept = bufferEnd - position;
    std::memmove(windows->Buffer.data(), windows->Buffer.data() + (position - windows->BufferStart),
                 kept);
  }
  const uint64_t size = std::min(std::max(wanted, kReadAhead), windows->Length - position);
  if (windows->Buffer.size() < size) {
    windows->Buffer.resize(size);
  }
  uint64_t got = 0;
  const bool read = ReadInputAt(fileno(windows->File), windows->Buffer.data() + kept, size - kept,
                                position + kept, &got);
  windows->BufferStart = position;
  windows->BufferCount = read ? kept + got : 0;
  return read;
}

uint64_t ReadWindow(void* target, uint64_t position, uint64_t count, const uint8_t** bytes) {
  return ReadInputWindow(static_cast<InputWindows*>(target), position, count, bytes);
}

}  // namespace

bool OpenInputWindows(const char* path, InputWindows* windows) {
  *windows = InputWindows{nullptr, 0, {}, 0, 0, false};
  windows->File = OpenInputFile(path, &windows->Length);
  if (windows->File == nullptr) {
    return false;
  }
  ExpectSequentialReads(windows->File);
  return true;
}

uint64_t ReadInputWindow(InputWindows* windows, uint64_t position, uint64_t count,
                         const uint8_t** bytes) {
  *bytes = nullptr;
  if (windows->Failed || windows->File == nullptr || position >= windows->Length) {
    return 0;
  }
  const uint64_t wanted = std::min(count, windows->Length - position);
  const bool inBuffer = position >= windows->BufferStart &&
                        position - windows->BufferStart + wanted <= windows->BufferCount;
  if (!inBuffer && !Refill(windows, position, wanted)) {
    windows->Failed = true;
    return 0;
  }
  const uint64_t given = std::min(wanted, windows->BufferStart + windows->BufferCount - position);
  *bytes = given > 0 ? windows->Buffer.data() + (position - windows->BufferStart) : nullptr;
  return given;
}

ByteSource InputWindowsSource(InputWindows* windows) {
  return ByteSource{ReadWindow, windows};
}

void CloseInputWindows(InputWindows* windows) {
  if (windows->File != nullptr) {
    std::fclose(windows->File);
  }
  *windows = InputWindows{nullptr, 0, {}, 0, 0, windows->Failed};
}
