// Times RenderPage for each pixel format on a full page of 8x8 tiles of random data.
#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "files/data_buffer.h"
#include "palette/palette.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

constexpr uint32_t kDataBytes = 1228800;  // the largest page: 24 bits per pixel
constexpr int kPages = 40;

bool SetUpDrawing() {
  set_color_depth(24);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    return false;
  }
  WorkBitmap = create_bitmap(kViewWidth, kViewHeight);
  if (WorkBitmap == nullptr) {
    return false;
  }
  InitDefaultPalette();
  DataBuffer.Block = static_cast<uint8_t*>(std::malloc(kDataBytes));
  if (DataBuffer.Block == nullptr) {
    return false;
  }
  std::mt19937 random(2024);
  for (uint32_t i = 0; i < kDataBytes; ++i) {
    DataBuffer.Block[i] = static_cast<uint8_t>(random());
  }
  DataBuffer.Count = kDataBytes;
  return true;
}

double MillisecondsPerPage(uint8_t bpp) {
  ViewState = kInitialViewState;
  ViewState.BppMode = bpp;
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
  RenderPage(nullptr);  // warm up
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kPages; ++i) {
    RenderPage(nullptr);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
  return spent.count() / kPages;
}

}  // namespace

int main() {
  if (!SetUpDrawing()) {
    std::fprintf(stderr, "cannot set up drawing\n");
    return 1;
  }
  std::printf("RenderPage, 80 x 60 tiles of 8 x 8, %d pages each\n", kPages);
  const uint8_t formats[] = {1, 2, 4, 8, 16, 24};
  for (uint8_t bpp : formats) {
    std::printf("%2d bpp: %7.3f ms per page\n", bpp, MillisecondsPerPage(bpp));
  }
  ReleaseDataBuffer();
  destroy_bitmap(WorkBitmap);
  WorkBitmap = nullptr;
  return 0;
}
