#include "files/page_bitmap.h"

#include "files/data_buffer.h"
#include "palette/palette.h"
#include "view/view_state.h"

namespace {

bool HasPixelLines(uint8_t mode) {
  return mode == 1 || mode == 2 || mode == 4 || mode == 8 || mode == 16 || mode == 24;
}

// 2-bit pixels are widened to 4 bits: the format has no 2-bit lines.
uint16_t BitCount(uint8_t mode) {
  return mode == 2 ? 4 : mode;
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
  if (!HasPixelLines(mode)) {
    return BytesPerPage();
  }
  if (mode == 1) {
    // Mode 1 counts each line's own bytes, not the padding after them.
    return (PageWidth() + 7) / 8 * PageLines();
  }
  if (mode == 24) {
    // Mode 24 keeps the size of the page's data, 4 bytes a pixel, though 3 are written;
    // only the padding is added to that.
    return (4 * PageWidth() + LineBytes(mode) - 3 * PageWidth()) * PageLines();
  }
  // The others count the padded lines as written.
  return LineBytes(mode) * PageLines();
}

uint64_t FileBytes(uint8_t mode, uint32_t offBits) {
  const uint64_t pixelBytes =
      HasPixelLines(mode) ? LineBytes(mode) * PageLines() : ImageBytes(mode);
  return offBits + pixelBytes;
}

bool InsideData(uint64_t position) {
  return DataBuffer.Block != nullptr && position < DataBuffer.Count;
}

// The Palette index the view draws for pixel (x, y) of the tile whose data starts at start,
// and 0 where it draws nothing. As in the view, each row starts at the byte holding its first
// bit, and at 1 bit per pixel only the row's whole bytes are drawn.
uint8_t IndexedPixel(uint8_t mode, uint64_t start, uint32_t x, uint32_t y) {
  const uint64_t width = ViewState.TileWidth;
  if (mode == 1 && x >= width / 8 * 8) {
    return 0;
  }
  const uint64_t bit = uint64_t{x} * mode;
  const uint64_t position = start + uint64_t{y} * width * mode / 8 + bit / 8;
  if (!InsideData(position)) {
    return 0;
  }
  const unsigned shift = 8u - mode - static_cast<unsigned>(bit % 8);
  return static_cast<uint8_t>((DataBuffer.Block[position] >> shift) & ((1u << mode) - 1u));
}

uint64_t PixelNumber(uint32_t x, uint32_t y) {
  return uint64_t{y} * ViewState.TileWidth + x;
}

// The big-endian 5-5-5 word (red low, bit 15 unused) turned round to the format's 16-bit
// layout: blue low, red high.
uint16_t Pixel16(uint64_t start, uint32_t x, uint32_t y) {
  const uint64_t position = start + 2 * PixelNumber(x, y);
  if (!InsideData(position + 1)) {
    return 0;
  }
  const uint32_t v = (uint32_t{DataBuffer.Block[position]} << 8) | DataBuffer.Block[position + 1];
  return static_cast<uint16_t>(((v >> 10) & 0x1Fu) | (v & 0x3E0u) | ((v & 0x1Fu) << 10));
}

struct LineWriter {
  ByteSink* Sink;
  uint32_t Pending;  // bits of pixels not yet making a whole byte
  unsigned PendingBits;
  uint64_t Written;
};

void PutLineByte(LineWriter* line, uint8_t value) {
  PutByte(line->Sink, value);
  ++line->Written;
}

// The leftmost pixel goes into the most significant bits.
void PutLineBits(LineWriter* line, uint32_t value, unsigned bits) {
  line->Pending = (line->Pending << bits) | value;
  line->PendingBits += bits;
  if (line->PendingBits == 8) {
    PutLineByte(line, static_cast<uint8_t>(line->Pending));
    line->Pending = 0;
    line->PendingBits = 0;
  }
}

void EndLine(LineWriter* line, uint64_t lineBytes) {
  if (line->PendingBits > 0) {
    PutLineByte(line, static_cast<uint8_t>(line->Pending << (8 - line->PendingBits)));
  }
  PutZeros(line->Sink, lineBytes - line->Written);
}

void PutPagePixel(LineWriter* line, uint8_t mode, uint64_t start, uint32_t x, uint32_t y) {
  if (mode == 16) {
    const uint16_t value = Pixel16(start, x, y);
    PutLineByte(line, static_cast<uint8_t>(value & 0xFF));
    PutLineByte(line, static_cast<uint8_t>(value >> 8));
    return;
  }
  if (mode == 24) {
    // Blue, green, red: the data's second, third and fourth bytes; the first is not shown.
    const uint64_t position = start + 4 * PixelNumber(x, y);
    const bool inside = InsideData(position + 3);
    for (uint64_t k = 1; k <= 3; ++k) {
      PutLineByte(line, inside ? DataBuffer.Block[position + k] : uint8_t{0});
    }
    return;
  }
  PutLineBits(line, IndexedPixel(mode, start, x, y), BitCount(mode));
}

// Tile row by tile row, each pixel line running through every tile of its row.
void PutPixelLines(ByteSink* sink, uint8_t mode) {
  const uint64_t tileBytes = BytesPerTile();
  const uint64_t lineBytes = LineBytes(mode);
  for (uint32_t i = 0; i < ViewState.Rows; ++i) {
    for (uint32_t y = 0; y < ViewState.TileHeight; ++y) {
      LineWriter line{sink, 0, 0, 0};
      for (uint32_t j = 0; j < ViewState.Columns; ++j) {
        const uint64_t start =
            ViewState.ViewOffset + tileBytes * (uint64_t{i} * ViewState.Columns + j);
        for (uint32_t x = 0; x < ViewState.TileWidth; ++x) {
          PutPagePixel(&line, mode, start, x, y);
        }
      }
      EndLine(&line, lineBytes);
    }
  }
}

uint8_t Intensity(uint8_t component) {
  return static_cast<uint8_t>(component * 4);
}

// Modes 9 to 15 would ask for more entries than the Palette has: those are written as zeros.
void PutColourTable(ByteSink* sink, uint32_t colours) {
  for (uint32_t i = 0; i < colours; ++i) {
    if (i >= static_cast<uint32_t>(kPaletteEntries)) {
      PutZeros(sink, 4);
      continue;
    }
    PutByte(sink, Intensity(Palette[i].Blue));
    PutByte(sink, Intensity(Palette[i].Green));
    PutByte(sink, Intensity(Palette[i].Red));
    PutByte(sink, 0);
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
  if (HasPixelLines(ViewState.BppMode)) {
    PutPixelLines(sink, ViewState.BppMode);
  }
  FlushByteSink(sink);
}
