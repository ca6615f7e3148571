// The page of 8 x 8 tiles drawn ten times in one of the six formats (its bits per pixel) or one
// layout (a preset's name or a spelled-out form), for counting instructions under callgrind,
// where they do not move between runs:
//   valgrind --tool=callgrind --toggle-collect='RenderPage*' page_count_bench nes
// Not a Google Benchmark: nothing here is timed.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_data.h"
#include "bench/bench_drawing.h"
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

// A number is one of the six formats' bits per pixel, anything else a layout.
bool ChooseDrawing(const char* what) {
  ViewState = kInitialViewState;
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
  if (what[0] >= '0' && what[0] <= '9') {
    ViewState.BppMode = static_cast<uint8_t>(std::atoi(what));
    ActiveLayoutOn = false;
    return true;
  }
  std::string problem;
  if (!ParsePixelLayout(what, &ActiveLayout, &problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return false;
  }
  ActiveLayoutOn = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_count_bench BPP|LAYOUT\n");
    return 2;
  }
  if (!SetUpBenchDrawing()) {
    std::fprintf(stderr, "cannot set up drawing\n");
    return 1;
  }
  if (!ChooseDrawing(argv[1])) {
    return 1;
  }
  for (int i = 0; i < 10; ++i) {
    RenderPage(nullptr);
    PresentPage();
  }
  return 0;
}
