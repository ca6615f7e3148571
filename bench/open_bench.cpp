// Open of a 1 GiB file (OpenDataFile through the file dialog) against its floors in the same
// iterations, the file warm in the page cache for all: `cat FILE >/dev/null` (the kernel's
// copy alone, into a buffer that stays in the cache) and malloc with one read call; and the
// peak memory of the Open, measured in a process of its own. Run it on two processors too
// (scripts/bench.sh does) to see the Open against one read there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/bench_folder.h"
#include "data/data_buffer.h"
#include "app/data_file_commands.h"
#include "files/input_file.h"
#include "platform/scripted/scripted_platform.h"

namespace {

constexpr uint64_t kFileBytes = uint64_t{1} << 30;
constexpr uint64_t kMiB = uint64_t{1} << 20;

BenchFolder* Folder = nullptr;
std::string DataPath;

bool WriteDataFile() {
  const int descriptor = open(DataPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    return false;
  }
  std::vector<uint8_t> chunk(16 * kMiB);
  std::mt19937 random(7);
  for (uint8_t& byte : chunk) {
    byte = static_cast<uint8_t>(random());
  }
  bool written = true;
  for (uint64_t done = 0; done < kFileBytes && written; done += chunk.size()) {
    // Each chunk differs from the last, so no two stretches of the file are alike.
    chunk[done / chunk.size()] ^= 0x5A;
    written = write(descriptor, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
  }
  return close(descriptor) == 0 && written;
}

// One read request for the whole file into a new block: the count read, or -1.
int64_t ReadWholeFile(uint8_t** block) {
  *block = static_cast<uint8_t*>(std::malloc(kFileBytes));
  const int descriptor = open(DataPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (*block == nullptr || descriptor < 0) {
    return -1;
  }
  const ssize_t got = read(descriptor, *block, kFileBytes);
  close(descriptor);
  return got;
}

bool OpenThroughTheDialog() {
  scripted::QueueFileChoice(DataPath);
  OpenDataFile(MainWindow);
  return DataBuffer.Block != nullptr && DataBuffer.Count == kFileBytes;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The real cat, its output to /dev/null: true when it read the file and ended well.
bool CatFile() {
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0) {
      _exit(127);
    }
    execlp("cat", "cat", DataPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Each iteration opens the file both ways, so both meet the same machine; the blocks are
// released outside the timing. The time reported is the Open's.
void OpenFile(benchmark::State& state) {
  double openSeconds = 0.0;
  double readSeconds = 0.0;
  double catSeconds = 0.0;
  for (auto _ : state) {
    ReleaseDataBuffer();
    Clock::time_point start = Clock::now();
    const bool opened = OpenThroughTheDialog();
    const double open = SecondsSince(start);
    state.SetIterationTime(open);
    openSeconds += open;
    ReleaseDataBuffer();

    uint8_t* block = nullptr;
    start = Clock::now();
    const int64_t got = ReadWholeFile(&block);
    readSeconds += SecondsSince(start);
    std::free(block);

    start = Clock::now();
    const bool catted = CatFile();
    catSeconds += SecondsSince(start);
    if (!opened || got != static_cast<int64_t>(kFileBytes) || !catted) {
      state.SkipWithError("the file was not read whole");
      break;
    }
  }
  ReleaseDataBuffer();
  const double opens = static_cast<double>(state.iterations());
  state.counters["open_ms"] = 1e3 * openSeconds / opens;
  state.counters["read_ms"] = 1e3 * readSeconds / opens;
  state.counters["times_read"] = openSeconds / readSeconds;
  state.counters["cat_ms"] = 1e3 * catSeconds / opens;
  state.counters["times_cat"] = openSeconds / catSeconds;
  state.counters["parts"] = static_cast<double>(InputPartsFor(kFileBytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileBytes));
}

// The kilobytes of the "VmHWM:" line of /proc/self/status: the most memory the process ever
// held resident, everything it holds counted.
int64_t PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtoll(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

// A child process that does nothing but the Open, started with no file loaded; it reports
// its peak through a pipe.
int64_t PeakOfAnOpenKiB() {
  int ends[2];
  if (pipe(ends) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const int64_t peak = OpenThroughTheDialog() ? PeakResidentKiB() : -1;
    const bool sent = write(ends[1], &peak, sizeof(peak)) == sizeof(peak);
    _exit(sent ? 0 : 1);
  }
  close(ends[1]);
  int64_t peak = -1;
  if (child < 0 || read(ends[0], &peak, sizeof(peak)) != sizeof(peak)) {
    peak = -1;
  }
  close(ends[0]);
  int status = 0;
  if (child > 0) {
    waitpid(child, &status, 0);
  }
  return peak;
}

void OpenPeakMemory(benchmark::State& state) {
  ReleaseDataBuffer();
  int64_t peak = -1;
  for (auto _ : state) {
    peak = PeakOfAnOpenKiB();
  }
  if (peak < 0) {
    state.SkipWithError("the child process did not report its peak");
    return;
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  state.counters["file_MiB"] = static_cast<double>(kFileBytes / kMiB);
  state.counters["allowed_MiB"] = static_cast<double>(kFileBytes / kMiB + 64);
  state.counters["within_limit"] =
      static_cast<uint64_t>(peak) * 1024 <= kFileBytes + 64 * kMiB ? 1.0 : 0.0;
}

BENCHMARK(OpenFile)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

bool SetUp() {
  if (Folder->Path.empty()) {
    return false;
  }
  DataPath = Folder->File("gigabyte.bin");
  scripted::Reset();
  scripted::SetModulePath(Folder->File("tessarine"));
  if (!WriteDataFile() || !StartUp(PlatformProgramInstance(), SW_SHOWNORMAL)) {
    return false;
  }
  // Into the page cache before anything is timed.
  uint8_t* block = nullptr;
  const bool warm = ReadWholeFile(&block) == static_cast<int64_t>(kFileBytes);
  std::free(block);
  return warm;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchFolder folder;
  Folder = &folder;
  if (!SetUp()) {
    std::fprintf(stderr, "cannot set up the 1 GiB file in %s\n", folder.Path.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseDataBuffer();
  return 0;
}
