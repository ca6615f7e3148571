// A disk that really fills up: a small in-memory filesystem mounted on a test's folder, in a
// mount namespace of a child process of its own, so the mount is gone when the child ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Mounts a filesystem of `bytes` on the (empty) folder and runs body in a child process that
// sees it; the calling test fails when the child's body failed. `mounted` tells whether the
// body ran: mounting needs the right to make mounts (CAP_SYS_ADMIN, as root usually has), and
// without it nothing runs. Everything the body checks must be checked inside it.
void RunOnSmallFilesystem(const std::string& folder, size_t bytes,
                          const std::function<void()>& body, bool* mounted);
