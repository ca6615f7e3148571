// How the bytes of a tile become pixels, for layouts beyond the six formats of
// view/pixel_formats.h: one description for three families.
//   linear: BITS (1, 2, 4 or 8) a pixel packed in bytes, the leftmost pixel in the high bits
//           (or, with low-first, the low bits); rows start as the six formats' rows do.
//   planar: BITS (1 to 8) bit planes, bit p of a pixel's palette entry in plane p. A plane's
//           tile row takes whole bytes, the leftmost pixel in bit 7. The planes are stored in
//           groups of GroupPlanes: within a group, row by row, each plane's row after the
//           other's; the groups one after another. The last group may hold fewer planes.
//   direct: Bytes (2, 3 or 4) a pixel read as one word in either byte order; red, green and
//           blue each take Width bits from bit Shift of it, widened to 8 bits by shifting left
//           (a 5-bit value v shows as 8 v, as the 16-bit format shows it).
// Linear and planar values are Palette entries; direct values are 0xRRGGBB colours.
#pragma once

#include <cstdint>
#include <string>

enum class LayoutFamily : uint8_t { Linear, Planar, Direct };

struct ChannelPlace {
  uint8_t Shift;  // the lowest bit of the channel in the pixel's word
  uint8_t Width;  // 1 to 8 bits
};

inline constexpr int kLayoutNameBytes = 48;

struct PixelLayout {
  LayoutFamily Family;
  uint8_t Bits;         // bits a pixel: 1 to 8 for linear and planar, 8 x Bytes for direct
  bool LowFirst;        // linear: the leftmost pixel in the low bits of its byte
  uint8_t GroupPlanes;  // planar: planes stored together, interleaved row by row
  uint8_t Bytes;        // direct: bytes a pixel
  bool LittleEndian;    // direct: the word's first byte is its lowest
  ChannelPlace Red;
  ChannelPlace Green;
  ChannelPlace Blue;
  char Name[kLayoutNameBytes];  // the preset's name or the spelled-out form, as given
};

// A named preset and the spelled-out form it stands for.
struct LayoutPreset {
  const char* Name;
  const char* Spelled;
  const char* Summary;  // one line for the usage text
};

extern const LayoutPreset kLayoutPresets[];
extern const int kLayoutPresetCount;

// A preset's name or a spelled-out form (see the usage text) into a layout. False, with a
// one-line problem, for anything else; the layout is then unchanged.
bool ParsePixelLayout(const char* text, PixelLayout* layout, std::string* problem);

// The layout of one of the six formats' BppMode values, spelled out; false for other values.
bool LayoutOfBppMode(uint8_t bppMode, PixelLayout* layout);

inline bool LayoutIsIndexed(const PixelLayout& layout) {
  return layout.Family != LayoutFamily::Direct;
}

// Data bytes of one tile, formed in 32 bits as the view's tile sizes are.
uint32_t LayoutTileBytes(const PixelLayout& layout, uint16_t width, uint16_t height);

// The pixels a tile row of the width shows when all its bytes are there: at 1 bit linear only
// those of whole bytes, as the 1-bit format; every pixel otherwise.
uint64_t LayoutRowPixels(const PixelLayout& layout, uint64_t width);

// The bytes from a tile's first byte that its pixels read: the fewest that let every one of
// them be drawn.
uint64_t LayoutTileReadBytes(const PixelLayout& layout, uint64_t width, uint64_t height);

// Bits a pixel takes in an exported bitmap: 1, 4 (for 2 to 4 bits) or 8 through the palette,
// 24 for direct colour.
uint16_t LayoutBitmapBits(const PixelLayout& layout);

// Tile row `row` of a tile `width` x `height` whose data starts at `tile`, `available` of its
// bytes loaded: the values of the pixels whose every byte is among them, from the left, into
// `values` (room for LayoutRowPixels). Returns how many; none past the first missing pixel.
// Indexed layouts give Palette entries, direct ones 0xRRGGBB.
uint64_t LayoutRowValues(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                         uint64_t width, uint64_t height, uint64_t row, uint32_t* values);
// The same for an indexed layout, one byte a pixel.
uint64_t LayoutRowIndexes(const PixelLayout& layout, const uint8_t* tile, uint64_t available,
                          uint64_t width, uint64_t height, uint64_t row, uint8_t* indexes);

// Row `row` of `count` tiles that follow one another `tileBytes` apart from `first`, every byte
// of each loaded (LayoutTileReadBytes of the last one), side by side into `indexes`, `width` a
// tile: what LayoutRowIndexes gives for each, faster.
void LayoutTilesRowIndexes(const PixelLayout& layout, const uint8_t* first, uint64_t count,
                           uint64_t tileBytes, uint64_t width, uint64_t height, uint64_t row,
                           uint8_t* indexes);

// For a direct layout: what each byte of a pixel gives, with the others 0, as the four bytes
// 0, blue, green, red (the 24-bit format's order) in memory; the bytes of a pixel OR-ed give
// its colour, channels being bit fields widened by shifts.
struct DirectByteTables {
  uint32_t Words[4][256];
};
void MakeDirectByteTables(const PixelLayout& layout, DirectByteTables* tables);

// Row `row` of `count` tiles of a direct layout, as LayoutTilesRowIndexes, each pixel as those
// four bytes into `four`.
void LayoutTilesRowColours(const PixelLayout& layout, const DirectByteTables& tables,
                           const uint8_t* first, uint64_t count, uint64_t tileBytes, uint64_t width,
                           uint64_t row, uint8_t* four);
