// The fixture of the tests of the real tessarine-render: a folder of the test's own with a
// data file, a palette of the wrong size, a settings file with no pixel format of the six and
// a folder, and the program run on names in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

using Bytes = std::vector<uint8_t>;

class RenderProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(folder_.File("data.bin"), CountingBytes(50000, 3));
    WriteFileBytes(folder_.File("short.act"), Bytes(767, 1));
    WriteFileBytes(
        folder_.File("odd.ini"),
        {'[', 'V', 'i', 's', 'u', 'a', 'l', 's', 'S', 'e', 'c', 't', 'i', 'o', 'n', ']', '\n',
         'D', 'e', 'f', 'a', 'u', 'l', 't', 'B', 'P', 'P', 'M', 'o', 'd', 'e', '=', '3', '\n'});
    std::filesystem::create_directory(folder_.File("folder"));
  }

  // The names the program is given, with @NAME standing for a file of the test's folder.
  ProgramRun Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> expanded;
    for (const std::string& argument : arguments) {
      expanded.push_back(argument[0] == '@' ? folder_.File(argument.substr(1)) : argument);
    }
    return RunProgram(TESSARINE_RENDER_PROGRAM, expanded, folder_.Path());
  }

  TempFolder folder_;
};

struct ErrorCase {
  const char* Name;
  std::vector<std::string> Arguments;
  int Status;
  std::string Says;  // a part of the one line
};

inline void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.Name;
}

class RenderErrorTest : public RenderProgramTest,
                        public ::testing::WithParamInterface<ErrorCase> {};
