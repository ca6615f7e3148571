#include "files/tile_sheet.h"

#include <algorithm>

#include "view/view_state.h"

namespace {

// The bytes one row of tiles reads from its first tile's start: up to the last byte the last
// row of pixels of its last tile reads. Below 8 bits that can be a byte into the next row.
uint64_t TileRowReadBytes(const TileSheet& sheet, const PixelFormat& format) {
  if (sheet.Columns == 0 || sheet.TileHeight == 0) {
    return 0;
  }
  const uint64_t width = sheet.TileWidth;
  return uint64_t{sheet.Columns - 1} * SheetTileBytes(sheet) +
         RowStart(format, sheet.TileHeight - 1u, width) +
         RowBytesRead(format, RowPixels(format, width));
}

}  // namespace

uint32_t SheetTileBytes(const TileSheet& sheet) {
  return TileBytesOf(sheet.BppMode, sheet.TileWidth, sheet.TileHeight);
}

uint64_t SheetWidth(const TileSheet& sheet) {
  return uint64_t{sheet.TileWidth} * sheet.Columns;
}

uint64_t SheetLines(const TileSheet& sheet) {
  uint64_t lines = 0;
  return __builtin_mul_overflow(uint64_t{sheet.TileHeight}, sheet.TileRows, &lines) ? UINT64_MAX
                                                                                    : lines;
}

bool SheetReadEnd(const TileSheet& sheet, uint64_t* end) {
  const PixelFormat* format = FindPixelFormat(sheet.BppMode);
  const uint64_t rowBytes = format == nullptr ? 0 : TileRowReadBytes(sheet, *format);
  if (sheet.TileRows == 0 || rowBytes == 0) {
    *end = 0;
    return true;
  }
  const uint64_t step = uint64_t{SheetTileBytes(sheet)} * sheet.Columns;
  uint64_t lastRow = 0;
  return !__builtin_mul_overflow(step, sheet.TileRows - 1, &lastRow) &&
         !__builtin_add_overflow(lastRow, sheet.FirstByte, &lastRow) &&
         !__builtin_add_overflow(lastRow, rowBytes, end);
}

void ForEachSheetLine(const TileSheet& sheet, const PixelFormat& format, TileLine* tiles,
                      SheetLineVisitor visit, void* target) {
  const uint64_t width = sheet.TileWidth;
  const uint64_t pixels = RowPixels(format, width);
  const uint64_t tileBytes = SheetTileBytes(sheet);
  const uint64_t readBytes = TileRowReadBytes(sheet, format);
  for (uint64_t i = 0; i < sheet.TileRows; ++i) {
    const uint64_t rowStart = sheet.FirstByte + i * tileBytes * sheet.Columns;
    const uint8_t* bytes = nullptr;
    uint64_t given = readBytes > 0 ? ReadByteWindow(sheet.Bytes, rowStart, readBytes, &bytes) : 0;
    // Past EndByte nothing is shown, whatever the source holds there.
    given = rowStart >= sheet.EndByte ? 0 : std::min(given, sheet.EndByte - rowStart);
    for (uint64_t y = 0; y < sheet.TileHeight; ++y) {
      for (uint64_t j = 0; j < sheet.Columns; ++j) {
        const uint64_t first = j * tileBytes + RowStart(format, y, width);
        const uint64_t drawn = first < given ? PixelsWithData(format, pixels, given - first) : 0;
        tiles[j] = TileLine{drawn > 0 ? bytes + first : nullptr, drawn};
      }
      visit(target, tiles);
    }
  }
}
