// A full-page redraw (RenderPage, then PresentPage) with each layout preset, side by side in
// the same iterations with the redraw of the six formats' mode of the same bits per pixel
// (the 2-bit presets against mode 2, the 4-bit ones against mode 4, snes8 against mode 8, the
// 16-bit colours against mode 16 and the 24- and 32-bit ones against mode 24). 80 x 60 tiles
// of 8 x 8, random data. Counters: both redraws and their ratio.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_data.h"
#include "bench/bench_drawing.h"
#include "data/data_buffer.h"
#include "options/layout_grammar.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "view/active_layout.h"
#include "view/page_renderer.h"
#include "view/pixel_layout.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

// The six formats' mode a layout is measured against.
uint8_t LinearModeOf(const PixelLayout& layout) {
  if (layout.Family != LayoutFamily::Direct) {
    return layout.Bits <= 2 ? 2 : layout.Bits <= 4 ? 4 : 8;
  }
  return layout.Bytes == 2 ? 16 : 24;
}

double TimedRedraw() {
  Clock::time_point mark = Clock::now();
  RenderPage(nullptr);
  PresentPage();
  benchmark::ClobberMemory();
  return SecondsSince(&mark);
}

void LayoutRedraw(benchmark::State& state) {
  const LayoutPreset& preset = kLayoutPresets[state.range(0)];
  std::string problem;
  if (!ParsePixelLayout(preset.Name, &ActiveLayout, &problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  state.SetLabel(preset.Name);
  ViewState = kInitialViewState;
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
  ViewState.BppMode = LinearModeOf(ActiveLayout);
  double layoutTime = 0.0;
  double linearTime = 0.0;
  for (auto _ : state) {
    ActiveLayoutOn = true;
    const double layout = TimedRedraw();
    state.SetIterationTime(layout);
    layoutTime += layout;
    ActiveLayoutOn = false;
    linearTime += TimedRedraw();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["layout_us"] = 1e6 * layoutTime / n;
  state.counters["linear_us"] = 1e6 * linearTime / n;
  state.counters["linear_bpp"] = ViewState.BppMode;
  state.counters["layout_per_linear"] = layoutTime / linearTime;
}

BENCHMARK(LayoutRedraw)
    ->ArgName("preset")
    ->DenseRange(0, kLayoutPresetCount - 1)
    ->MinTime(0.1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!SetUpBenchDrawing()) {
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
