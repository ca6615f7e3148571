// The process's wide command line as UTF-8 arguments, and where a windowed program's answers to
// --help and --version go: a redirected standard stream, else the console of the program
// that started it (a command prompt), else a message box (a shortcut or Explorer).
#include "platform/win32/win32_backend.h"

#include <shellapi.h>

#include "platform/process_entry.h"

namespace {

bool WriteToHandle(HANDLE handle, const std::string& text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console takes UTF-16, whatever its code page.
    const std::wstring wide = WideFromUtf8(text.c_str());
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
  DWORD written = 0;
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
         written == text.size();
}

// True when the program was started with the stream already leading to a file, pipe or console.
bool WriteToStandardStream(DWORD stream, const std::string& text) {
  const HANDLE handle = GetStdHandle(stream);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN && WriteToHandle(handle, text);
}

bool WriteToParentConsole(const std::string& text) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
    return false;
  }
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  // The prompt was printed before the program's text: start on a line of its own.
  const bool shown = WriteToHandle(console, "\r\n" + text);
  if (console != INVALID_HANDLE_VALUE) {
    CloseHandle(console);
  }
  FreeConsole();
  return shown;
}

}  // namespace

std::vector<std::string> PlatformCommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 0; i < count; ++i) {
    arguments.push_back(Utf8FromWide(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

void PlatformShowProgramText(const std::string& text, ProgramTextKind kind) {
  const DWORD stream = kind == ProgramTextKind::Problem ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  if (WriteToStandardStream(stream, text) || WriteToParentConsole(text)) {
    return;
  }
  const UINT icon = kind == ProgramTextKind::Problem ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(nullptr, WideFromUtf8(text.c_str()).c_str(), L"Tessarine", MB_OK | icon);
}
