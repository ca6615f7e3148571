#include "tests/support/per_pixel_redraw.h"

#include <allegro.h>

#include <string>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

bool PastDataEnd(uint64_t position) {
  return DataBuffer.Block == nullptr || position >= DataBuffer.Count;
}

uint8_t ByteAt(uint64_t position) {
  return DataBuffer.Block[position];
}

// Palette components are 6-bit; the display wants 8-bit.
int PaletteColour(uint8_t index) {
  const PaletteEntry& entry = Palette[index];
  return makecol(entry.Red * 4, entry.Green * 4, entry.Blue * 4);
}

// 2, 4 and 8 bits per pixel: every row starts on the whole byte that holds its first bit,
// and every pixel is tested on its own byte.
void DrawIndexedTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y, uint32_t bits) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t pixelsPerByte = 8 / bits;
  const uint32_t mask = (1u << bits) - 1u;
  for (uint64_t row = 0; row < height; ++row) {
    const uint64_t rowStart = start + (row * width) / pixelsPerByte;
    for (uint64_t column = 0; column < width; ++column) {
      const uint64_t p = rowStart + column / pixelsPerByte;
      if (PastDataEnd(p)) {
        return;
      }
      // The leftmost pixel of a byte is in its most significant bits.
      const uint32_t shift = 8u - bits * static_cast<uint32_t>(column % pixelsPerByte + 1);
      const uint8_t index = static_cast<uint8_t>((ByteAt(p) >> shift) & mask);
      putpixel(bitmap, static_cast<int>(x + column), static_cast<int>(y + row),
               PaletteColour(index));
    }
  }
}

// Big-endian word; bit 15 carries no colour.
int Colour555At(uint64_t first) {
  const uint32_t word = ((static_cast<uint32_t>(ByteAt(first)) << 8) | ByteAt(first + 1)) & 0x7FFFu;
  const int red = static_cast<int>(8 * (word & 31u));
  const int green = static_cast<int>(8 * ((word >> 5) & 31u));
  const int blue = static_cast<int>(8 * (word >> 10));
  return makecol(red, green, blue);
}

// The first byte of the four is not shown.
int ColourBgrAt(uint64_t first) {
  const int blue = ByteAt(first + 1);
  const int green = ByteAt(first + 2);
  const int red = ByteAt(first + 3);
  return makecol(red, green, blue);
}

// 16 and 24 bits per pixel: each pixel has bytesPerPixel bytes of its own and is drawn only
// when all of them are loaded.
void DrawDirectTile(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y, uint64_t bytesPerPixel,
                    int (*colourAt)(uint64_t first)) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  for (uint64_t row = 0; row < height; ++row) {
    for (uint64_t column = 0; column < width; ++column) {
      const uint64_t first = start + bytesPerPixel * (row * width + column);
      if (PastDataEnd(first + bytesPerPixel - 1)) {
        return;
      }
      putpixel(bitmap, static_cast<int>(x + column), static_cast<int>(y + row), colourAt(first));
    }
  }
}

void DrawTile1(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  // Only whole bytes are drawn: the last width mod 8 columns stay as they are.
  const uint64_t groups = width / 8;
  for (uint64_t row = 0; row < height; ++row) {
    for (uint64_t b = 0; b < groups; ++b) {
      const uint64_t p = start + (row * width) / 8 + b;
      if (PastDataEnd(p)) {
        return;
      }
      const uint8_t value = ByteAt(p);
      for (uint32_t k = 0; k < 8; ++k) {
        const uint8_t index = static_cast<uint8_t>((value >> (7 - k)) & 1u);
        putpixel(bitmap, static_cast<int>(x + 8 * b + k), static_cast<int>(y + row),
                 PaletteColour(index));
      }
    }
  }
}

void DrawTile2(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawIndexedTile(start, bitmap, x, y, 2);
}

void DrawTile4(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawIndexedTile(start, bitmap, x, y, 4);
}

void DrawTile8(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawIndexedTile(start, bitmap, x, y, 8);
}

void DrawTile16(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawDirectTile(start, bitmap, x, y, 2, Colour555At);
}

void DrawTile24(uint64_t start, BITMAP* bitmap, uint16_t x, uint16_t y) {
  DrawDirectTile(start, bitmap, x, y, 4, ColourBgrAt);
}

}  // namespace

PerPixelTileDecoder PerPixelTileDecoderFor(uint8_t bppMode) {
  switch (bppMode) {
    case 1:
      return DrawTile1;
    case 2:
      return DrawTile2;
    case 4:
      return DrawTile4;
    case 8:
      return DrawTile8;
    case 16:
      return DrawTile16;
    case 24:
      return DrawTile24;
    default:
      return nullptr;
  }
}

void PerPixelRenderPage(WindowHandle window) {
  if (WorkBitmap != nullptr) {
    clear_bitmap(WorkBitmap);
  }
  RecomputeGrid();
  const std::string title = FormatTitleLine();
  PlatformSetWindowTitle(window, title.c_str());
  const PerPixelTileDecoder decoder = PerPixelTileDecoderFor(ViewState.BppMode);
  if (WorkBitmap == nullptr || decoder == nullptr) {
    return;
  }
  const uint64_t tileBytes = BytesPerTile();
  const uint64_t columns = ViewState.Columns;
  for (uint64_t i = 0; i < ViewState.Rows; ++i) {
    for (uint64_t j = 0; j < columns; ++j) {
      const uint64_t start = ViewState.ViewOffset + tileBytes * (i * columns + j);
      decoder(start, WorkBitmap, static_cast<uint16_t>(j * ViewState.TileWidth),
              static_cast<uint16_t>(i * ViewState.TileHeight));
    }
  }
}
