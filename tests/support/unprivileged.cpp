#include "tests/support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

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
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) {
      std::fprintf(stderr, "cannot drop root privileges\n");
      _exit(2);
    }
    body();
    std::fflush(nullptr);
    // _exit: the child must not run the test program's exit handlers a second time.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended abnormally";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
}
