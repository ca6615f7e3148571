// Start-up of the real program to its first shown window: the built `tessarine` spawned on
// the X display named by DISPLAY, timed from the spawn until its main window, titled
// "Tessarine", is mapped; then closed as the close box closes it, outside the timing.
// Measure a Release build, under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench
//
// startup_bench [--program=PATH] [benchmark flags]. PATH defaults to app/tessarine of the
// build folder this benchmark lies in. The program runs as a copy in a temporary folder, so
// the settings file it writes at exit lands there.
//
// Xlib is opened at run time (bench/x_display.h): the benchmarks link only the program's
// libraries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/bench_folder.h"
#include "bench/x_display.h"

namespace {

constexpr char kTitle[] = "Tessarine";
constexpr auto kWaitLimit = std::chrono::seconds(30);

std::string ProgramPath;  // the copy that is started

void StartUpToFirstWindow(benchmark::State& state) {
  const char* displayName = std::getenv("DISPLAY");
  if (displayName == nullptr || displayName[0] == '\0') {
    state.SkipWithError(
        "DISPLAY is not set: start-up is timed on an X display (run it under xvfb-run)");
    return;
  }
  if (!LoadXlib()) {
    state.SkipWithError("libX11.so.6 cannot be loaded");
    return;
  }
  Display* display = X.OpenDisplay(displayName);
  if (display == nullptr) {
    state.SkipWithError("the X display cannot be opened");
    return;
  }
  X.SetErrorHandler(IgnoreXError);
  X.SelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  X.Flush(display);
  for (auto _ : state) {
    const XClock::time_point start = XClock::now();
    const pid_t child = StartOnDisplay(ProgramPath);
    const Window window = child > 0 ? WaitForWindow(display, kTitle, start + kWaitLimit) : None;
    state.SetIterationTime(std::chrono::duration<double>(XClock::now() - start).count());
    if (window == None) {
      if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
      }
      state.SkipWithError("no window titled \"Tessarine\" was shown");
      break;
    }
    AskToClose(display, window);
    if (WaitForExit(child, XClock::now() + kWaitLimit) != 0) {
      state.SkipWithError("the program did not end with exit code 0 when closed");
      break;
    }
  }
  X.CloseDisplay(display);
}

BENCHMARK(StartUpToFirstWindow)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string program = TakeFlag("program", &argc, argv);
  if (program.empty()) {
    program = InBuildFolder("app/tessarine");
  }
  benchmark::Initialize(&argc, argv);
  BenchFolder folder;
  std::error_code error;
  ProgramPath = folder.File("tessarine");
  if (folder.Path.empty() || !std::filesystem::copy_file(program, ProgramPath, error)) {
    std::fprintf(stderr, "cannot copy the program %s into a temporary folder\n", program.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
