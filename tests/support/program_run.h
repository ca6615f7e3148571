// Running a real program of the build as a test's child process: its arguments, what it
// printed on standard output and standard error, and how it ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
  int Status = -1;  // the exit status; -1 when it did not exit normally
  std::vector<uint8_t> Output;
  std::string Errors;
};

// Runs program with the arguments (argv[0] is the program), standard input from /dev/null and
// both outputs caught in files of `folder`, and waits for it. A spawn that fails the calling
// test: call it inside ASSERT_NO_FATAL_FAILURE or check Status.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder);
