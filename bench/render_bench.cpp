// A full-page redraw (RenderPage, then PresentPage) in each pixel format, side by side in the
// same iterations with its floors: the same redraw with every pixel drawn by one makecol and
// one putpixel call; RenderPage against the page written straight into the bitmap's lines
// (bench/direct_write_floor.h); PresentPage against one blit of the page.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_clock.h"
#include "bench/bench_data.h"
#include "bench/bench_drawing.h"
#include "bench/direct_write_floor.h"
#include "data/data_buffer.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/per_pixel_redraw.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

// The floor draws here, so the page RenderPage drew can be compared with it.
BITMAP* FloorBitmap = nullptr;

// The page benchmarks' drawing, and the floor's own bitmap.
bool SetUpDrawing() {
  if (!SetUpBenchDrawing()) {
    return false;
  }
  FloorBitmap = create_bitmap(kViewWidth, kViewHeight);
  return FloorBitmap != nullptr;
}

// 8 x 8 tiles: 80 columns by 60 rows fill the view.
void ShowFullPage(int64_t bpp) {
  ViewState = kInitialViewState;
  ViewState.BppMode = static_cast<uint8_t>(bpp);
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
}

bool SameBitmapBytes(BITMAP* a, BITMAP* b) {
  for (int y = 0; y < kViewHeight; ++y) {
    if (std::memcmp(a->line[y], b->line[y], 3 * kViewWidth) != 0) {
      return false;
    }
  }
  return true;
}

struct Times {
  double Render = 0.0;
  double Present = 0.0;
  double PerPixel = 0.0;
  double Floor = 0.0;
  double Blit = 0.0;
};

void SetCounters(benchmark::State& state, const Times& t) {
  const double n = static_cast<double>(state.iterations());
  state.counters["redraw_us"] = 1e6 * (t.Render + t.Present) / n;
  state.counters["per_pixel_us"] = 1e6 * t.PerPixel / n;
  state.counters["times_faster"] = t.PerPixel / (t.Render + t.Present);
  state.counters["render_us"] = 1e6 * t.Render / n;
  state.counters["floor_us"] = 1e6 * t.Floor / n;
  state.counters["render_per_floor"] = t.Render / t.Floor;
  state.counters["present_us"] = 1e6 * t.Present / n;
  state.counters["blit_us"] = 1e6 * t.Blit / n;
  state.counters["present_per_blit"] = t.Present / t.Blit;
}

// Each iteration redraws the page every way, so all meet the same machine. The time reported
// is the redraw's; the counters give each part per redraw and the ratios to their floors.
void Redraw(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  ShowFullPage(bpp);
  PrepareDirectWriteFloor(bpp);
  RenderPage(nullptr);
  WriteDirectFloorPage(bpp, FloorBitmap);
  if (!DirectWriteFloorFits() || !SameBitmapBytes(WorkBitmap, FloorBitmap)) {
    state.SkipWithError("the floor does not draw the page RenderPage draws");
    return;
  }
  Times t;
  for (auto _ : state) {
    Clock::time_point mark = Clock::now();
    RenderPage(nullptr);
    const double render = SecondsSince(&mark);
    PresentPage();
    benchmark::ClobberMemory();
    const double present = SecondsSince(&mark);
    state.SetIterationTime(render + present);
    t.Render += render;
    t.Present += present;

    mark = Clock::now();
    PerPixelRenderPage(nullptr);
    PresentPage();
    benchmark::ClobberMemory();
    t.PerPixel += SecondsSince(&mark);

    mark = Clock::now();
    WriteDirectFloorPage(bpp, FloorBitmap);
    benchmark::ClobberMemory();
    t.Floor += SecondsSince(&mark);
    blit(FloorBitmap, screen, 0, 0, 0, 0, kViewWidth, kViewHeight);
    benchmark::ClobberMemory();
    t.Blit += SecondsSince(&mark);
  }
  SetCounters(state, t);
}

BENCHMARK(Redraw)
    ->ArgName("bpp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    // Each iteration also holds a per-pixel redraw about 20 times as long as the one timed.
    ->MinTime(0.1)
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
  destroy_bitmap(FloorBitmap);
  destroy_bitmap(WorkBitmap);
  WorkBitmap = nullptr;
  return 0;
}
