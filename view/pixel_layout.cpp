#include "view/pixel_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

const LayoutPreset kLayoutPresets[] = {
    {"nes", "planar:2:1", "NES: 2 planes one after the other, 16 bytes an 8x8 tile"},
    {"gb", "planar:2:2", "Game Boy: 2 planes interleaved row by row, 16 bytes a tile"},
    {"snes4", "planar:4:2", "SNES, PC Engine: plane pairs by row, pairs in turn, 32 bytes a tile"},
    {"snes8", "planar:8:2", "SNES 8 bpp: four plane pairs in turn, 64 bytes a tile"},
    {"sms", "planar:4:4", "Master System, Game Gear: 4 planes by row, 32 bytes a tile"},
    {"gba4", "linear:4:lsb", "GBA 4 bpp: 2 pixels a byte, the left one in the low nibble"},
    {"bgr555le", "direct:2:le:r4-0:g9-5:b14-10",
     "GBA, SNES, DS colours: little-endian words, red in bits 4-0"},
    {"rgb565le", "direct:2:le:r15-11:g10-5:b4-0", "little-endian 5:6:5 words, red high"},
    {"rgb565be", "direct:2:be:r15-11:g10-5:b4-0", "big-endian 5:6:5 words, red high"},
    {"rgb888", "direct:3:be:r23-16:g15-8:b7-0", "3 bytes a pixel: red, green, blue"},
    {"bgra8888", "direct:4:le:r23-16:g15-8:b7-0",
     "4 bytes a pixel: blue, green, red, the fourth ignored"},
};
const int kLayoutPresetCount = static_cast<int>(sizeof(kLayoutPresets) / sizeof(kLayoutPresets[0]));

namespace {

// The six formats in the same words (see view/pixel_formats.h).
const char* const kBppModeLayouts[][2] = {
    {"1", "linear:1"},
    {"2", "linear:2"},
    {"4", "linear:4"},
    {"8", "linear:8"},
    {"16", "direct:2:be:r4-0:g9-5:b14-10"},
    {"24", "direct:4:be:r7-0:g15-8:b23-16"},
};

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    fields.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) {
      return fields;
    }
    start = colon + 1;
  }
}

// A small decimal number, digits only.
bool SmallNumber(const std::string& text, unsigned largest, unsigned* value) {
  if (text.empty() || text.size() > 3) {
    return false;
  }
  unsigned n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n > largest) {
    return false;
  }
  *value = n;
  return true;
}

bool ParseLinear(const std::vector<std::string>& fields, PixelLayout* layout,
                 std::string* problem) {
  unsigned bits = 0;
  if (fields.size() < 2 || fields.size() > 3 || !SmallNumber(fields[1], 8, &bits) ||
      (bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
    *problem = "a linear layout is linear:BITS[:msb|lsb], BITS 1, 2, 4 or 8";
    return false;
  }
  bool lowFirst = false;
  if (fields.size() == 3) {
    if (fields[2] != "msb" && fields[2] != "lsb") {
      *problem = "a linear layout's bit order is msb or lsb";
      return false;
    }
    lowFirst = fields[2] == "lsb";
  }
  layout->Family = LayoutFamily::Linear;
  layout->Bits = static_cast<uint8_t>(bits);
  layout->LowFirst = lowFirst;
  return true;
}

bool ParsePlanar(const std::vector<std::string>& fields, PixelLayout* layout,
                 std::string* problem) {
  unsigned bits = 0;
  unsigned group = 0;
  if (fields.size() != 3 || !SmallNumber(fields[1], 8, &bits) || bits == 0 ||
      !SmallNumber(fields[2], bits, &group) || group == 0) {
    *problem = "a planar layout is planar:BITS:GROUP, BITS 1 to 8, GROUP 1 to BITS";
    return false;
  }
  layout->Family = LayoutFamily::Planar;
  layout->Bits = static_cast<uint8_t>(bits);
  layout->GroupPlanes = static_cast<uint8_t>(group);
  return true;
}

// rHIGH-LOW, gHIGH-LOW or bHIGH-LOW.
bool ParseChannel(const std::string& text, unsigned wordBits, char* name, ChannelPlace* place) {
  const size_t dash = text.find('-');
  unsigned high = 0;
  unsigned low = 0;
  if (text.size() < 4 || (text[0] != 'r' && text[0] != 'g' && text[0] != 'b') ||
      dash == std::string::npos || !SmallNumber(text.substr(1, dash - 1), wordBits - 1, &high) ||
      !SmallNumber(text.substr(dash + 1), wordBits - 1, &low) || low > high || high - low > 7) {
    return false;
  }
  *name = text[0];
  *place = ChannelPlace{static_cast<uint8_t>(low), static_cast<uint8_t>(high - low + 1)};
  return true;
}

bool ParseDirect(const std::vector<std::string>& fields, PixelLayout* layout,
                 std::string* problem) {
  *problem =
      "a direct layout is direct:BYTES:le|be:rH-L:gH-L:bH-L, BYTES 2 to 4, each channel 1 to "
      "8 bits of the word, none sharing a bit";
  unsigned bytes = 0;
  if (fields.size() != 6 || !SmallNumber(fields[1], 4, &bytes) || bytes < 2 ||
      (fields[2] != "le" && fields[2] != "be")) {
    return false;
  }
  ChannelPlace places[3] = {};
  bool seen[3] = {false, false, false};
  uint32_t used = 0;
  for (int i = 0; i < 3; ++i) {
    char name = 0;
    ChannelPlace place{};
    if (!ParseChannel(fields[3 + i], 8 * bytes, &name, &place)) {
      return false;
    }
    const int k = name == 'r' ? 0 : name == 'g' ? 1 : 2;
    const uint32_t bits = ((1u << place.Width) - 1u) << place.Shift;
    if (seen[k] || (used & bits) != 0) {
      return false;
    }
    seen[k] = true;
    used |= bits;
    places[k] = place;
  }
  problem->clear();
  layout->Family = LayoutFamily::Direct;
  layout->Bytes = static_cast<uint8_t>(bytes);
  layout->Bits = static_cast<uint8_t>(8 * bytes);
  layout->LittleEndian = fields[2] == "le";
  layout->Red = places[0];
  layout->Green = places[1];
  layout->Blue = places[2];
  return true;
}

bool ParseSpelled(const std::string& text, PixelLayout* layout, std::string* problem) {
  const std::vector<std::string> fields = Fields(text);
  if (fields[0] == "linear") {
    return ParseLinear(fields, layout, problem);
  }
  if (fields[0] == "planar") {
    return ParsePlanar(fields, layout, problem);
  }
  if (fields[0] == "direct") {
    return ParseDirect(fields, layout, problem);
  }
  *problem = "not a layout: give a preset's name, linear:..., planar:... or direct:...";
  return false;
}

// Where plane `plane`'s row `row` starts in a tile whose plane rows take `rowBytes` bytes.
uint64_t PlaneRowStart(const PixelLayout& layout, uint64_t rowBytes, uint64_t height,
                       uint64_t plane, uint64_t row) {
  const uint64_t group = plane / layout.GroupPlanes;
  const uint64_t first = group * layout.GroupPlanes;
  const uint64_t planes = std::min<uint64_t>(layout.GroupPlanes, layout.Bits - first);
  return first * rowBytes * height + (row * planes + (plane - first)) * rowBytes;
}

// Byte b (bit 7 first) spread into eight bytes, one bit in each, in memory order: OR-ing a
// pixel's planes, each shifted to its bit, gives eight palette entries at once.
struct SpreadTable {
  uint64_t Bytes[256];
};

SpreadTable MakeSpreadTable() {
  SpreadTable table{};
  for (unsigned b = 0; b < 256; ++b) {
    uint8_t bits[8];
    for (unsigned k = 0; k < 8; ++k) {
      bits[k] = static_cast<uint8_t>((b >> (7 - k)) & 1u);
    }
    std::memcpy(&table.Bytes[b], bits, 8);
  }
  return table;
}

const SpreadTable kSpread = MakeSpreadTable();

uint64_t PlanarRow(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                   uint64_t width, uint64_t height, uint64_t row, uint8_t* indexes) {
  const uint64_t rowBytes = (width + 7) / 8;
  // The last plane's bytes of a row lie past every other plane's.
  const uint64_t last = PlaneRowStart(layout, rowBytes, height, layout.Bits - 1u, row);
  if (last >= available) {
    return 0;
  }
  const uint64_t drawn = std::min(width, 8 * (available - last));
  // Plane p's row: its group's start, then the row's place in the group.
  uint64_t starts[8];
  for (uint64_t first = 0; first < layout.Bits; first += layout.GroupPlanes) {
    const uint64_t planes = std::min<uint64_t>(layout.GroupPlanes, layout.Bits - first);
    const uint64_t rowStart = first * rowBytes * height + row * planes * rowBytes;
    for (uint64_t k = 0; k < planes; ++k) {
      starts[first + k] = rowStart + k * rowBytes;
    }
  }
  uint64_t x = 0;
  for (uint64_t column = 0; x + 8 <= drawn; ++column, x += 8) {
    uint64_t eight = 0;
    for (uint64_t p = 0; p < layout.Bits; ++p) {
      eight |= kSpread.Bytes[tile[starts[p] + column]] << p;
    }
    std::memcpy(indexes + x, &eight, 8);
  }
  for (; x < drawn; ++x) {
    uint8_t value = 0;
    for (uint64_t p = 0; p < layout.Bits; ++p) {
      value = static_cast<uint8_t>(value | (((tile[starts[p] + x / 8] >> (7 - x % 8)) & 1u) << p));
    }
    indexes[x] = value;
  }
  return drawn;
}

uint64_t LinearRowStart(const PixelLayout& layout, uint64_t width, uint64_t row) {
  return row * width / (8u / layout.Bits);
}

// The palette entries of the pixels one byte holds, in order, for each packing and bit
// order: [bits 1, 2, 4][low first][byte].
struct ByteEntryTable {
  uint64_t Entries[3][2][256];
};

ByteEntryTable MakeByteEntryTable() {
  ByteEntryTable table{};
  for (unsigned packing = 0; packing < 3; ++packing) {
    const unsigned bits = 1u << packing;
    const unsigned perByte = 8u / bits;
    for (unsigned low = 0; low < 2; ++low) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        uint8_t entries[8] = {};
        for (unsigned k = 0; k < perByte; ++k) {
          const unsigned shift = low != 0 ? bits * k : 8u - bits * (k + 1);
          entries[k] = static_cast<uint8_t>((byte >> shift) & ((1u << bits) - 1u));
        }
        std::memcpy(&table.Entries[packing][low][byte], entries, 8);
      }
    }
  }
  return table;
}

const ByteEntryTable kByteEntries = MakeByteEntryTable();

// Whole bytes a byte at a time; the pixels of a byte in the order the bit order gives.
template <unsigned kBits>
void LinearPixels(const uint8_t* bytes, bool lowFirst, uint64_t count, uint8_t* indexes) {
  constexpr unsigned kPerByte = 8u / kBits;
  constexpr unsigned kPacking = kBits == 1 ? 0 : kBits == 2 ? 1 : 2;
  const uint64_t* entries = kByteEntries.Entries[kPacking][lowFirst ? 1 : 0];
  const uint64_t whole = count / kPerByte;
  for (uint64_t b = 0; b < whole; ++b) {
    std::memcpy(indexes + kPerByte * b, &entries[bytes[b]], kPerByte);
  }
  if (whole * kPerByte < count) {
    uint8_t last[8];
    std::memcpy(last, &entries[bytes[whole]], 8);
    std::memcpy(indexes + kPerByte * whole, last, count - whole * kPerByte);
  }
}

uint64_t LinearRow(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                   uint64_t width, uint64_t row, uint8_t* indexes) {
  const uint64_t start = LinearRowStart(layout, width, row);
  if (start >= available) {
    return 0;
  }
  const uint64_t perByte = 8u / layout.Bits;
  const uint64_t drawn = std::min(LayoutRowPixels(layout, width), (available - start) * perByte);
  const uint8_t* bytes = tile + start;
  switch (layout.Bits) {
    case 1:
      LinearPixels<1>(bytes, layout.LowFirst, drawn, indexes);
      break;
    case 2:
      LinearPixels<2>(bytes, layout.LowFirst, drawn, indexes);
      break;
    case 4:
      LinearPixels<4>(bytes, layout.LowFirst, drawn, indexes);
      break;
    default:
      std::memcpy(indexes, bytes, drawn);
      break;
  }
  return drawn;
}

uint32_t Widened(uint32_t word, ChannelPlace place) {
  return ((word >> place.Shift) & ((1u << place.Width) - 1u)) << (8u - place.Width);
}

}  // namespace

bool ParsePixelLayout(const char* text, PixelLayout* layout, std::string* problem) {
  const std::string given = text;
  if (given.size() >= static_cast<size_t>(kLayoutNameBytes)) {
    *problem = "a layout is at most " + std::to_string(kLayoutNameBytes - 1) + " characters";
    return false;
  }
  std::string spelled = given;
  for (int i = 0; i < kLayoutPresetCount; ++i) {
    if (given == kLayoutPresets[i].Name) {
      spelled = kLayoutPresets[i].Spelled;
    }
  }
  PixelLayout parsed{};
  if (!ParseSpelled(spelled, &parsed, problem)) {
    return false;
  }
  std::memcpy(parsed.Name, given.c_str(), given.size() + 1);
  *layout = parsed;
  return true;
}

bool LayoutOfBppMode(uint8_t bppMode, PixelLayout* layout) {
  const std::string mode = std::to_string(bppMode);
  for (const auto& entry : kBppModeLayouts) {
    if (mode == entry[0]) {
      std::string problem;
      return ParsePixelLayout(entry[1], layout, &problem);
    }
  }
  return false;
}

uint32_t LayoutTileBytes(const PixelLayout& layout, uint16_t width, uint16_t height) {
  const uint32_t area = uint32_t{width} * height;
  switch (layout.Family) {
    case LayoutFamily::Linear:
      return area / (8u / layout.Bits);
    case LayoutFamily::Planar:
      return (uint32_t{width} + 7u) / 8u * height * layout.Bits;
    case LayoutFamily::Direct:
      break;
  }
  return area * layout.Bytes;
}

uint64_t LayoutRowPixels(const PixelLayout& layout, uint64_t width) {
  return layout.Family == LayoutFamily::Linear && layout.Bits == 1 ? width / 8 * 8 : width;
}

uint64_t LayoutTileReadBytes(const PixelLayout& layout, uint64_t width, uint64_t height) {
  if (height == 0 || LayoutRowPixels(layout, width) == 0) {
    return 0;
  }
  switch (layout.Family) {
    case LayoutFamily::Linear: {
      const uint64_t perByte = 8u / layout.Bits;
      return LinearRowStart(layout, width, height - 1) +
             (LayoutRowPixels(layout, width) + perByte - 1) / perByte;
    }
    case LayoutFamily::Planar:
      return (width + 7) / 8 * height * layout.Bits;
    case LayoutFamily::Direct:
      break;
  }
  return width * height * layout.Bytes;
}

uint16_t LayoutBitmapBits(const PixelLayout& layout) {
  if (layout.Family == LayoutFamily::Direct) {
    return 24;
  }
  return layout.Bits == 1 ? 1 : layout.Bits <= 4 ? 4 : 8;
}

uint64_t LayoutRowIndexes(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                          uint64_t width, uint64_t height, uint64_t row, uint8_t* indexes) {
  if (layout.Family == LayoutFamily::Planar) {
    return PlanarRow(layout, tile, available, width, height, row, indexes);
  }
  return LinearRow(layout, tile, available, width, row, indexes);
}

uint64_t LayoutRowValues(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                         uint64_t width, uint64_t height, uint64_t row, uint32_t* values) {
  if (layout.Family != LayoutFamily::Direct) {
    std::vector<uint8_t> indexes(width);
    const uint64_t drawn =
        LayoutRowIndexes(layout, tile, available, width, height, row, indexes.data());
    std::copy(indexes.begin(), indexes.begin() + static_cast<int64_t>(drawn), values);
    return drawn;
  }
  const uint64_t start = row * width * layout.Bytes;
  if (start >= available) {
    return 0;
  }
  const uint64_t drawn = std::min(width, (available - start) / layout.Bytes);
  const uint8_t* pixel = tile + start;
  for (uint64_t x = 0; x < drawn; ++x, pixel += layout.Bytes) {
    uint32_t word = 0;
    for (unsigned k = 0; k < layout.Bytes; ++k) {
      const unsigned place = layout.LittleEndian ? k : layout.Bytes - 1u - k;
      word |= uint32_t{pixel[k]} << (8 * place);
    }
    values[x] = (Widened(word, layout.Red) << 16) | (Widened(word, layout.Green) << 8) |
                Widened(word, layout.Blue);
  }
  return drawn;
}

namespace {

template <unsigned kBits>
void PlanarTilesRow(const uint8_t* first, uint64_t count, uint64_t tileBytes, uint64_t width,
                    const uint64_t* starts, uint8_t* indexes) {
  const uint64_t columns = width / 8;
  for (uint64_t t = 0; t < count; ++t) {
    const uint8_t* tile = first + t * tileBytes;
    uint8_t* out = indexes + t * width;
    for (uint64_t column = 0; column < columns; ++column) {
      uint64_t eight = 0;
      for (unsigned p = 0; p < kBits; ++p) {
        eight |= kSpread.Bytes[tile[starts[p] + column]] << p;
      }
      std::memcpy(out + 8 * column, &eight, 8);
    }
  }
}

}  // namespace

void LayoutTilesRowIndexes(const PixelLayout& layout, const uint8_t* first, uint64_t count,
                           uint64_t tileBytes, uint64_t width, uint64_t height, uint64_t row,
                           uint8_t* indexes) {
  if (layout.Family == LayoutFamily::Linear) {
    const uint64_t start = LinearRowStart(layout, width, row);
    const uint64_t shown = LayoutRowPixels(layout, width);
    for (uint64_t t = 0; t < count; ++t) {
      const uint8_t* bytes = first + t * tileBytes + start;
      uint8_t* out = indexes + t * width;
      switch (layout.Bits) {
        case 1:
          LinearPixels<1>(bytes, layout.LowFirst, shown, out);
          break;
        case 2:
          LinearPixels<2>(bytes, layout.LowFirst, shown, out);
          break;
        case 4:
          LinearPixels<4>(bytes, layout.LowFirst, shown, out);
          break;
        default:
          std::memcpy(out, bytes, shown);
          break;
      }
    }
    return;
  }
  if (layout.Family != LayoutFamily::Planar || width % 8 != 0) {
    const uint64_t read = LayoutTileReadBytes(layout, width, height);
    for (uint64_t t = 0; t < count; ++t) {
      LayoutRowIndexes(layout, first + t * tileBytes, read, width, height, row,
                       indexes + t * width);
    }
    return;
  }
  const uint64_t rowBytes = width / 8;
  uint64_t starts[8];
  for (uint64_t p = 0; p < layout.Bits; ++p) {
    starts[p] = PlaneRowStart(layout, rowBytes, height, p, row);
  }
  switch (layout.Bits) {
    case 1:
      PlanarTilesRow<1>(first, count, tileBytes, width, starts, indexes);
      break;
    case 2:
      PlanarTilesRow<2>(first, count, tileBytes, width, starts, indexes);
      break;
    case 3:
      PlanarTilesRow<3>(first, count, tileBytes, width, starts, indexes);
      break;
    case 4:
      PlanarTilesRow<4>(first, count, tileBytes, width, starts, indexes);
      break;
    case 5:
      PlanarTilesRow<5>(first, count, tileBytes, width, starts, indexes);
      break;
    case 6:
      PlanarTilesRow<6>(first, count, tileBytes, width, starts, indexes);
      break;
    case 7:
      PlanarTilesRow<7>(first, count, tileBytes, width, starts, indexes);
      break;
    default:
      PlanarTilesRow<8>(first, count, tileBytes, width, starts, indexes);
      break;
  }
}

void MakeDirectByteTables(const PixelLayout& layout, DirectByteTables* tables) {
  *tables = DirectByteTables{};
  for (unsigned k = 0; k < layout.Bytes; ++k) {
    for (unsigned v = 0; v < 256; ++v) {
      uint8_t pixel[4] = {0, 0, 0, 0};
      pixel[k] = static_cast<uint8_t>(v);
      uint32_t rgb = 0;
      LayoutRowValues(layout, pixel, layout.Bytes, 1, 1, 0, &rgb);
      const uint8_t bytes[4] = {0, static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                static_cast<uint8_t>(rgb >> 16)};
      std::memcpy(&tables->Words[k][v], bytes, 4);
    }
  }
}

namespace {

template <unsigned kBytes>
void DirectTilesRow(const DirectByteTables& tables, const uint8_t* first, uint64_t count,
                    uint64_t tileBytes, uint64_t width, uint64_t row, uint8_t* four) {
  for (uint64_t t = 0; t < count; ++t) {
    const uint8_t* pixel = first + t * tileBytes + row * width * kBytes;
    uint8_t* out = four + 4 * t * width;
    for (uint64_t x = 0; x < width; ++x, pixel += kBytes) {
      uint32_t word = 0;
      for (unsigned b = 0; b < kBytes; ++b) {
        word |= tables.Words[b][pixel[b]];
      }
      std::memcpy(out + 4 * x, &word, 4);
    }
  }
}

}  // namespace

void LayoutTilesRowColours(const PixelLayout& layout, const DirectByteTables& tables,
                           const uint8_t* first, uint64_t count, uint64_t tileBytes, uint64_t width,
                           uint64_t row, uint8_t* four) {
  switch (layout.Bytes) {
    case 2:
      DirectTilesRow<2>(tables, first, count, tileBytes, width, row, four);
      break;
    case 3:
      DirectTilesRow<3>(tables, first, count, tileBytes, width, row, four);
      break;
    default:
      DirectTilesRow<4>(tables, first, count, tileBytes, width, row, four);
      break;
  }
}
