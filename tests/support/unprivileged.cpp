#include "tests/support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/child_process.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

void GiveToNobody(const std::string& folder) {
  ASSERT_EQ(lchown(folder.c_str(), kNobody, kNogroup), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNogroup), 0) << entry.path();
  }
}

}  // namespace

void RunWithoutRootPrivileges(const std::string& folder, const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  GiveToNobody(folder);
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(RunInChildProcess(
      [&] {
        if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) {
          std::fprintf(stderr, "cannot drop root privileges\n");
          _exit(2);
        }
        body();
      },
      &status));
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended abnormally";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
}
