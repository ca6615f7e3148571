// Times the Qt window's part of a presentation: the screen bitmap copied into the picture
// the view paints, and that picture painted one to one and at a desktop scale of 2.
#include <allegro.h>

#include <QImage>
#include <QPainter>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/qt/qt_screen_image.h"
#include "view/view_state.h"

namespace {

constexpr int kRounds = 200;

double MillisecondsPerRound(const std::function<void()>& round) {
  round();  // warm up
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    round();
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
  return spent.count() / kRounds;
}

// The view's paint, into a window-sized target as the backing store would be.
void Paint(QImage* target, const QImage& picture, qreal scale) {
  QPainter painter(target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.scale(scale, scale);
  painter.drawImage(QPoint(0, 0), picture);
}

}  // namespace

int main() {
  set_color_depth(24);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot set up the library\n");
    return 1;
  }
  BITMAP* bitmap = create_bitmap(kViewWidth, kViewHeight);
  if (bitmap == nullptr) {
    std::fprintf(stderr, "cannot create the bitmap\n");
    return 1;
  }
  for (int y = 0; y < kViewHeight; ++y) {
    for (int x = 0; x < kViewWidth; ++x) {
      putpixel(bitmap, x, y, makecol(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    }
  }
  QImage picture;
  QImage window(kViewWidth, kViewHeight, QImage::Format_RGB32);
  QImage scaledWindow(2 * kViewWidth, 2 * kViewHeight, QImage::Format_RGB32);
  std::printf("Presentation of a %d x %d screen, %d rounds each\n", kViewWidth, kViewHeight,
              kRounds);
  std::printf("copy into the picture:   %7.3f ms\n",
              MillisecondsPerRound([&] { CopyBitmapToImage(bitmap, &picture); }));
  std::printf("paint one to one:        %7.3f ms\n",
              MillisecondsPerRound([&] { Paint(&window, picture, 1.0); }));
  std::printf("paint at scale 2:        %7.3f ms\n",
              MillisecondsPerRound([&] { Paint(&scaledWindow, picture, 2.0); }));
  destroy_bitmap(bitmap);
  return 0;
}
