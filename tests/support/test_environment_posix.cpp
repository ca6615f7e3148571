#include <unistd.h>

#include <cstdlib>

#include "tests/support/test_environment.h"

void SetTestVariable(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

size_t LongestFileNameIn(const std::string&) {
  return 255;
}

const char* TextLineEnd() {
  return "\n";
}

bool OpenPipe(int ends[2]) {
  return pipe(ends) == 0;
}
