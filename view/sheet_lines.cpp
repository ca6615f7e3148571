#include "view/sheet_lines.h"

#include "view/linear_family.h"
#include "view/planar_kernels.h"

void PrepareSheetDecoding(const PixelLayout& layout, uint64_t width, uint64_t height,
                          SheetDecoding* decoding) {
  decoding->Layout = layout;
  if (layout.Family == LayoutFamily::Planar) {
    decoding->Planes = PlaneRowsOf(layout, width, height);
  }
  if (!LayoutIsIndexed(layout)) {
    MakeDirectByteTables(layout, &decoding->Tables);
  }
}

void DecodeWholeTilesLine(const SheetDecoding& decoding, const uint8_t* first, uint64_t count,
                          uint64_t tileBytes, uint64_t width, uint64_t height, uint64_t y,
                          uint8_t* out) {
  const PixelLayout& layout = decoding.Layout;
  switch (layout.Family) {
    case LayoutFamily::Linear:
      LinearTilesEntries(layout, first, count, tileBytes, width, y, out);
      break;
    case LayoutFamily::Planar:
      PlanarTilesEntries(layout, decoding.Planes, first, count, tileBytes, width, height, y, out);
      break;
    case LayoutFamily::Direct:
      DirectTilesColours(layout, decoding.Tables, first, count, tileBytes, width, y, out);
      break;
  }
}

uint64_t DecodeTileLine(const SheetDecoding& decoding, const uint8_t* tile, uint64_t available,
                        uint64_t width, uint64_t height, uint64_t y, uint8_t* out) {
  const PixelLayout& layout = decoding.Layout;
  const uint64_t drawn = LayoutRowDrawn(layout, available, width, height, y);
  for (uint64_t x = 0; x < drawn; ++x) {
    const uint32_t value = LayoutPixelValue(layout, tile, width, height, y, x);
    if (LayoutIsIndexed(layout)) {
      out[x] = static_cast<uint8_t>(value);
    } else {
      const uint8_t four[4] = {0, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                               static_cast<uint8_t>(value >> 16)};
      for (int k = 0; k < 4; ++k) {
        out[4 * x + k] = four[k];
      }
    }
  }
  return drawn;
}
