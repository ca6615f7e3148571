// The colours of a redraw, formed once before its tiles are drawn: the stored bytes of every
// palette entry and, for the direct formats, of every component value, as makecol and the
// library's 3-byte store give them.
#pragma once

#include <cstdint>

#include "palette/palette.h"

// How the stored bytes of a 16- or 24-bit-mode colour are formed: from the component tables,
// or, with the library's two usual 24-bit layouts on a little-endian machine, from the data
// bytes by shifts alone.
enum class Layout { Tables, BlueFirst, RedFirst };

// makecol's values for the palette entries, for putpixel.
extern int PaletteColours[kPaletteEntries];
// The bytes the library's 3-byte store writes for a colour, in memory order, then one more.
extern uint32_t PaletteWords[kPaletteEntries];
// For the direct formats, one word per 8-bit component on its own: at 15, 16, 24 and 32 bits
// makecol puts the components' bits side by side, so OR-ing the parts gives the whole.
extern uint32_t RedWords[256];
extern uint32_t GreenWords[256];
extern uint32_t BlueWords[256];
// For the direct formats, the word each byte of a pixel gives with the pixel's other bytes 0:
// each colour component takes its bits from the bytes by shifts alone, so the words of a
// pixel's bytes OR-ed give the pixel's. [byte of the pixel][its value]
extern uint32_t ByteWords[4][256];
// Below 8 bits per pixel, the stored bytes of all the pixels one data byte holds, in order.
extern uint8_t BytePictures[256][24];
// The layout the component words were last prepared in.
extern Layout ComponentLayout;

// Forms the colours tiles of the BppMode can show: its Palette entries, or the components of
// the direct formats, and the ComponentLayout. Tiles drawn after the Palette, the BppMode or
// the library's colour layout changes need it called again. Nothing for a BppMode that is
// none of the six formats.
void PrepareTileColours();

// Runs `run` with the ComponentLayout as a constant, so that each layout gets code of its
// own.
template <typename Run>
void InComponentLayout(Run run) {
  switch (ComponentLayout) {
    case Layout::BlueFirst:
      run.template operator()<Layout::BlueFirst>();
      break;
    case Layout::RedFirst:
      run.template operator()<Layout::RedFirst>();
      break;
    case Layout::Tables:
      run.template operator()<Layout::Tables>();
      break;
  }
}
