// The screen bitmap copied into the picture the window paints, channel for channel.
#include "platform/qt/qt_screen_image.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace {

class ScreenImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_color_depth(24);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  }
  void TearDown() override {
    if (bitmap_ != nullptr) {
      destroy_bitmap(bitmap_);
    }
  }
  BITMAP* bitmap_ = nullptr;
};

struct Pixel {
  int X, Y;
  int R, G, B;
};

// Distinct values in each channel, at the corners and inside, so a swapped channel, a wrong
// row stride or an off-by-one column shows.
constexpr Pixel kPixels[] = {
    {0, 0, 255, 0, 0},   {639, 0, 0, 255, 0},      {0, 479, 0, 0, 255},
    {639, 479, 1, 2, 3}, {320, 240, 200, 100, 50}, {1, 1, 17, 34, 51},
};

struct Layout {
  const char* Name;
  int RedShift, GreenShift, BlueShift;
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.Name;
}

class ScreenImageLayoutTest : public ScreenImageTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override {
    ScreenImageTest::SetUp();
    saved_ = {"saved", _rgb_r_shift_24, _rgb_g_shift_24, _rgb_b_shift_24};
    _rgb_r_shift_24 = GetParam().RedShift;
    _rgb_g_shift_24 = GetParam().GreenShift;
    _rgb_b_shift_24 = GetParam().BlueShift;
  }
  void TearDown() override {
    _rgb_r_shift_24 = saved_.RedShift;
    _rgb_g_shift_24 = saved_.GreenShift;
    _rgb_b_shift_24 = saved_.BlueShift;
    ScreenImageTest::TearDown();
  }
  Layout saved_{};
};

// Whatever order the library keeps the channels in, the picture shows the colours drawn.
TEST_P(ScreenImageLayoutTest, CopiesEveryChannelOfA24BitBitmap) {
  bitmap_ = create_bitmap(640, 480);
  ASSERT_NE(bitmap_, nullptr);
  ASSERT_EQ(bitmap_color_depth(bitmap_), 24);
  clear_to_color(bitmap_, makecol(9, 9, 9));
  for (const Pixel& p : kPixels) {
    putpixel(bitmap_, p.X, p.Y, makecol(p.R, p.G, p.B));
  }
  QImage image;
  CopyBitmapToImage(bitmap_, &image);
  ASSERT_EQ(image.size(), QSize(640, 480));
  for (const Pixel& p : kPixels) {
    EXPECT_EQ(image.pixel(p.X, p.Y), qRgb(p.R, p.G, p.B)) << p.X << "," << p.Y;
  }
  EXPECT_EQ(image.pixel(2, 1), qRgb(9, 9, 9));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenImageLayoutTest,
                         ::testing::Values(Layout{"RedHigh", 16, 8, 0}, Layout{"RedLow", 0, 8, 16},
                                           Layout{"GreenHigh", 0, 16, 8}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(ScreenImageTest, ReusesThePictureAndShowsTheNewContents) {
  bitmap_ = create_bitmap(640, 480);
  ASSERT_NE(bitmap_, nullptr);
  clear_to_color(bitmap_, makecol(10, 20, 30));
  QImage image;
  CopyBitmapToImage(bitmap_, &image);
  const uchar* buffer = image.constBits();
  clear_to_color(bitmap_, makecol(40, 50, 60));
  CopyBitmapToImage(bitmap_, &image);
  EXPECT_EQ(image.constBits(), buffer);
  EXPECT_EQ(image.pixel(100, 100), qRgb(40, 50, 60));
}

TEST_F(ScreenImageTest, CopiesOtherDepthsThroughTheLibrary) {
  bitmap_ = create_bitmap_ex(16, 8, 4);
  ASSERT_NE(bitmap_, nullptr);
  clear_to_color(bitmap_, makecol_depth(16, 255, 0, 0));
  putpixel(bitmap_, 7, 3, makecol_depth(16, 0, 0, 255));
  QImage image;
  CopyBitmapToImage(bitmap_, &image);
  ASSERT_EQ(image.size(), QSize(8, 4));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(7, 3), qRgb(0, 0, 255));
}

}  // namespace
