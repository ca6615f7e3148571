#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

std::wstring Wide(const std::string& text) {
  return std::filesystem::u8path(text).wstring();
}

// One argument as the C library's start-up code splits it again: quoted when it holds a space,
// a tab or a quote (or is empty), a quote escaped, and the backslashes before a quote or the
// closing quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

HANDLE OpenForChild(const std::wstring& path, bool write) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
  ProgramRun run;
  const std::string outPath = folder + "/.program-stdout";
  const std::string errPath = folder + "/.program-stderr";
  std::wstring commandLine = Quoted(Wide(program));
  for (const std::string& argument : arguments) {
    commandLine += L" " + Quoted(Wide(argument));
  }
  const HANDLE input = OpenForChild(L"NUL", false);
  const HANDLE output = OpenForChild(Wide(outPath), true);
  const HANDLE errors = OpenForChild(Wide(errPath), true);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr,
                                      TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(errors);
  if (!started) {
    ADD_FAILURE() << "cannot run " << program;
    return run;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.Status = static_cast<int>(status);
  run.Output = ReadFileBytes(outPath);
  const std::vector<uint8_t> text = ReadFileBytes(errPath);
  run.Errors.assign(text.begin(), text.end());
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}
