// The linear family: BITS (1, 2, 4 or 8) a pixel packed in bytes, in either bit order; the
// palette formats 1, 2, 4 and 8 are its presets. Its reference row decode, its tables and its
// kernels: a picture of the stored bytes of all the pixels of a data byte below 8 bits (the
// 1-, 2- and 4-bit formats' own), two stored pixels a store at 8 (the 8-bit format's), and the
// palette entries of a data byte for sheets.
#pragma once

#include <cstdint>
#include <cstring>

#include "view/pixel_layout.h"
#include "view/tile_walk.h"

// Where row `row` of a tile `width` pixels wide starts, in bytes from the tile's first byte:
// the whole byte that holds its first bit.
inline uint64_t LinearRowStart(const PixelLayout& layout, uint64_t width, uint64_t row) {
  return row * width / (8u / layout.Bits);
}

// The palette entry of pixel x of a row starting at `row`.
inline uint32_t LinearPixelValue(const PixelLayout& layout, const uint8_t* row, uint64_t x) {
  const uint32_t bits = layout.Bits;
  const uint64_t perByte = 8 / bits;
  const uint32_t place = static_cast<uint32_t>(x % perByte);
  const uint32_t shift = layout.LowFirst ? bits * place : 8 - bits * (place + 1);
  return (uint32_t{row[x / perByte]} >> shift) & ((1u << bits) - 1u);
}

// Below 8 bits, the stored bytes of all the pixels one data byte holds, in order, for the
// layout's bits and bit order, from the EntryWords. The 1-, 2- and 4-bit formats' own kernel,
// and the planar family's for one plane (view/planar_kernels.h).
extern uint8_t BytePictures[256][24];
void PrepareLinearPictures(const PixelLayout& layout);

// `count` data bytes of kBits pixels each, as their pictures: each by a wider copy whose tail
// the next picture overwrites, the last exactly, so nothing past its pixels changes.
template <unsigned kBits>
[[gnu::always_inline]] inline void CopyPictures(uint8_t* out, const uint8_t* bytes,
                                                uint64_t count) {
  constexpr uint64_t kPictureBytes = 3 * (8 / kBits);
  // The next power of two: one move, and within a picture's row of the table.
  constexpr uint64_t kCopied = kPictureBytes <= 8 ? 8 : kPictureBytes <= 16 ? 16 : kPictureBytes;
  uint64_t b = 0;
  for (; b + 1 < count; ++b) {
    std::memcpy(out + kPictureBytes * b, BytePictures[bytes[b]], kCopied);
  }
  if (b < count) {
    std::memcpy(out + kPictureBytes * b, BytePictures[bytes[b]], kPictureBytes);
  }
}

// The page's whole tiles, with the colours and pictures prepared.
void FillLinearTiles(const PixelLayout& layout, const WholeTiles& tiles);

// One tile row of `count` pixels (at least one) from `row` into `out`, by the kernel the page
// takes for the layout: for the tests of the kernels.
void FillLinearLine(const PixelLayout& layout, uint8_t* out, const uint8_t* row, uint64_t count);

// For sheets: line y of `count` whole tiles `tileBytes` apart from `first`, each tile's entries
// `width` bytes after the last's in `entries`.
void LinearTilesEntries(const PixelLayout& layout, const uint8_t* first, uint64_t count,
                        uint64_t tileBytes, uint64_t width, uint64_t y, uint8_t* entries);
