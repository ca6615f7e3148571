// Reading in parts on Linux's own terms: when no thread can start, and one part for each
// processor the process may run on.
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/input_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr size_t kPartedBytes = (size_t{1} << 20) + 13;

// Without the right to start threads, every part is still read, by the caller alone.
TEST(PartedReadFallbackTest, ReadsEveryPartWhenNoThreadCanStart) {
  TempFolder folder;
  const std::vector<uint8_t> bytes = CountingBytes(kPartedBytes);
  WriteFileBytes(folder.File("data.bin"), bytes);
  RunWithoutRootPrivileges(folder.Path(), [&] {
    int status = 0;
    RunInChildProcess(
        [&] {
          // No more processes or threads of this user than there are now.
          const rlimit none{0, 0};
          ASSERT_EQ(setrlimit(RLIMIT_NPROC, &none), 0);
          pthread_t probe;
          ASSERT_NE(pthread_create(
                        &probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr),
                    0)
              << "a thread still starts, so the fall-back is not what runs";
          uint64_t length = 0;
          std::FILE* file = OpenInputFile(folder.File("data.bin").c_str(), &length);
          ASSERT_NE(file, nullptr);
          std::vector<uint8_t> read(kPartedBytes, 0);
          EXPECT_EQ(ReadInputBytesInParts(file, read.data(), read.size(), 8), kPartedBytes);
          EXPECT_EQ(read, bytes);
          std::fclose(file);
        },
        &status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run without threads failed (see above)";
  });
}

// One part a processor the process may run on: on two, a large file is read by two threads.
TEST(InputPartsTest, OnePartAProcessorForLargeFilesOnlyAndNeverMoreThanSixteen) {
  EXPECT_EQ(InputPartsFor(0), 1u);
  EXPECT_EQ(InputPartsFor((uint64_t{32} << 20) - 1), 1u);
  EXPECT_LE(InputPartsFor(uint64_t{4} << 30), 16u);
  cpu_set_t usable;
  ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
  std::vector<int> processors;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &usable)) {
      processors.push_back(cpu);
    }
  }
  for (size_t count = 1; count <= std::min<size_t>(processors.size(), 2); ++count) {
    int status = 0;
    RunInChildProcess(
        [&] {
          cpu_set_t chosen;
          CPU_ZERO(&chosen);
          for (size_t i = 0; i < count; ++i) {
            CPU_SET(processors[i], &chosen);
          }
          ASSERT_EQ(sched_setaffinity(0, sizeof(chosen), &chosen), 0);
          EXPECT_EQ(InputPartsFor(uint64_t{1} << 30), count);
          EXPECT_EQ(InputPartsFor(uint64_t{16} << 20), 1u);
        },
        &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << count << " processors";
  }
}

}  // namespace
