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
// Xlib is opened at run time: the benchmarks link only the program's libraries.
#include <benchmark/benchmark.h>
// After the benchmark header: Xlib's macros (Bool, Status, None) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/bench_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Tessarine";
constexpr auto kWaitLimit = std::chrono::seconds(30);

std::string ProgramPath;  // the copy that is started

// The Xlib calls used, looked up in libX11 at run time.
struct XlibCalls {
  decltype(&XOpenDisplay) OpenDisplay;
  decltype(&XCloseDisplay) CloseDisplay;
  decltype(&XSelectInput) SelectInput;
  decltype(&XPending) Pending;
  decltype(&XNextEvent) NextEvent;
  decltype(&XFlush) Flush;
  decltype(&XInternAtom) InternAtom;
  decltype(&XGetWindowProperty) GetWindowProperty;
  decltype(&XGetWindowAttributes) GetWindowAttributes;
  decltype(&XSendEvent) SendEvent;
  decltype(&XSetErrorHandler) SetErrorHandler;
  decltype(&XFree) Free;
};

XlibCalls X;

template <typename Call>
bool Find(void* library, const char* name, Call* call) {
  *call = reinterpret_cast<Call>(dlsym(library, name));
  return *call != nullptr;
}

bool LoadXlib() {
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  return library != nullptr && Find(library, "XOpenDisplay", &X.OpenDisplay) &&
         Find(library, "XCloseDisplay", &X.CloseDisplay) &&
         Find(library, "XSelectInput", &X.SelectInput) && Find(library, "XPending", &X.Pending) &&
         Find(library, "XNextEvent", &X.NextEvent) && Find(library, "XFlush", &X.Flush) &&
         Find(library, "XInternAtom", &X.InternAtom) &&
         Find(library, "XGetWindowProperty", &X.GetWindowProperty) &&
         Find(library, "XGetWindowAttributes", &X.GetWindowAttributes) &&
         Find(library, "XSendEvent", &X.SendEvent) &&
         Find(library, "XSetErrorHandler", &X.SetErrorHandler) && Find(library, "XFree", &X.Free);
}

// Windows come and go while they are looked at; an error about one that has gone is no fault.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// The window's title, from _NET_WM_NAME or else WM_NAME, as bytes.
std::string WindowTitle(Display* display, Window window) {
  const Atom names[] = {X.InternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME};
  for (const Atom name : names) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (X.GetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format,
                            &count, &after, &value) == Success &&
        value != nullptr) {
      std::string title(reinterpret_cast<char*>(value), format == 8 ? count : 0);
      X.Free(value);
      if (!title.empty()) {
        return title;
      }
    }
  }
  return std::string();
}

bool IsShownMainWindow(Display* display, Window window) {
  XWindowAttributes attributes{};
  return X.GetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable && WindowTitle(display, window) == kTitle;
}

// Starts the program with the xcb platform, its output dropped; its pid, or -1.
pid_t StartProgram() {
  const pid_t child = fork();
  if (child != 0) {
    return child;
  }
  const int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string folder = std::filesystem::path(ProgramPath).parent_path().string();
  if (chdir(folder.c_str()) != 0) {
    _exit(127);
  }
  execl(ProgramPath.c_str(), ProgramPath.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Waits for a top-level window titled "Tessarine" to be shown. Every new top-level window is
// watched itself too, so its mapping is seen also under a window manager that reparents it.
Window WaitForMainWindow(Display* display, Clock::time_point deadline) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (X.Pending(display) > 0) {
      XEvent event;
      X.NextEvent(display, &event);
      if (event.type == CreateNotify) {
        const Window created = event.xcreatewindow.window;
        X.SelectInput(display, created, StructureNotifyMask);
        if (IsShownMainWindow(display, created)) {  // mapped before it was watched
          return created;
        }
      } else if (event.type == MapNotify && IsShownMainWindow(display, event.xmap.window)) {
        return event.xmap.window;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return None;
    }
    poll(&connection, 1, static_cast<int>(left));
  }
}

// The window manager's close request, which the program takes as its close box.
void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = X.InternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(X.InternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  X.SendEvent(display, window, False, NoEventMask, &event);
  X.Flush(display);
}

// The program's exit status; -1 when it had to be killed.
int WaitForExit(pid_t child, Clock::time_point deadline) {
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
  X.SetErrorHandler(IgnoreError);
  X.SelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  X.Flush(display);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const pid_t child = StartProgram();
    const Window window = child > 0 ? WaitForMainWindow(display, start + kWaitLimit) : None;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (window == None) {
      if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
      }
      state.SkipWithError("no window titled \"Tessarine\" was shown");
      break;
    }
    AskToClose(display, window);
    if (WaitForExit(child, Clock::now() + kWaitLimit) != 0) {
      state.SkipWithError("the program did not end with exit code 0 when closed");
      break;
    }
  }
  X.CloseDisplay(display);
}

BENCHMARK(StartUpToFirstWindow)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes --program=PATH out of the arguments; otherwise the program of this build folder.
std::string ChosenProgram(int* argc, char** argv) {
  constexpr char kFlag[] = "--program=";
  std::string chosen;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof(kFlag) - 1) == 0) {
      chosen = argv[i] + sizeof(kFlag) - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  if (!chosen.empty()) {
    return chosen;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / "app" / "tessarine").string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = ChosenProgram(&argc, argv);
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
