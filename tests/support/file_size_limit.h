// Making writes fail partway, as on a full disk: the process's file-size limit, lowered for
// the length of one action.
#pragma once

#include <sys/resource.h>

#include <functional>

// Runs the action with the file-size limit at `bytes` and SIGXFSZ ignored, so a write past
// the limit fails instead of ending the test; both are back as they were before it returns.
// A limit that cannot be set fails the test without running the action: call it inside
// ASSERT_NO_FATAL_FAILURE.
void RunWithFileSizeLimit(rlim_t bytes, const std::function<void()>& action);
