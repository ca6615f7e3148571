#include "files/page_bitmap.h"

#include <algorithm>
#include <vector>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "view/pixel_formats.h"
#include "view/view_state.h"

namespace {

// The format's depth in the file; a mode with no pixel format keeps its own value there.
uint16_t BitCount(uint8_t mode) {
  const PixelFormat* format = FindPixelFormat(mode);
  return format == nullptr ? mode : format->BitmapBits;
}

uint32_t ColourCount(uint8_t mode) {
  return mode < 16 ? 1u << mode : 0u;
}

uint64_t PageWidth() {
  return uint64_t{ViewState.TileWidth} * ViewState.Columns;
}

uint64_t PageLines() {
  return uint64_t{ViewState.TileHeight} * ViewState.Rows;
}

// Every line is padded to a multiple of 4 bytes, as readers of the format expect.
uint64_t LineBytes(uint8_t mode) {
  return (PageWidth() * BitCount(mode) + 31) / 32 * 4;
}

uint64_t ImageBytes(uint8_t mode) {
  if (FindPixelFormat(mode) == nullptr) {
    return BytesPerPage();
  }
  if (mode == 1) {
    // Mode 1 counts each line's own bytes, not the padding after them.
    return (PageWidth() + 7) / 8 * PageLines();
  }
  if (mode == 24) {
    // Kept on purpose: mode 24 gives the size of the page's data, 4 bytes a pixel, though 3
    // are written, as files exported before have it; only the padding is added to that.
    return (4 * PageWidth() + LineBytes(mode) - 3 * PageWidth()) * PageLines();
  }
  // The others count the padded lines as written.
  return LineBytes(mode) * PageLines();
}

uint64_t FileBytes(uint8_t mode, uint32_t offBits) {
  const uint64_t pixelBytes =
      FindPixelFormat(mode) != nullptr ? LineBytes(mode) * PageLines() : ImageBytes(mode);
  return offBits + pixelBytes;
}

// The 5:5:5 word the view reads (red low) in the format's 16-bit layout: blue low, red high.
uint16_t BitmapWord555(uint32_t word) {
  return static_cast<uint16_t>(((word >> 10) & 0x1Fu) | (word & 0x3E0u) | ((word & 0x1Fu) << 10));
}

// One pixel line of the file being put together, pixel after pixel.
struct LineBuilder {
  uint8_t* Bytes;
  uint64_t Used;
  uint32_t Pending;  // bits of pixels not yet making a whole byte
  unsigned PendingBits;
};

// The leftmost pixel goes into the most significant bits.
void PutLineBits(LineBuilder* line, uint32_t value, unsigned bits) {
  line->Pending = (line->Pending << bits) | value;
  line->PendingBits += bits;
  if (line->PendingBits == 8) {
    line->Bytes[line->Used++] = static_cast<uint8_t>(line->Pending);
    line->Pending = 0;
    line->PendingBits = 0;
  }
}

// A pixel the view leaves undrawn is written as value 0.
void PutLinePixel(LineBuilder* line, const PixelFormat& format, uint32_t value) {
  if (format.DataBits == 16) {
    const uint16_t word = BitmapWord555(value);
    line->Bytes[line->Used++] = static_cast<uint8_t>(word & 0xFF);
    line->Bytes[line->Used++] = static_cast<uint8_t>(word >> 8);
  } else if (format.DataBits == 32) {
    // Blue, green, red.
    line->Bytes[line->Used++] = static_cast<uint8_t>(value);
    line->Bytes[line->Used++] = static_cast<uint8_t>(value >> 8);
    line->Bytes[line->Used++] = static_cast<uint8_t>(value >> 16);
  } else {
    PutLineBits(line, value, format.BitmapBits);
  }
}

// Line y of one tile: the pixels the view draws, with the values the view reads, and value 0
// for the rest (the end of the data, and at 1 bit per pixel the columns past whole bytes).
void PutTileLine(LineBuilder* line, const PixelFormat& format, uint64_t start, uint64_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t first = start + RowStart(format, y, width);
  const uint64_t loaded = LoadedBytes();
  const uint64_t drawn =
      first < loaded ? PixelsWithData(format, RowPixels(format, width), loaded - first) : 0;
  const uint8_t* row = drawn > 0 ? DataBuffer.Block + first : nullptr;
  for (uint64_t x = 0; x < width; ++x) {
    PutLinePixel(line, format, x < drawn ? PixelValue(format, row, x) : 0);
  }
}

// Tile row by tile row, each pixel line running through every tile of its row. One line is
// put together at a time, so no picture of the page is held in memory.
void PutPixelLines(ByteSink* sink, const PixelFormat& format) {
  const uint64_t lineBytes = LineBytes(format.BppMode);
  const uint64_t tileBytes = BytesPerTile();
  std::vector<uint8_t> bytes(lineBytes);
  for (uint32_t i = 0; i < ViewState.Rows; ++i) {
    for (uint32_t y = 0; y < ViewState.TileHeight; ++y) {
      std::fill(bytes.begin(), bytes.end(), 0);
      LineBuilder line{bytes.data(), 0, 0, 0};
      for (uint32_t j = 0; j < ViewState.Columns; ++j) {
        PutTileLine(&line, format, TileStart(tileBytes, i, j), y);
      }
      if (line.PendingBits > 0) {
        bytes[line.Used] = static_cast<uint8_t>(line.Pending << (8 - line.PendingBits));
      }
      PutBytes(sink, bytes.data(), bytes.size());
    }
  }
}

// Modes 9 to 15 would ask for more entries than the Palette has: those are written as zeros.
void PutColourTable(ByteSink* sink, uint32_t colours) {
  for (uint32_t i = 0; i < colours; ++i) {
    if (i >= static_cast<uint32_t>(kPaletteEntries)) {
      PutZeros(sink, 4);
      continue;
    }
    const Colour colour = PaletteColour(static_cast<uint8_t>(i));
    const uint8_t entry[4] = {colour.Blue, colour.Green, colour.Red, 0};
    PutBytes(sink, entry, sizeof(entry));
  }
}

}  // namespace

void FillPageHeaders(BitmapFileHeader* fileHeader, BitmapInfoHeader* infoHeader) {
  *fileHeader = BitmapFileHeader{};
  *infoHeader = BitmapInfoHeader{};
  const uint8_t mode = ViewState.BppMode;
  const uint32_t colours = ColourCount(mode);
  const uint32_t offBits = kBitmapHeadersBytes + 4 * colours;

  infoHeader->biSize = kInfoHeaderBytes;
  infoHeader->biWidth = static_cast<int32_t>(PageWidth());
  infoHeader->biHeight = static_cast<int32_t>(-static_cast<int64_t>(PageLines()));
  infoHeader->biPlanes = 1;
  infoHeader->biBitCount = BitCount(mode);
  infoHeader->biCompression = kUncompressed;
  infoHeader->biSizeImage = static_cast<uint32_t>(ImageBytes(mode));
  infoHeader->biClrUsed = colours;

  fileHeader->bfType = kBitmapFileType;
  fileHeader->bfSize = static_cast<uint32_t>(FileBytes(mode, offBits));
  fileHeader->bfOffBits = offBits;
}

void WritePageBitmap(ByteSink* sink) {
  BitmapFileHeader fileHeader{};
  BitmapInfoHeader infoHeader{};
  FillPageHeaders(&fileHeader, &infoHeader);
  PutFileHeader(sink, fileHeader);
  PutInfoHeader(sink, infoHeader);
  PutColourTable(sink, infoHeader.biClrUsed);
  if (const PixelFormat* format = FindPixelFormat(ViewState.BppMode)) {
    PutPixelLines(sink, *format);
  }
  FlushByteSink(sink);
}
