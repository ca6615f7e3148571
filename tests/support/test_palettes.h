// Palettes for tests that read colours back: every entry a colour of its own, so a pixel
// shows which entry drew it. Header only: the test executable links the palette.
#pragma once

#include <cstdint>

#include "palette/palette.h"
#include "tests/support/bitmap_picture.h"

// None black, so an undrawn pixel never passes for entry 0.
inline void FillPaletteWithoutBlack() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i % 64), static_cast<uint8_t>(10 + i / 64), 40, 0};
  }
}

// Entry 0 black, like a cleared page, and every other entry a colour of its own.
inline void FillPaletteBlackAtZero() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    Palette[i] = PaletteEntry{static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i >> 6) * 21),
                              static_cast<uint8_t>((i * 7) & 63), 0};
  }
}

// The colour the view draws for an entry: 6-bit components times 4.
inline Rgb EntryColour(int index) {
  return Rgb{Palette[index].Red * 4, Palette[index].Green * 4, Palette[index].Blue * 4};
}
