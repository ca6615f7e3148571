#include "tests/support/small_filesystem.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/child_process.h"

namespace {

constexpr int kCannotMount = 77;

bool MountSmallFilesystem(const std::string& folder, size_t bytes) {
  if (unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  // Private, so that nothing mounted here reaches the rest of the machine.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return false;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  return mount("tessarine-small", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
         0;
}

}  // namespace

void RunOnSmallFilesystem(const std::string& folder, size_t bytes,
                          const std::function<void()>& body, bool* mounted) {
  *mounted = false;
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(RunInChildProcess(
      [&] {
        if (!MountSmallFilesystem(folder, bytes)) {
          _exit(kCannotMount);
        }
        body();
      },
      &status));
  ASSERT_TRUE(WIFEXITED(status)) << "the run on the small filesystem ended abnormally";
  if (WEXITSTATUS(status) == kCannotMount) {
    return;
  }
  *mounted = true;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run on the small filesystem failed (see above)";
}
