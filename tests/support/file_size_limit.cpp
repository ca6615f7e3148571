#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>
#include <signal.h>

void RunWithFileSizeLimit(rlim_t bytes, const std::function<void()>& action) {
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const rlimit limit{bytes, previous.rlim_max};
  void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_NE(previousHandler, SIG_ERR);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    signal(SIGXFSZ, previousHandler);
    FAIL() << "cannot lower the file-size limit";
  }
  action();
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
  signal(SIGXFSZ, previousHandler);
}
