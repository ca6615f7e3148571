// What the benchmarks that run a program on the X display named by DISPLAY share: Xlib's
// calls, a program started on the display, its window found by its title when it is shown,
// and closed as its close box closes it. Xlib is opened at run time: the benchmarks link
// only the program's libraries. Include it after the benchmark header: Xlib's macros (Bool,
// Status, None) would clash with its names.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

using XClock = std::chrono::steady_clock;

// The Xlib calls used, looked up in libX11 at run time.
struct XlibCalls {
  decltype(&XOpenDisplay) OpenDisplay;
  decltype(&XCloseDisplay) CloseDisplay;
  decltype(&XSelectInput) SelectInput;
  decltype(&XPending) Pending;
  decltype(&XNextEvent) NextEvent;
  decltype(&XFlush) Flush;
  decltype(&XSync) Sync;
  decltype(&XInternAtom) InternAtom;
  decltype(&XGetWindowProperty) GetWindowProperty;
  decltype(&XGetWindowAttributes) GetWindowAttributes;
  decltype(&XSendEvent) SendEvent;
  decltype(&XSetErrorHandler) SetErrorHandler;
  decltype(&XFree) Free;
};

inline XlibCalls X;

template <typename Call>
bool FindXCall(void* library, const char* name, Call* call) {
  *call = reinterpret_cast<Call>(dlsym(library, name));
  return *call != nullptr;
}

// False when libX11.so.6 or one of its calls cannot be had.
inline bool LoadXlib() {
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  return library != nullptr && FindXCall(library, "XOpenDisplay", &X.OpenDisplay) &&
         FindXCall(library, "XCloseDisplay", &X.CloseDisplay) &&
         FindXCall(library, "XSelectInput", &X.SelectInput) &&
         FindXCall(library, "XPending", &X.Pending) &&
         FindXCall(library, "XNextEvent", &X.NextEvent) && FindXCall(library, "XFlush", &X.Flush) &&
         FindXCall(library, "XSync", &X.Sync) && FindXCall(library, "XInternAtom", &X.InternAtom) &&
         FindXCall(library, "XGetWindowProperty", &X.GetWindowProperty) &&
         FindXCall(library, "XGetWindowAttributes", &X.GetWindowAttributes) &&
         FindXCall(library, "XSendEvent", &X.SendEvent) &&
         FindXCall(library, "XSetErrorHandler", &X.SetErrorHandler) &&
         FindXCall(library, "XFree", &X.Free);
}

// Windows come and go while they are looked at; an error about one that has gone is no fault.
inline int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The window's title, from _NET_WM_NAME or else WM_NAME, as bytes.
inline std::string WindowTitle(Display* display, Window window) {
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

// The title is matched at its start: a program given a file may have put the file's offset
// after its name by the time the window's mapping is seen.
inline bool IsShownWindowTitled(Display* display, Window window, const char* title) {
  XWindowAttributes attributes{};
  return X.GetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable && WindowTitle(display, window).rfind(title, 0) == 0;
}

// Starts the program in its own folder with the xcb platform and at most one argument, its
// output dropped; its pid, or -1.
inline pid_t StartOnDisplay(const std::string& program, const char* argument = nullptr) {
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
  const std::string folder = std::filesystem::path(program).parent_path().string();
  if (chdir(folder.c_str()) != 0) {
    _exit(127);
  }
  execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
  _exit(127);
}

// Waits for a top-level window whose title starts with `title` to be shown; None when none was by
// the deadline. The root window's SubstructureNotifyMask must be selected before the program
// starts. Every new top-level window is watched itself too, so its mapping is seen also
// under a window manager that reparents it.
inline Window WaitForWindow(Display* display, const char* title, XClock::time_point deadline) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (X.Pending(display) > 0) {
      XEvent event;
      X.NextEvent(display, &event);
      if (event.type == CreateNotify) {
        const Window created = event.xcreatewindow.window;
        X.SelectInput(display, created, StructureNotifyMask);
        if (IsShownWindowTitled(display, created, title)) {  // mapped before it was watched
          return created;
        }
      } else if (event.type == MapNotify &&
                 IsShownWindowTitled(display, event.xmap.window, title)) {
        return event.xmap.window;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - XClock::now()).count();
    if (left <= 0) {
      return None;
    }
    poll(&connection, 1, static_cast<int>(left));
  }
}

// The window manager's close request, which the program takes as its close box.
inline void AskToClose(Display* display, Window window) {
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
inline int WaitForExit(pid_t child, XClock::time_point deadline) {
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (XClock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes --NAME=VALUE out of the arguments: VALUE, or empty when it is not there.
inline std::string TakeFlag(const char* name, int* argc, char** argv) {
  const std::string flag = std::string("--") + name + "=";
  std::string value;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0) {
      value = argv[i] + flag.size();
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return value;
}

// A path in the build folder this benchmark lies in (its bench/ folder's parent).
inline std::string InBuildFolder(const char* path) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / path).string();
}
