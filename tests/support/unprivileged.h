// Permission tests mean nothing to root, as whom the test runs in CI go: this runs a test's
// body as the unprivileged user "nobody" in a child process instead.
#pragma once

#include <functional>
#include <string>

// Runs body directly when not root. As root, gives the folder (and everything in it) to
// nobody, runs body in a child process that has dropped to nobody, and fails the calling
// test when the child's body failed.
void RunWithoutRootPrivileges(const std::string& folder, const std::function<void()>& body);
