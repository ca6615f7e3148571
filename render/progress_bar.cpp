#include "render/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kBarWidth = 30;
constexpr int64_t kRedrawEvery = 100'000'000;  // nanoseconds

int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void Draw(ProgressBar* bar, uint64_t done) {
  const std::string text = ProgressBarText(done, bar->Total);
  // One short line: its length fits every system's write, whose count is 32 bits on Windows.
  if (write(bar->Descriptor, text.data(), static_cast<unsigned>(text.size())) < 0) {
    // A terminal that cannot be written to loses the bar, not the render.
  }
  bar->Shown = true;
}

}  // namespace

void StartProgressBar(ProgressBar* bar, int descriptor, uint64_t total, int64_t showAfter) {
  *bar = ProgressBar{descriptor, total, Now(), showAfter, 0, false};
}

void AdvanceProgressBar(ProgressBar* bar, uint64_t done) {
  if (bar->Descriptor < 0) {
    return;
  }
  const int64_t now = Now();
  if (now - bar->Started < bar->ShowAfter || (bar->Shown && now - bar->LastDrawn < kRedrawEvery)) {
    return;
  }
  bar->LastDrawn = now;
  Draw(bar, done);
}

void EndProgressBar(ProgressBar* bar) {
  if (bar->Descriptor < 0 || !bar->Shown) {
    return;
  }
  Draw(bar, bar->Total);
  if (write(bar->Descriptor, "\n", 1) < 0) {
    // As above.
  }
}

std::string ProgressBarText(uint64_t done, uint64_t total) {
  const double part =
      total == 0 ? 1.0 : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
  const int filled = static_cast<int>(part * kBarWidth);
  const double mebibyte = 1024.0 * 1024.0;
  char text[128];
  std::snprintf(text, sizeof(text), "\r[%s%s] %3d%%  %.1f of %.1f MiB",
                std::string(static_cast<size_t>(filled), '#').c_str(),
                std::string(static_cast<size_t>(kBarWidth - filled), ' ').c_str(),
                static_cast<int>(part * 100), static_cast<double>(std::min(done, total)) / mebibyte,
                static_cast<double>(total) / mebibyte);
  return text;
}
