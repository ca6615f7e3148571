// Copying the library's screen into the picture the window shows, and enlarging it.
#include "platform/win32/win32_screen_picture.h"

#include <allegro.h>

#include <algorithm>

namespace {

// Byte position of a channel within a 3-byte pixel in memory.
int ChannelByte(int shift) {
#ifdef ALLEGRO_BIG_ENDIAN
  return 2 - shift / 8;
#else
  return shift / 8;
#endif
}

void Copy24BitLines(BITMAP* bitmap, ScreenPicture* picture) {
  const int red = ChannelByte(_rgb_r_shift_24);
  const int green = ChannelByte(_rgb_g_shift_24);
  const int blue = ChannelByte(_rgb_b_shift_24);
  for (int y = 0; y < bitmap->h; ++y) {
    const auto* source = static_cast<const uint8_t*>(bitmap->line[y]);
    uint32_t* target = picture->Pixels.data() + static_cast<size_t>(y) * bitmap->w;
    for (int x = 0; x < bitmap->w; ++x) {
      const uint8_t* pixel = source + 3 * x;
      target[x] = (uint32_t{pixel[red]} << 16) | (uint32_t{pixel[green]} << 8) | pixel[blue];
    }
  }
}

// Any other depth, pixel by pixel through the library.
void CopyOtherDepth(BITMAP* bitmap, ScreenPicture* picture) {
  const int depth = bitmap_color_depth(bitmap);
  for (int y = 0; y < bitmap->h; ++y) {
    for (int x = 0; x < bitmap->w; ++x) {
      const int c = getpixel(bitmap, x, y);
      picture->Pixels[static_cast<size_t>(y) * bitmap->w + x] =
          (static_cast<uint32_t>(getr_depth(depth, c)) << 16) |
          (static_cast<uint32_t>(getg_depth(depth, c)) << 8) |
          static_cast<uint32_t>(getb_depth(depth, c));
    }
  }
}

}  // namespace

ScreenPicture& PresentedPicture() {
  static ScreenPicture picture;
  return picture;
}

void CopyBitmapToPicture(BITMAP* bitmap, ScreenPicture* picture) {
  if (bitmap == nullptr) {
    return;
  }
  picture->Width = bitmap->w;
  picture->Height = bitmap->h;
  picture->Pixels.assign(static_cast<size_t>(bitmap->w) * bitmap->h, 0);
  if (bitmap_color_depth(bitmap) == 24 && is_memory_bitmap(bitmap)) {
    Copy24BitLines(bitmap, picture);
  } else {
    CopyOtherDepth(bitmap, picture);
  }
}

void EnlargePicture(const ScreenPicture& source, int scale, ScreenPicture* target) {
  scale = std::max(scale, 1);
  target->Width = source.Width * scale;
  target->Height = source.Height * scale;
  target->Pixels.resize(static_cast<size_t>(target->Width) * target->Height);
  for (int y = 0; y < source.Height; ++y) {
    const uint32_t* from = source.Pixels.data() + static_cast<size_t>(y) * source.Width;
    uint32_t* first = target->Pixels.data() + static_cast<size_t>(y) * scale * target->Width;
    for (int x = 0; x < source.Width; ++x) {
      std::fill_n(first + static_cast<size_t>(x) * scale, scale, from[x]);
    }
    // The other lines of an enlarged pixel are copies of the first.
    for (int k = 1; k < scale; ++k) {
      std::copy_n(first, target->Width, first + static_cast<size_t>(k) * target->Width);
    }
  }
}
