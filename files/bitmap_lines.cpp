// One pixel line of a bitmap file put together from a sheet's tile lines: the pixels the view
// draws, with the values it reads, and value 0 for the rest.
#include "files/bitmap_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/bitmap_pixels.h"

namespace {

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

// At 16 and 24 bits each pixel is whole bytes of its own: the drawn ones are converted in one
// pass, and the rest stay the zeros the line started with.
void PutDirectPixels(LineBuilder* line, const PixelFormat& format, const TileLine& tile,
                     uint64_t width) {
  if (format.DataBits == 16) {
    PutColourPixels<16>(line->Bytes + line->Used, tile.Row, tile.Drawn, false);
  } else if (!ShuffledColourRows(line->Bytes + line->Used, &tile, 1, tile.Drawn)) {
    PutColourPixels<32>(line->Bytes + line->Used, tile.Row, tile.Drawn, false);
  }
  line->Used += width * format.BitmapBits / 8;
}

// Line y of one tile: the pixels the view draws, with the values the view reads, and value 0
// for the rest (the end of the data, and at 1 bit per pixel the columns past whole bytes).
void PutTileLine(LineBuilder* line, const PixelFormat& format, const TileLine& tile,
                 uint64_t width) {
  // Whole bytes that the file stores as the data holds them, or that are all undrawn (the
  // line starts zeroed): copied or passed over at once.
  const bool wholeBytes = line->PendingBits == 0 && width * format.BitmapBits % 8 == 0;
  if (wholeBytes && tile.Drawn == 0) {
    line->Used += width * format.BitmapBits / 8;
    return;
  }
  if (wholeBytes && tile.Drawn == width && format.DataBits == format.BitmapBits &&
      format.DataBits <= 8) {
    const uint64_t bytes = RowBytesRead(format, width);
    std::memcpy(line->Bytes + line->Used, tile.Row, bytes);
    line->Used += bytes;
    return;
  }
  if (format.DataBits >= 16) {
    PutDirectPixels(line, format, tile, width);
    return;
  }
  if (wholeBytes && tile.Drawn == width && WidensTwoBitRows(format, width)) {
    WidenTwoBitRow(line->Bytes + line->Used, tile.Row, width);
    line->Used += width / 2;
    return;
  }
  if (wholeBytes && tile.Drawn == width && format.DataBits == 8 && format.BitmapBits == 4) {
    // A layout's decoded entries, two to a byte, the left one high.
    uint8_t* out = line->Bytes + line->Used;
    uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight entries at a time: each odd one moved down beside the even one before it, then
      // the four pairs' bytes gathered.
      for (; x + 8 <= width; x += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, tile.Row + x, 8);
        uint64_t pairs = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFull;
        pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFull;
        const uint32_t four = static_cast<uint32_t>(pairs | pairs >> 16);
        std::memcpy(out + x / 2, &four, 4);
      }
    }
    for (; x < width; x += 2) {
      out[x / 2] = static_cast<uint8_t>(tile.Row[x] << 4 | tile.Row[x + 1]);
    }
    line->Used += width / 2;
    return;
  }
  // Below 16 bits pixels are packed from the left of each byte; an undrawn one is value 0.
  for (uint64_t x = 0; x < width; ++x) {
    PutLineBits(line, x < tile.Drawn ? PixelValue(format, tile.Row, x) : 0, format.BitmapBits);
  }
}

// Whether every tile's line follows the one before in memory with every pixel drawn, each
// taking whole bytes of the data and of the file (a layout's decoded lines, but for the last
// tile row): the line then goes in as one tile, the same bytes without the work of each tile.
// A line that ends inside a data byte does not qualify even when the next tile's starts in the
// byte after it: 2 x 2 tiles of 2 bits take a byte each, and each line shows only half of it.
bool TilesMakeOneLine(const BitmapLines& lines, const TileLine* tiles) {
  const uint64_t width = lines.TileWidth;
  const PixelFormat& format = *lines.Format;
  if (lines.Columns < 2 || width * format.BitmapBits % 8 != 0 || width * format.DataBits % 8 != 0) {
    return false;
  }
  const uint64_t rowBytes = RowBytesRead(format, width);
  for (uint32_t j = 0; j < lines.Columns; ++j) {
    if (tiles[j].Drawn != width || (j > 0 && tiles[j].Row != tiles[j - 1].Row + rowBytes)) {
      return false;
    }
  }
  return true;
}

// Whether every tile of the line has all its pixels drawn: each tile then writes every byte of
// its own, and only the padding after them needs the zeros a line starts with.
bool EveryPixelDrawn(const BitmapLines& lines, const TileLine* tiles) {
  for (uint32_t j = 0; j < lines.Columns; ++j) {
    if (tiles[j].Drawn != lines.TileWidth) {
      return false;
    }
  }
  return true;
}

// Tiles whose lines the file stores as the data holds them, each whole bytes: copied side by
// side, the common row sizes as copies of a size known when compiled.
template <uint64_t RowBytes>
void CopyTileRows(uint8_t* out, const TileLine* tiles, uint32_t columns, uint64_t rowBytes) {
  const uint64_t size = RowBytes != 0 ? RowBytes : rowBytes;
  for (uint32_t j = 0; j < columns; ++j) {
    std::memcpy(out + j * size, tiles[j].Row, size);
  }
}

bool CopiesTileRows(const BitmapLines& lines) {
  const PixelFormat& format = *lines.Format;
  return format.DataBits == format.BitmapBits && format.DataBits <= 8 &&
         lines.TileWidth * format.BitmapBits % 8 == 0;
}

}  // namespace

void PutTogetherBitmapLine(const BitmapLines& lines, const TileLine* tiles, uint8_t* bytes) {
  const size_t lineBytes = lines.Bytes.size();
  const uint64_t width = lines.TileWidth;
  const uint64_t pixelBytes = (width * lines.Columns * lines.Format->BitmapBits + 7) / 8;
  const bool full = EveryPixelDrawn(lines, tiles);
  std::fill(bytes + (full ? pixelBytes : 0), bytes + lineBytes, 0);
  if (full && CopiesTileRows(lines)) {
    const uint64_t rowBytes = RowBytesRead(*lines.Format, width);
    switch (rowBytes) {
      case 1:
        CopyTileRows<1>(bytes, tiles, lines.Columns, rowBytes);
        break;
      case 2:
        CopyTileRows<2>(bytes, tiles, lines.Columns, rowBytes);
        break;
      case 4:
        CopyTileRows<4>(bytes, tiles, lines.Columns, rowBytes);
        break;
      case 8:
        CopyTileRows<8>(bytes, tiles, lines.Columns, rowBytes);
        break;
      case 16:
        CopyTileRows<16>(bytes, tiles, lines.Columns, rowBytes);
        break;
      default:
        CopyTileRows<0>(bytes, tiles, lines.Columns, rowBytes);
    }
  } else if (full && WidensTwoBitRows(*lines.Format, width)) {
    for (uint32_t j = 0; j < lines.Columns; ++j) {
      WidenTwoBitRow(bytes + j * width / 2, tiles[j].Row, width);
    }
  } else if (full && lines.Format->DataBits == 32 && !TilesMakeOneLine(lines, tiles)) {
    if (ShuffledColourRows(bytes, tiles, lines.Columns, width)) {
      return;
    }
    // Each tile but the last may write into the next one's first byte, which that one writes
    // after it.
    for (uint32_t j = 0; j < lines.Columns; ++j) {
      PutColourPixels<32>(bytes + j * 3 * width, tiles[j].Row, width, j + 1 < lines.Columns);
    }
  } else {
    LineBuilder line{bytes, 0, 0, 0};
    // One call of PutTileLine, so that it stays inlined for the tiles of the six formats.
    const bool one = TilesMakeOneLine(lines, tiles);
    const uint32_t count = one ? 1 : lines.Columns;
    const uint64_t tileWidth = one ? width * lines.Columns : width;
    for (uint32_t j = 0; j < count; ++j) {
      PutTileLine(&line, *lines.Format, one ? TileLine{tiles[0].Row, tileWidth} : tiles[j],
                  tileWidth);
    }
    if (line.PendingBits > 0) {
      bytes[line.Used] = static_cast<uint8_t>(line.Pending << (8 - line.PendingBits));
    }
  }
}

void PutBitmapLine(void* target, const TileLine* tiles) {
  auto* lines = static_cast<BitmapLines*>(target);
  const size_t lineBytes = lines->Bytes.size();
  // Put together in the sink's own buffer where it fits, so that it is not copied there again.
  uint8_t* reserved = ReserveBytes(lines->Sink, lineBytes);
  uint8_t* bytes = reserved != nullptr ? reserved : lines->Bytes.data();
  PutTogetherBitmapLine(*lines, tiles, bytes);
  if (reserved == nullptr) {
    PutBytes(lines->Sink, bytes, lineBytes);
  }
}
