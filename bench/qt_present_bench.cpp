// Times the Qt window's part of a presentation: the screen bitmap copied into the picture
// the view paints, and that picture painted one to one and at a desktop scale of 2.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

void CopyIntoPicture(benchmark::State& state) {
  QImage picture;
  for (auto _ : state) {
    CopyBitmapToImage(ScreenBitmap, &picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

// The view's paint, into a window-sized target as the backing store would be.
void Paint(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0));
  QImage picture;
  CopyBitmapToImage(ScreenBitmap, &picture);
  QImage target(static_cast<int>(scale * kViewWidth), static_cast<int>(scale * kViewHeight),
                QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.scale(scale, scale);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

BENCHMARK(CopyIntoPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
