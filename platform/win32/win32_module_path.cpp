// GetModuleFileName of the executable, in full however long its path.
#include "platform/win32/win32_backend.h"

std::string PlatformModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::string();
    }
    // A result that fills the buffer was cut: try again with more room.
    if (length < path.size()) {
      return Utf8FromWide(path.data(), length);
    }
    path.resize(path.size() * 2);
  }
}
