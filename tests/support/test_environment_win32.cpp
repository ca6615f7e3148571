#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_environment.h"

// The wide environment is the one the program reads (files/system_paths.h); setting it also
// updates the narrow copy.
void SetTestVariable(const char* name, const char* value) {
  const std::wstring wideName = std::filesystem::u8path(name).wstring();
  const std::wstring wideValue =
      value == nullptr ? std::wstring() : std::filesystem::u8path(value).wstring();
  _wputenv_s(wideName.c_str(), wideValue.c_str());
}

// A full path of at most 259 characters and its terminating null: the folder, its separator
// and the name.
size_t LongestFileNameIn(const std::string& folder) {
  constexpr size_t kMaxPath = 260;
  return std::min<size_t>(255, kMaxPath - 2 - folder.size());
}

const char* TextLineEnd() {
  return "\r\n";
}

// In binary mode, as a descriptor the program writes an image to must be.
bool OpenPipe(int ends[2]) {
  return _pipe(ends, 1 << 16, _O_BINARY) == 0;
}
