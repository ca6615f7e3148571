// Copying the screen bitmap into a QImage. The channel order of a 24-bit pixel is the
// library's choice, read from its shift variables, never assumed.
#include "platform/qt/qt_screen_image.h"

#include <allegro.h>

#include <cstdint>

namespace {

// Byte position of a channel within a 3-byte pixel in memory.
int ChannelByte(int shift) {
#ifdef ALLEGRO_BIG_ENDIAN
  return 2 - shift / 8;
#else
  return shift / 8;
#endif
}

// The channel positions as constants let the compiler vectorise the common layouts.
template <int Red, int Green, int Blue>
void CopyRow(const uint8_t* source, QRgb* target, int width) {
  for (int x = 0; x < width; ++x, source += 3) {
    target[x] = 0xFF000000u | (uint32_t{source[Red]} << 16) | (uint32_t{source[Green]} << 8) |
                uint32_t{source[Blue]};
  }
}

void CopyRowAnyOrder(const uint8_t* source, QRgb* target, int width, int red, int green, int blue) {
  for (int x = 0; x < width; ++x, source += 3) {
    target[x] = 0xFF000000u | (uint32_t{source[red]} << 16) | (uint32_t{source[green]} << 8) |
                uint32_t{source[blue]};
  }
}

void Copy24BitRows(BITMAP* bitmap, QImage* image) {
  const int red = ChannelByte(_rgb_r_shift_24);
  const int green = ChannelByte(_rgb_g_shift_24);
  const int blue = ChannelByte(_rgb_b_shift_24);
  for (int y = 0; y < bitmap->h; ++y) {
    const auto* source = static_cast<const uint8_t*>(bitmap->line[y]);
    auto* target = reinterpret_cast<QRgb*>(image->scanLine(y));
    if (red == 2 && green == 1 && blue == 0) {
      CopyRow<2, 1, 0>(source, target, bitmap->w);
    } else if (red == 0 && green == 1 && blue == 2) {
      CopyRow<0, 1, 2>(source, target, bitmap->w);
    } else {
      CopyRowAnyOrder(source, target, bitmap->w, red, green, blue);
    }
  }
}

// Any other depth, pixel by pixel through the library.
void CopyOtherDepth(BITMAP* bitmap, QImage* image) {
  const int depth = bitmap_color_depth(bitmap);
  for (int y = 0; y < bitmap->h; ++y) {
    auto* target = reinterpret_cast<QRgb*>(image->scanLine(y));
    for (int x = 0; x < bitmap->w; ++x) {
      const int c = getpixel(bitmap, x, y);
      target[x] = qRgb(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c));
    }
  }
}

}  // namespace

void CopyBitmapToImage(BITMAP* bitmap, QImage* image) {
  if (bitmap == nullptr) {
    return;
  }
  if (image->width() != bitmap->w || image->height() != bitmap->h ||
      image->format() != QImage::Format_RGB32) {
    *image = QImage(bitmap->w, bitmap->h, QImage::Format_RGB32);
    if (image->isNull()) {
      return;  // out of memory: the window keeps showing black
    }
  }
  if (bitmap_color_depth(bitmap) == 24 && is_memory_bitmap(bitmap)) {
    Copy24BitRows(bitmap, image);
  } else {
    CopyOtherDepth(bitmap, image);
  }
}
