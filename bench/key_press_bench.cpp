// A key press to changed pixels, from outside: the built `tessarine` runs on the X display
// named by DISPLAY with a file of random bytes opened at 8 bits per pixel in 8 x 8 tiles, and
// gets keypad + and keypad - in turn from XTEST, each moving the view one byte, so every
// pixel of the page moves. Each press is timed from just before the key is sent (the flush
// included) to the first read of one line across the middle of the view (XGetImage) that
// differs from that line before the press. Beside it, in the same iterations and by the same
// procedure, the floor: bench/two_page_floor, a Qt widget that swaps two prepared pages.
// Measure a Release build, under Xvfb, with no window manager:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/key_press_bench
//
// key_press_bench [--program=PATH] [--floor=PATH] [benchmark flags]. The paths default to
// app/tessarine and bench/two_page_floor of the build folder this benchmark lies in. The
// program runs as a copy in a temporary folder, with its settings file and the data there.
//
// The two windows are shown side by side and the keyboard focus is set on each in turn
// before its press; both stay active in Qt's eyes, since the focus comes back long before
// Qt would count a window as left. Xlib and XTEST are opened at run time.
#include <benchmark/benchmark.h>

#include "bench/x_display.h"
// After the display header, which includes Xlib.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_folder.h"

namespace {

constexpr char kProgramTitle[] = "Tessarine";
constexpr char kOpenedTitle[] = "Tessarine - Offset: 0x00000000";
constexpr char kFloorTitle[] = "Two-page floor";
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr uint32_t kDataBytes = 1 << 20;
constexpr auto kWaitLimit = std::chrono::seconds(30);
constexpr auto kPressLimit = std::chrono::seconds(2);
// Before each press: long enough for both programs to have handled the last release and the
// focus change, far below the time after which Qt counts a window as left.
constexpr auto kSettle = std::chrono::milliseconds(8);

std::string ProgramPath;  // the copy that is started
std::string FloorPath;
std::string DataPath;

// The calls beyond the display header's: keys from XTEST, the focus, and pixels.
struct InputCalls {
  int (*FakeKeyEvent)(Display*, unsigned int, int, unsigned long);
  int (*QueryExtension)(Display*, int*, int*, int*, int*);
  decltype(&XKeysymToKeycode) KeysymToKeycode;
  decltype(&XSetInputFocus) SetInputFocus;
  decltype(&XGetImage) GetImage;
  decltype(&XMoveWindow) MoveWindow;
};

InputCalls In;

bool LoadInputCalls() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  void* xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  return xlib != nullptr && xtest != nullptr &&
         FindXCall(xtest, "XTestFakeKeyEvent", &In.FakeKeyEvent) &&
         FindXCall(xtest, "XTestQueryExtension", &In.QueryExtension) &&
         FindXCall(xlib, "XKeysymToKeycode", &In.KeysymToKeycode) &&
         FindXCall(xlib, "XSetInputFocus", &In.SetInputFocus) &&
         FindXCall(xlib, "XGetImage", &In.GetImage) &&
         FindXCall(xlib, "XMoveWindow", &In.MoveWindow);
}

// One of the two programs, with its window and the line of its view that is read.
struct Shown {
  pid_t Process = -1;
  Window Id = None;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  int LineY = 0;  // in the window's coordinates
  int Presses = 0;
  std::vector<double> Seconds;
};

bool ReadGeometry(Display* display, Shown* shown) {
  XWindowAttributes attributes{};
  if (X.GetWindowAttributes(display, shown->Id, &attributes) == 0 ||
      attributes.width < kViewWidth || attributes.height < kViewHeight) {
    return false;
  }
  shown->X = attributes.x;
  shown->Y = attributes.y;
  shown->Width = attributes.width;
  shown->Height = attributes.height;
  // Both views fill their windows' bottom 640 x 480: the program's menu bar lies above it.
  shown->LineY = attributes.height - kViewHeight / 2;
  return true;
}

// The line's pixels; empty when they cannot be read.
std::string ReadLine(Display* display, const Shown& shown) {
  XImage* image = In.GetImage(display, shown.Id, 0, shown.LineY, kViewWidth, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return std::string();
  }
  std::string line(image->data, static_cast<size_t>(image->bytes_per_line));
  image->f.destroy_image(image);
  return line;
}

bool LineDiffers(Display* display, const Shown& shown, const std::string& before) {
  XImage* image = In.GetImage(display, shown.Id, 0, shown.LineY, kViewWidth, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  const bool differs = static_cast<size_t>(image->bytes_per_line) != before.size() ||
                       std::memcmp(image->data, before.data(), before.size()) != 0;
  image->f.destroy_image(image);
  return differs;
}

// True when the line shows something other than black.
bool Drawn(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return c != 0; });
}

void Pause(std::chrono::microseconds length) {
  usleep(static_cast<useconds_t>(length.count()));
}

// Waits until the title starts as given and the line is drawn and unchanged for 200 ms.
bool WaitUntilSteady(Display* display, const Shown& shown, const char* title) {
  const XClock::time_point deadline = XClock::now() + kWaitLimit;
  std::string last;
  XClock::time_point since = XClock::now();
  while (XClock::now() < deadline) {
    const std::string line = ReadLine(display, shown);
    if (line != last || !Drawn(line) || WindowTitle(display, shown.Id).rfind(title, 0) != 0) {
      last = line;
      since = XClock::now();
    } else if (XClock::now() - since > std::chrono::milliseconds(200)) {
      return true;
    }
    Pause(std::chrono::milliseconds(5));
  }
  return false;
}

// Starts a program and waits for its window; false when none was shown.
bool Start(Display* display, const std::string& path, const char* argument, const char* title,
           Shown* shown) {
  shown->Process = StartOnDisplay(path, argument);
  if (shown->Process <= 0) {
    return false;
  }
  shown->Id = WaitForWindow(display, title, XClock::now() + kWaitLimit);
  return shown->Id != None && ReadGeometry(display, shown);
}

// Asks the program to close, as its close box does; killed when it does not end.
bool Stop(Display* display, Shown* shown) {
  if (shown->Process <= 0) {
    return true;
  }
  if (shown->Id != None) {
    AskToClose(display, shown->Id);
  }
  const bool ended = WaitForExit(shown->Process, XClock::now() + kWaitLimit) == 0;
  shown->Process = -1;
  return ended;
}

// Puts the floor's window beside the program's, to the right or else below, so neither
// covers the other's pixels: without a window manager the move is made as asked.
bool PlaceBeside(Display* display, const Shown& program, Shown* floor) {
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  int x = program.X + program.Width;
  int y = program.Y;
  if (x + floor->Width > screenWidth) {
    x = program.X;
    y = program.Y + program.Height;
  }
  if (y + floor->Height > screenHeight) {
    return false;
  }
  In.MoveWindow(display, floor->Id, x, y);
  X.Sync(display, False);
  const XClock::time_point deadline = XClock::now() + kWaitLimit;
  while (ReadGeometry(display, floor) && (floor->X != x || floor->Y != y)) {
    if (XClock::now() > deadline) {
      return false;
    }
    Pause(std::chrono::milliseconds(1));
  }
  return true;
}

// One press, timed; false when the line did not change in time. Keypad + and - in turn, so
// the program's view moves on a byte and back; the floor swaps its pages at either.
bool TimedPress(Display* display, const KeyCode keys[2], Shown* shown) {
  In.SetInputFocus(display, shown->Id, RevertToParent, CurrentTime);
  X.Sync(display, False);
  Pause(kSettle);
  const std::string before = ReadLine(display, *shown);
  const KeyCode key = keys[shown->Presses++ % 2];
  const XClock::time_point start = XClock::now();
  In.FakeKeyEvent(display, key, True, CurrentTime);
  X.Flush(display);
  bool changed = false;
  while (!(changed = LineDiffers(display, *shown, before)) && XClock::now() - start < kPressLimit) {
  }
  const XClock::time_point end = XClock::now();
  In.FakeKeyEvent(display, key, False, CurrentTime);
  X.Flush(display);
  shown->Seconds.push_back(std::chrono::duration<double>(end - start).count());
  return changed && !before.empty();
}

// The q-th quantile of the times, in microseconds.
double Quantile(std::vector<double> seconds, double q) {
  if (seconds.empty()) {
    return 0.0;
  }
  const size_t k = static_cast<size_t>(q * static_cast<double>(seconds.size() - 1) + 0.5);
  std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(k),
                   seconds.end());
  return 1e6 * seconds[k];
}

void SetCounters(benchmark::State& state, const Shown& program, const Shown& floor) {
  const double press = Quantile(program.Seconds, 0.5);
  const double floorMedian = Quantile(floor.Seconds, 0.5);
  state.counters["press_us"] = press;
  state.counters["press_p90_us"] = Quantile(program.Seconds, 0.9);
  state.counters["floor_us"] = floorMedian;
  state.counters["floor_p90_us"] = Quantile(floor.Seconds, 0.9);
  state.counters["press_per_floor"] = floorMedian > 0.0 ? press / floorMedian : 0.0;
}

// Both programs up, the floor beside the program, each showing a steady page; else the
// reason why not.
const char* StartBoth(Display* display, Shown* program, Shown* floor) {
  if (!Start(display, ProgramPath, DataPath.c_str(), kProgramTitle, program)) {
    return "no window titled \"Tessarine\" was shown";
  }
  if (!WaitUntilSteady(display, *program, kOpenedTitle)) {
    return "the program did not show the file's first page";
  }
  if (!Start(display, FloorPath, nullptr, kFloorTitle, floor)) {
    return "no window titled \"Two-page floor\" was shown";
  }
  if (!PlaceBeside(display, *program, floor)) {
    return "the screen is too small for the two windows side by side";
  }
  if (!WaitUntilSteady(display, *floor, "")) {
    return "the floor did not show its page";
  }
  return nullptr;
}

Display* OpenDisplay(benchmark::State& state) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') {
    state.SkipWithError("DISPLAY is not set: key presses are sent on an X display (xvfb-run)");
    return nullptr;
  }
  if (!LoadXlib() || !LoadInputCalls()) {
    state.SkipWithError("libX11.so.6 or libXtst.so.6 cannot be loaded");
    return nullptr;
  }
  Display* display = X.OpenDisplay(name);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display == nullptr || !In.QueryExtension(display, &event, &error, &major, &minor)) {
    state.SkipWithError("the X display cannot be opened, or it has no XTEST");
    return nullptr;
  }
  X.SetErrorHandler(IgnoreXError);
  X.SelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  X.Flush(display);
  return display;
}

void KeyPressToChangedPixels(benchmark::State& state) {
  Display* display = OpenDisplay(state);
  if (display == nullptr) {
    return;
  }
  const KeyCode keys[2] = {In.KeysymToKeycode(display, XK_KP_Add),
                           In.KeysymToKeycode(display, XK_KP_Subtract)};
  Shown program;
  Shown floor;
  const char* problem = StartBoth(display, &program, &floor);
  if (problem == nullptr && (keys[0] == 0 || keys[1] == 0)) {
    problem = "the keyboard has no keypad + or -";
  }
  for (auto _ : state) {
    if (problem != nullptr) {
      break;
    }
    if (!TimedPress(display, keys, &program)) {
      problem = "a key press left the program's line unchanged";
      break;
    }
    if (!TimedPress(display, keys, &floor)) {
      problem = "a key press left the floor's line unchanged";
      break;
    }
    state.SetIterationTime(program.Seconds.back());
  }
  const bool ended = Stop(display, &program);
  Stop(display, &floor);
  X.CloseDisplay(display);
  if (problem != nullptr) {
    state.SkipWithError(problem);
    return;
  }
  if (!ended) {
    state.SkipWithError("the program did not end with exit code 0 when closed");
    return;
  }
  SetCounters(state, program, floor);
}

BENCHMARK(KeyPressToChangedPixels)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Random bytes, the same on every run: a byte's move changes nearly every pixel of a line.
bool WriteData(const std::string& path) {
  std::vector<char> bytes(kDataBytes);
  std::mt19937 random(2024);
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The copy's settings file (its name with the last four characters replaced by ".ini"):
// 8 bits per pixel, 8 x 8 tiles, as many columns as fit, so the page fills the view.
bool WriteSettings(const std::string& path) {
  std::ofstream file(path);
  file << "[VisualsSection]\nDefaultBPPMode=8\nDefaultTileWidth=8\nDefaultTileHeight=8\n"
          "AutoAdjustColumns=255\nDefaultNumberOfColumns=80\nDefaultNumberOfRows=60\n";
  return static_cast<bool>(file);
}

std::string FlagOr(const char* name, int* argc, char** argv, const char* inBuild) {
  const std::string value = TakeFlag(name, argc, argv);
  return value.empty() ? InBuildFolder(inBuild) : value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = FlagOr("program", &argc, argv, "app/tessarine");
  FloorPath = FlagOr("floor", &argc, argv, "bench/two_page_floor");
  benchmark::Initialize(&argc, argv);
  BenchFolder folder;
  std::error_code error;
  ProgramPath = folder.File("tessarine");
  DataPath = folder.File("random.bin");
  if (folder.Path.empty() || !std::filesystem::copy_file(program, ProgramPath, error) ||
      !WriteSettings(folder.File("tessa.ini")) || !WriteData(DataPath)) {
    std::fprintf(stderr, "cannot set up the program %s in a temporary folder\n", program.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
