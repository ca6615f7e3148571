// A full-page redraw (RenderPage, then PresentPage) in each pixel format, against the same
// redraw with every pixel drawn by one makecol and one putpixel call, in the same run.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_data.h"
#include "data/data_buffer.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/per_pixel_redraw.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

bool SetUpDrawing() {
  set_color_depth(24);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    return false;
  }
  scripted::Reset();
  if (PlatformSetGraphicsMode(kViewWidth, kViewHeight) != 0) {
    return false;
  }
  WorkBitmap = create_bitmap(kViewWidth, kViewHeight);
  if (WorkBitmap == nullptr) {
    return false;
  }
  InitDefaultPalette();
  return LoadRandomBenchData();
}

// 8 x 8 tiles: 80 columns by 60 rows fill the view.
void ShowFullPage(int64_t bpp) {
  ViewState = kInitialViewState;
  ViewState.BppMode = static_cast<uint8_t>(bpp);
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point* mark) {
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<double> spent = now - *mark;
  *mark = now;
  return spent.count();
}

struct RedrawTimes {
  double Render = 0.0;
  double Present = 0.0;
};

// RenderPage (or its per-pixel twin), then PresentPage, each timed.
void TimeRedraw(void (*render)(WindowHandle), RedrawTimes* times) {
  Clock::time_point mark = Clock::now();
  render(nullptr);
  times->Render += SecondsSince(&mark);
  PresentPage();
  benchmark::ClobberMemory();
  times->Present += SecondsSince(&mark);
}

// Each iteration redraws the page both ways, so both meet the same machine. The time
// reported is the fast redraw's; the counters give both per redraw, their ratio, and the
// ratio of RenderPage alone.
void Redraw(benchmark::State& state) {
  ShowFullPage(state.range(0));
  RedrawTimes fast;
  RedrawTimes perPixel;
  for (auto _ : state) {
    const double before = fast.Render + fast.Present;
    TimeRedraw(RenderPage, &fast);
    state.SetIterationTime(fast.Render + fast.Present - before);
    TimeRedraw(PerPixelRenderPage, &perPixel);
  }
  const double redraws = static_cast<double>(state.iterations());
  state.counters["fast_us"] = 1e6 * (fast.Render + fast.Present) / redraws;
  state.counters["per_pixel_us"] = 1e6 * (perPixel.Render + perPixel.Present) / redraws;
  state.counters["times_faster"] =
      (perPixel.Render + perPixel.Present) / (fast.Render + fast.Present);
  state.counters["render_times_faster"] = perPixel.Render / fast.Render;
}

BENCHMARK(Redraw)
    ->ArgName("bpp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!SetUpDrawing()) {
    std::fprintf(stderr, "cannot set up drawing\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseDataBuffer();
  destroy_bitmap(WorkBitmap);
  WorkBitmap = nullptr;
  return 0;
}
