#include <windows.h>

#include <cstdlib>

#include "files/path_win32.h"
#include "files/system_paths.h"

namespace {

std::wstring Wide(const char* text) {
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (units <= 1) {
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), units);
  wide.resize(static_cast<size_t>(units - 1));
  return wide;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

bool PathExists(const char* path) {
  const std::wstring wide = Wide(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows' read-only flag on a folder says nothing about who may write in it, and its access
// lists are more than one call can weigh: so a file is made there, and gone again at once.
bool FolderIsWritable(const char* folder) {
  const std::wstring wide = Wide(folder);
  const DWORD attributes =
      wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  wchar_t probe[MAX_PATH];
  if (GetTempFileNameW(wide.c_str(), L"tes", 0, probe) == 0) {
    return false;
  }
  DeleteFileW(probe);
  return true;
}

bool MakeFolder(const char* folder) {
  const std::wstring wide = Wide(folder);
  return !wide.empty() &&
         (CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

std::string AbsolutePath(const char* path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) {
    return std::string();
  }
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) {
    return std::string();
  }
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) {
    return std::string();
  }
  full.resize(written);
  return Utf8Path(full);
}

size_t FileNameStart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) {
    return separator + 1;
  }
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

std::string FolderOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0) {
    return ".";
  }
  size_t end = start;
  // A drive's root keeps its separator: C:\ is a folder, C: is the drive's working folder.
  while (end > 1 && IsSeparator(path[end - 1]) && !(end == 3 && path[1] == ':')) {
    --end;
  }
  if (end == 1 && IsSeparator(path[0])) {
    return path.substr(0, 1);
  }
  return path.substr(0, end);
}

std::string EnvironmentValue(const char* name) {
  const std::wstring wide = Wide(name);
  const wchar_t* value = wide.empty() ? nullptr : _wgetenv(wide.c_str());
  return value == nullptr ? std::string() : Utf8Path(value);
}
