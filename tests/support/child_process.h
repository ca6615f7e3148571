// Running part of a test in a child process of its own: for what must not touch the test
// process itself (dropped privileges, a file-size limit, a private mount).
#pragma once

#include <functional>

// Forks, runs body in the child and puts the child's wait status in *status. The child leaves
// through _exit, with 1 when a check in body failed and 0 otherwise, so the test program's
// exit handlers never run twice; body may _exit with a code of its own. A fork or wait that
// fails the calling test: call it inside ASSERT_NO_FATAL_FAILURE.
void RunInChildProcess(const std::function<void()>& body, int* status);
