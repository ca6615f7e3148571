#include "tests/support/file_size_limit_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/support/child_process.h"

void RunInChildWithFileSizeLimit(rlim_t bytes, const std::function<void()>& limited,
                                 const std::function<void()>& after) {
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  ASSERT_LE(bytes, previous.rlim_max) << "the hard file-size limit is lower still";
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(RunInChildProcess(
      [&] {
        const rlimit limit{bytes, previous.rlim_max};
        if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
          std::fprintf(stderr, "cannot set the file-size limit\n");
          _exit(2);
        }
        limited();
        if (setrlimit(RLIMIT_FSIZE, &previous) != 0) {
          std::fprintf(stderr, "cannot lift the file-size limit\n");
          _exit(2);
        }
        after();
      },
      &status));
  ASSERT_FALSE(WIFSIGNALED(status)) << "the program was ended by " << strsignal(WTERMSIG(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run under the file-size limit failed (see above)";
}
