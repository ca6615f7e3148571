#include "view/planar_family.h"

#include <algorithm>
#include <cstring>

#include "view/colour_tables.h"
#include "view/linear_family.h"

uint8_t QuadPictures[256][16];

PlaneRows PlaneRowsOf(const PixelLayout& layout, uint64_t width, uint64_t height) {
  PlaneRows rows{};
  const uint64_t rowBytes = (width + 7) / 8;
  for (uint64_t p = 0; p < layout.Bits; ++p) {
    const uint64_t first = p / layout.GroupPlanes * layout.GroupPlanes;
    const uint64_t planes = std::min<uint64_t>(layout.GroupPlanes, layout.Bits - first);
    rows.Base[p] = first * rowBytes * height + (p - first) * rowBytes;
    rows.Step[p] = planes * rowBytes;
  }
  return rows;
}

uint32_t PlanarPixelValue(const PixelLayout& layout, const PlaneRows& planes, const uint8_t* tile,
                          uint64_t row, uint64_t x) {
  uint32_t value = 0;
  for (unsigned p = 0; p < layout.Bits; ++p) {
    const uint8_t byte = tile[planes.Base[p] + row * planes.Step[p] + x / 8];
    value |= ((byte >> (7 - x % 8)) & 1u) << p;
  }
  return value;
}

void PreparePlanarTables(const PixelLayout& layout, PlanarKernel kernel) {
  if (kernel != PlanarKernel::Pictures) {
    return;
  }
  if (layout.Bits == 1) {
    // One plane is the 1-bit format's bytes.
    PrepareLinearPictures(*BppModeLayout(1));
    return;
  }
  for (unsigned quad = 0; quad < 256; ++quad) {
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned entry = ((quad >> (3 - k)) & 1u) | ((quad >> (7 - k)) & 1u) << 1;
      std::memcpy(QuadPictures[quad] + 3 * k, &EntryWords[entry], 3);
    }
  }
}
