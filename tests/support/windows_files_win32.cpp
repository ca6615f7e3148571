#include <windows.h>

#include <filesystem>

#include "tests/support/windows_files.h"

HeldOpenFile::HeldOpenFile(const std::string& path, bool shareReading)
    : handle_(CreateFileW(std::filesystem::u8path(path).wstring().c_str(),
                          GENERIC_READ | GENERIC_WRITE, shareReading ? FILE_SHARE_READ : 0, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldOpenFile::~HeldOpenFile() {
  if (Held()) {
    CloseHandle(handle_);
  }
}

bool HeldOpenFile::Held() const {
  return handle_ != INVALID_HANDLE_VALUE;
}

bool MarkReadOnly(const std::string& path, bool readOnly) {
  return SetFileAttributesW(std::filesystem::u8path(path).wstring().c_str(),
                            readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}
