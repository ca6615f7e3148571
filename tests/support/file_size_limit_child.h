// A file-size limit as a user's shell sets it (`ulimit -f`): a write past it raises SIGXFSZ,
// whose default action ends the process, so the run happens in a child process of its own.
#pragma once

#include <sys/resource.h>

#include <functional>

// In a child process, runs `limited` with the file-size limit at `bytes` and SIGXFSZ at its
// default action, then lifts the limit again and runs `after`. The calling test fails when
// the child was ended by a signal or its checks failed; everything to check must be checked
// inside the two actions.
void RunInChildWithFileSizeLimit(rlim_t bytes, const std::function<void()>& limited,
                                 const std::function<void()>& after);
