// A PNG file read back by libpng's simplified reader, as an image viewer shows it: 8-bit red,
// green and blue, top line first, and whether the file keeps a colour table. Only tests that
// link libpng include it.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

#include "tests/support/bitmap_picture.h"

struct PngPicture {
  bool Read = false;  // false when libpng refused the file
  bool Indexed = false;
  uint32_t Entries = 0;  // of the colour table
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> RedGreenBlue;  // 3 bytes a pixel
  Rgb At(uint32_t x, uint32_t y) const {
    const size_t at = 3 * (size_t{y} * Width + x);
    return Rgb{RedGreenBlue[at], RedGreenBlue[at + 1], RedGreenBlue[at + 2]};
  }
};

inline PngPicture ReadPngPicture(const std::vector<uint8_t>& file) {
  PngPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
    return picture;
  }
  picture.Indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  picture.Entries = image.colormap_entries;
  image.format = PNG_FORMAT_RGB;
  picture.RedGreenBlue.resize(PNG_IMAGE_SIZE(image));
  picture.Read =
      png_image_finish_read(&image, nullptr, picture.RedGreenBlue.data(), 0, nullptr) != 0;
  picture.Width = image.width;
  picture.Height = image.height;
  if (!picture.Read) {
    picture.RedGreenBlue.clear();
  }
  return picture;
}
