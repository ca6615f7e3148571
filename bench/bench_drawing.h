// What the page benchmarks draw with: the graphics library at 24 bits without a system
// driver, its screen through the scripted backend, the WorkBitmap, the start-up palette and
// the random bench data. Header only.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "bench/bench_data.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

// False when any step fails.
inline bool SetUpBenchDrawing() {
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
