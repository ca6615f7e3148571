#include "view/tile_colours.h"

#include <allegro.h>

#include <cstring>

#include "view/pixel_formats.h"
#include "view/pixel_stores.h"
#include "view/view_state.h"

int PaletteColours[kPaletteEntries];
uint32_t PaletteWords[kPaletteEntries];
uint32_t RedWords[256];
uint32_t GreenWords[256];
uint32_t BlueWords[256];
uint32_t ByteWords[4][256];
uint8_t BytePictures[256][24];
Layout ComponentLayout = Layout::Tables;

namespace {

uint32_t StoredWord(int colour) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  bmp_write24(reinterpret_cast<uintptr_t>(bytes), colour);
  return LoadWord(bytes);
}

void PreparePalette(const PixelFormat& format) {
  const int entries = 1 << format.DataBits;
  for (int i = 0; i < entries; ++i) {
    PaletteColours[i] = MadeColour(PaletteColour(static_cast<uint8_t>(i)));
    PaletteWords[i] = StoredWord(PaletteColours[i]);
  }
  if (format.DataBits == 8) {
    return;
  }
  const uint64_t pixelsPerByte = 8u / format.DataBits;
  for (uint32_t value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    for (uint64_t k = 0; k < pixelsPerByte; ++k) {
      std::memcpy(BytePictures[value] + 3 * k, &PaletteWords[PackedPixelValue(format, &byte, k)],
                  3);
    }
  }
}

// True when every component word is its value shifted into one byte as given.
bool ComponentsShiftedBy(uint32_t red, uint32_t green, uint32_t blue) {
  for (uint32_t v = 0; v < 256; ++v) {
    if (RedWords[v] != v << red || GreenWords[v] != v << green || BlueWords[v] != v << blue) {
      return false;
    }
  }
  return true;
}

// Which of the shortcuts the library's component layout allows. The shortcuts read four
// data bytes as one little-endian word.
Layout ComponentLayoutNow() {
  const uint8_t probe[4] = {0, 1, 2, 3};
  if (LoadWord(probe) == 0x03020100u) {
    if (ComponentsShiftedBy(16, 8, 0)) {
      return Layout::BlueFirst;
    }
    if (ComponentsShiftedBy(0, 8, 16)) {
      return Layout::RedFirst;
    }
  }
  return Layout::Tables;
}

void PrepareComponents(const PixelFormat& format) {
  for (int v = 0; v < 256; ++v) {
    RedWords[v] = StoredWord(makecol(v, 0, 0));
    GreenWords[v] = StoredWord(makecol(0, v, 0));
    BlueWords[v] = StoredWord(makecol(0, 0, v));
  }
  ComponentLayout = ComponentLayoutNow();
  if (format.DataBits == 32 && ComponentLayout != Layout::Tables) {
    return;  // the shortcuts need no byte words
  }
  for (uint32_t k = 0; k < format.DataBits / 8u; ++k) {
    for (uint32_t v = 0; v < 256; ++v) {
      uint8_t pixel[4] = {0, 0, 0, 0};
      pixel[k] = static_cast<uint8_t>(v);
      ByteWords[k][v] = ComponentWords(PixelColour(format, PixelValue(format, pixel, 0)));
    }
  }
}

}  // namespace

void PrepareTileColours() {
  const PixelFormat* format = FindPixelFormat(ViewState.BppMode);
  if (format == nullptr) {
    return;
  }
  if (format->Colour == ColourRule::PaletteIndex) {
    PreparePalette(*format);
  } else {
    PrepareComponents(*format);
  }
}
