// Times the Qt window's part of a presentation: the screen bitmap copied into the picture
// the view paints, and that picture painted, at desktop scales of 1 and 2; beside each, in
// the same iterations, the floor: Qt's own conversion of the bitmap's memory (then doubled
// by a plain loop at a scale of 2) and its paint one to one.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_clock.h"
#include "platform/qt/qt_screen_image.h"
#include "view/view_state.h"

namespace {

BITMAP* ScreenBitmap = nullptr;

bool SetUpScreen() {
  set_color_depth(24);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    return false;
  }
  ScreenBitmap = create_bitmap(kViewWidth, kViewHeight);
  if (ScreenBitmap == nullptr) {
    return false;
  }
  for (int y = 0; y < kViewHeight; ++y) {
    for (int x = 0; x < kViewWidth; ++x) {
      putpixel(ScreenBitmap, x, y, makecol(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    }
  }
  return true;
}

// The floor of a copy: Qt's own conversion of the bitmap's memory, wrapped as an image of
// its channel order without a copy, to the picture's format.
QImage ConvertedByQt() {
  const QImage::Format format =
      _rgb_r_shift_24 == 0 ? QImage::Format_RGB888 : QImage::Format_BGR888;
  const QImage wrapped(ScreenBitmap->line[0], kViewWidth, kViewHeight, 3 * kViewWidth, format);
  return wrapped.convertToFormat(QImage::Format_RGB32);
}

// The floor at a scale of 2: Qt's conversion, each pixel then doubled by a plain loop into a
// picture of the window's device pixels, painted one to one.
void DoubleInto(const QImage& picture, QImage* doubled) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    auto* target = reinterpret_cast<QRgb*>(doubled->scanLine(2 * y));
    for (int x = 0; x < picture.width(); ++x) {
      target[2 * x] = source[x];
      target[2 * x + 1] = source[x];
    }
    std::memcpy(doubled->scanLine(2 * y + 1), target, 8 * static_cast<size_t>(picture.width()));
  }
}

void PaintInto(const QImage& picture, QImage* target) {
  QPainter painter(target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPoint(0, 0), picture);
  painter.end();
}

// One presentation as the window makes it at a desktop scale of 1 or 2: the screen copied
// into the picture, and the picture painted into a window-sized target as the backing store
// would be. Beside it in each iteration, the floors. At a scale of 1 the window paints a
// presented page straight from the screen into its backing store and copies the picture only
// after it: that straight write is timed too, against the same floor.
void Present(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  QImage picture;
  QImage target(scale * kViewWidth, scale * kViewHeight, QImage::Format_RGB32);
  target.setDevicePixelRatio(scale);
  QImage doubled(2 * kViewWidth, 2 * kViewHeight, QImage::Format_RGB32);
  doubled.setDevicePixelRatio(2);
  CopyBitmapToImage(ScreenBitmap, &picture, scale);
  if (picture.convertToFormat(QImage::Format_RGB32).scaled(kViewWidth, kViewHeight) !=
      ConvertedByQt()) {
    state.SkipWithError("the picture does not hold the screen's pixels");
    return;
  }
  const QRegion page(0, 0, kViewWidth, kViewHeight);
  if (scale == 1 && !WriteBitmapRegion(ScreenBitmap, page, &target, QPoint())) {
    state.SkipWithError("the screen cannot be written straight into the target");
    return;
  }
  double copy = 0, paint = 0, floorCopy = 0, floorPaint = 0, straight = 0;
  for (auto _ : state) {
    Clock::time_point mark = Clock::now();
    if (scale == 1) {
      WriteBitmapRegion(ScreenBitmap, page, &target, QPoint());
      benchmark::DoNotOptimize(target.constBits());
      straight += SecondsSince(&mark);
    }
    CopyBitmapToImage(ScreenBitmap, &picture, scale);
    benchmark::DoNotOptimize(picture.constBits());
    const double copied = SecondsSince(&mark);
    PaintInto(picture, &target);
    benchmark::DoNotOptimize(target.constBits());
    const double painted = SecondsSince(&mark);
    state.SetIterationTime(copied + painted);
    copy += copied;
    paint += painted;

    mark = Clock::now();
    const QImage converted = ConvertedByQt();
    if (scale == 2) {
      DoubleInto(converted, &doubled);
    }
    benchmark::DoNotOptimize(converted.constBits());
    floorCopy += SecondsSince(&mark);
    PaintInto(scale == 2 ? doubled : converted, &target);
    benchmark::DoNotOptimize(target.constBits());
    floorPaint += SecondsSince(&mark);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["copy_us"] = 1e6 * copy / n;
  state.counters["floor_copy_us"] = 1e6 * floorCopy / n;
  state.counters["copy_per_floor"] = copy / floorCopy;
  state.counters["present_us"] = 1e6 * (copy + paint) / n;
  state.counters["floor_present_us"] = 1e6 * (floorCopy + floorPaint) / n;
  state.counters["present_per_floor"] = (copy + paint) / (floorCopy + floorPaint);
  if (scale == 1) {
    state.counters["straight_us"] = 1e6 * straight / n;
    state.counters["straight_per_floor"] = straight / (floorCopy + floorPaint);
  }
}

BENCHMARK(Present)->ArgName("scale")->Arg(1)->Arg(2)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!SetUpScreen()) {
    std::fprintf(stderr, "cannot set up the screen bitmap\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  destroy_bitmap(ScreenBitmap);
  return 0;
}
