#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

void RunInChildProcess(const std::function<void()>& body, int* status) {
  // Nothing buffered before the fork may be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ASSERT_EQ(waitpid(child, status, 0), child);
}
