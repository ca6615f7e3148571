#include "view/layout_page.h"

#include <allegro.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "view/page_fill.h"
#include "view/pixel_groups_ssse3.h"
#include "view/pixel_stores.h"
#include "view/plane_entries_sse2.h"
#include "view/word_channels_ssse3.h"
#include "view/view_state.h"

namespace {

// The bytes the library's 3-byte store writes for each palette entry, and for each value of
// each 8-bit component alone; makecol's values for putpixel.
uint32_t EntryWords[kPaletteEntries];
int EntryColours[kPaletteEntries];
uint32_t ChannelWords[3][256];
// For direct layouts, the stored word each byte of a pixel gives with the others 0: channels
// are bit fields widened by shifts, and makecol puts the components' bits side by side, so
// the words of a pixel's bytes OR-ed give the pixel's. [byte of the pixel][its value]
uint32_t PixelByteWords[4][256];
// For linear layouts, the stored bytes of all the pixels one data byte holds, in order.
uint8_t BytePixels[256][24];
// Byte b (bit 7 first) spread into eight bytes, one bit in each, in memory order.
uint64_t Spread[256];
// Up to 4 bits a pixel, the stored bytes of two pixels side by side, entries a | b << 4.
uint64_t PairWords[256];
// Two planes: the stored bytes of four pixels from plane 0's nibble n0 and plane 1's n1, at
// n0 | n1 << 4, the leftmost pixel from each nibble's bit 3; 4 more bytes for wider copies.
uint8_t QuadPictures[256][16];
// Up to 4 planes: a plane's byte spread into the PairWords indexes of its four pixel pairs,
// byte j of the word for pixels 2j and 2j + 1 (bit 0 and bit 4), in memory order.
uint32_t PairSpread[256];

uint32_t StoredWordOf(int colour) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  bmp_write24(reinterpret_cast<uintptr_t>(bytes), colour);
  uint32_t word = 0;
  std::memcpy(&word, bytes, 4);
  return word;
}

uint32_t ColourWord(uint32_t rgb) {
  return ChannelWords[0][rgb >> 16] | ChannelWords[1][rgb >> 8 & 255] | ChannelWords[2][rgb & 255];
}

int ColourMade(uint32_t rgb) {
  return makecol(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 255),
                 static_cast<int>(rgb & 255));
}

void PrepareLayoutColours(const PixelLayout& layout) {
  if (layout.Family == LayoutFamily::Direct) {
    for (int v = 0; v < 256; ++v) {
      ChannelWords[0][v] = StoredWordOf(makecol(v, 0, 0));
      ChannelWords[1][v] = StoredWordOf(makecol(0, v, 0));
      ChannelWords[2][v] = StoredWordOf(makecol(0, 0, v));
    }
    for (unsigned k = 0; k < layout.Bytes; ++k) {
      for (unsigned v = 0; v < 256; ++v) {
        uint8_t pixel[4] = {0, 0, 0, 0};
        pixel[k] = static_cast<uint8_t>(v);
        uint32_t rgb = 0;
        LayoutRowValues(layout, pixel, layout.Bytes, 1, 1, 0, &rgb);
        PixelByteWords[k][v] = ColourWord(rgb);
      }
    }
    return;
  }
  for (int i = 0; i < kPaletteEntries; ++i) {
    const Colour colour = PaletteColour(static_cast<uint8_t>(i));
    EntryColours[i] = makecol(colour.Red, colour.Green, colour.Blue);
    EntryWords[i] = StoredWordOf(EntryColours[i]);
  }
  if (layout.Family == LayoutFamily::Linear) {
    const unsigned perByte = 8u / layout.Bits;
    for (unsigned b = 0; b < 256; ++b) {
      const uint8_t byte = static_cast<uint8_t>(b);
      uint8_t indexes[8];
      LayoutRowIndexes(layout, &byte, 1, perByte, 1, 0, indexes);
      for (unsigned k = 0; k < perByte; ++k) {
        std::memcpy(BytePixels[b] + 3 * k, &EntryWords[indexes[k]], 3);
      }
    }
  } else {
    for (unsigned b = 0; b < 256; ++b) {
      uint8_t bits[8];
      for (unsigned k = 0; k < 8; ++k) {
        bits[k] = static_cast<uint8_t>((b >> (7 - k)) & 1u);
      }
      std::memcpy(&Spread[b], bits, 8);
      uint8_t pairs[4];
      for (unsigned j = 0; j < 4; ++j) {
        pairs[j] = static_cast<uint8_t>(((b >> (7 - 2 * j)) & 1u) | ((b >> (6 - 2 * j)) & 1u) << 4);
      }
      std::memcpy(&PairSpread[b], pairs, 4);
    }
    for (unsigned pair = 0; pair < 256; ++pair) {
      PairWords[pair] = uint64_t{EntryWords[pair & 15u]} | uint64_t{EntryWords[pair >> 4]} << 24;
      for (unsigned k = 0; k < 4; ++k) {
        const unsigned entry = ((pair >> (3 - k)) & 1u) | ((pair >> (7 - k)) & 1u) << 1;
        std::memcpy(QuadPictures[pair] + 3 * k, &EntryWords[entry], 3);
      }
    }
  }
}

// Each pixel stored with a 4-byte write whose last byte the next overwrites; the last pixel
// gets its three bytes alone, so nothing past the row changes.
void StoreWords(uint8_t* out, const uint32_t* words, uint64_t count) {
  for (uint64_t x = 0; x + 1 < count; ++x, out += 3) {
    std::memcpy(out, &words[x], 4);
  }
  if (count > 0) {
    std::memcpy(out, &words[count - 1], 3);
  }
}

// Where a planar tile's planes' row 0 starts, and the step from one row to the next.
struct PlanePlan {
  uint64_t Base[8];
  uint64_t Step[8];
  uint64_t RowBytes;
  // Where each plane's row of the line being drawn starts in a tile: set once a line, so a
  // tile's row costs no multiplications.
  uint64_t At[8];
  // Rows of one byte, each odd plane's byte right after the even one's: one load for the two
  // (on x86, a little-endian processor).
  bool PairedPlanes;
  // Direct layouts whose channels are whole bytes: where each stored byte of four pixels comes
  // from in their data, for a byte shuffle; and the end of the loaded bytes, which no 16-byte
  // load may pass.
  bool Shuffles;
  uint8_t Shuffle[16];
  const uint8_t* End;
  // 16-bit direct layouts where makecol places each component in a byte of its own: each
  // channel's shift down, mask and shift up into its stored byte, for four words at a time.
  bool Words;
  uint32_t Down[3];
  uint32_t Mask[3];
  uint32_t Up[3];
#if defined(TESSARINE_SSSE3_WORDS)
  WordChannels Eight;
#endif
  // Up to 16 palette entries: byte 0, 1 and 2 of each entry's stored bytes, for a byte
  // shuffle to look eight pixels up at once.
  uint8_t EntryBytes[3][16];
};

PlanePlan PlanOf(const PixelLayout& layout, uint64_t width, uint64_t height) {
  PlanePlan plan{};
  plan.RowBytes = (width + 7) / 8;
  if (layout.Family != LayoutFamily::Planar) {
    return plan;
  }
  for (uint64_t p = 0; p < layout.Bits; ++p) {
    const uint64_t first = p / layout.GroupPlanes * layout.GroupPlanes;
    const uint64_t planes = std::min<uint64_t>(layout.GroupPlanes, layout.Bits - first);
    plan.Base[p] = first * plan.RowBytes * height + (p - first) * plan.RowBytes;
    plan.Step[p] = planes * plan.RowBytes;
  }
  plan.PairedPlanes = plan.RowBytes == 1 && layout.Bits % 2 == 0;
  for (uint64_t p = 0; p + 1 < layout.Bits; p += 2) {
    plan.PairedPlanes = plan.PairedPlanes && plan.Base[p + 1] == plan.Base[p] + 1 &&
                        plan.Step[p + 1] == plan.Step[p];
  }
  return plan;
}

void SetPlaneLine(PlanePlan* plan, uint64_t y) {
  for (int p = 0; p < 8; ++p) {
    plan->At[p] = plan->Base[p] + y * plan->Step[p];
  }
}

// One line of a tile whose every byte is loaded, written straight into the bitmap's line at
// `out`. Each pixel is stored with a 4-byte write whose spare byte the next pixel overwrites;
// the tile's last pixel gets its three bytes alone, so nothing past the tile changes.
template <unsigned kBits>
struct PlanarLine {
  // Up to 4 bits, one look-up for the pair; beyond, one for each.
  [[gnu::always_inline]] static uint64_t PairOf(uint8_t left, uint8_t right) {
    if constexpr (kBits <= 4) {
      return PairWords[left | right << 4];
    } else {
      return uint64_t{EntryWords[left]} | uint64_t{EntryWords[right]} << 24;
    }
  }

  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile, const PlanePlan& plan,
                                          uint64_t width, uint64_t) {
    for (uint64_t column = 0; column < (width + 7) / 8; ++column) {
      uint8_t* pixels = out + 24 * column;
#if defined(TESSARINE_SSE2_PLANES)
      if constexpr (kBits > 4) {
        if (8 * column + 8 <= width) {
          // The planes' bytes side by side, an entry a pixel taken from their top bits; each
          // pixel a 4-byte store whose spare byte the next overwrites, the last 3 bytes alone.
          uint64_t bytes = 0;
          if (kBits % 2 == 0 && plan.PairedPlanes) {
            for (unsigned p = 0; p < kBits; p += 2) {
              uint16_t two = 0;
              std::memcpy(&two, tile + plan.At[p], 2);
              bytes |= uint64_t{two} << (8 * p);
            }
          } else {
            for (unsigned p = 0; p < kBits; ++p) {
              bytes |= uint64_t{tile[plan.At[p] + column]} << (8 * p);
            }
          }
          __m128i planes = LoadPlaneBytes(bytes);
          for (unsigned k = 0; k < 7; ++k) {
            std::memcpy(pixels + 3 * k, &EntryWords[NextPlaneEntry(&planes)], 4);
          }
          std::memcpy(pixels + 21, &EntryWords[NextPlaneEntry(&planes)], 3);
          continue;
        }
      }
#endif
      uint64_t eight = 0;
      for (unsigned p = 0; p < kBits; ++p) {
        eight |= Spread[tile[plan.At[p] + column]] << p;
      }
      uint8_t indexes[8];
      std::memcpy(indexes, &eight, 8);
      if constexpr (kBits == 2) {
        if (8 * column + 8 <= width) {
          // Four pixels a copy, from the two planes' nibbles; the left copy's spare bytes are
          // overwritten by the right one.
          const unsigned low = tile[plan.At[0] + column];
          const unsigned high = tile[plan.At[1] + column];
          std::memcpy(pixels, QuadPictures[(low >> 4) | (high & 0xF0u)], 16);
          std::memcpy(pixels + 12, QuadPictures[(low & 15u) | (high & 15u) << 4], 12);
          continue;
        }
      }
      if constexpr (kBits > 2 && kBits <= 4) {
        if (8 * column + 8 <= width) {
          // The planes' bits put straight into the four pairs' indexes.
          uint32_t spread = 0;
          for (unsigned p = 0; p < kBits; ++p) {
            spread |= PairSpread[tile[plan.At[p] + column]] << p;
          }
          uint8_t pairs[4];
          std::memcpy(pairs, &spread, 4);
          for (unsigned j = 0; j < 3; ++j) {
            std::memcpy(pixels + 6 * j, &PairWords[pairs[j]], 8);
          }
          std::memcpy(pixels + 18, &PairWords[pairs[3]], 6);
          continue;
        }
      }
      if (8 * column + 8 <= width) {
        // Two pixels a store, each next pair overwriting the last one's spare bytes, the last
        // pair six bytes alone.
        for (unsigned k = 0; k < 6; k += 2) {
          const uint64_t pair = PairOf(indexes[k], indexes[k + 1]);
          std::memcpy(pixels + 3 * k, &pair, 8);
        }
        const uint64_t pair = PairOf(indexes[6], indexes[7]);
        std::memcpy(pixels + 18, &pair, 6);
        continue;
      }
      for (uint64_t k = 0; 8 * column + k < width; ++k) {
        std::memcpy(pixels + 3 * k, &EntryWords[indexes[k]], 3);
      }
    }
  }
};

template <unsigned kBits>
struct LinearLine {
  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile, const PlanePlan&,
                                          uint64_t width, uint64_t row) {
    constexpr uint64_t kPerByte = 8u / kBits;
    const uint64_t whole = width / kPerByte;
    const uint64_t rest = width % kPerByte;
    // A row starts at the whole byte that holds its first bit, as the six formats' rows do.
    const uint8_t* bytes = tile + row * width / kPerByte;
    uint64_t b = 0;
    if constexpr (kPerByte == 2) {
      // Eight bytes a copy, the spare two overwritten by the next byte's pixels.
      for (; b + 1 < whole; ++b) {
        std::memcpy(out + 6 * b, BytePixels[bytes[b]], 8);
      }
    }
    for (; b < whole; ++b) {
      std::memcpy(out + 3 * kPerByte * b, BytePixels[bytes[b]], 3 * kPerByte);
    }
    if (rest > 0) {
      std::memcpy(out + 3 * kPerByte * whole, BytePixels[bytes[whole]], 3 * rest);
    }
  }
};

template <unsigned kBytes>
struct DirectLine {
  [[gnu::always_inline]] static uint32_t WordAt(const uint8_t* pixel) {
    uint32_t word = 0;
    for (unsigned b = 0; b < kBytes; ++b) {
      word |= PixelByteWords[b][pixel[b]];
    }
    return word;
  }
  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile, const PlanePlan&,
                                          uint64_t width, uint64_t row) {
    const uint8_t* pixels = tile + row * width * kBytes;
    uint64_t k = 0;
    for (; k + 1 < width; ++k) {
      const uint32_t word = WordAt(pixels + kBytes * k);
      std::memcpy(out + 3 * k, &word, 4);
    }
    const uint32_t last = WordAt(pixels + kBytes * k);
    std::memcpy(out + 3 * k, &last, 3);
  }
};

// The page's first `whole` tiles, every byte of each loaded, line by line across the page.
template <typename Line, uint16_t kWidth>
void FillWholeTilesOfWidth(BITMAP* bitmap, const PlanePlan& given, uint64_t whole) {
  // A copy of its own: the stores into the bitmap's bytes could alias the caller's, and the
  // plan would be read again for every pixel.
  PlanePlan plan = given;
  const uint64_t width = kWidth != 0 ? kWidth : ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t columns = ViewState.Columns;
  const uint64_t tileBytes = BytesPerTile();
  for (uint64_t row = 0; row * columns < whole; ++row) {
    const uint64_t tiles = std::min(columns, whole - row * columns);
    const uint8_t* first = DataBuffer.Block + TileStart(tileBytes, row, 0);
    for (uint64_t y = 0; y < height; ++y) {
      SetPlaneLine(&plan, y);
      uint8_t* line = bitmap->line[row * height + y];
      for (uint64_t j = 0; j < tiles; ++j) {
        Line::Fill(line + 3 * width * j, first + tileBytes * j, plan, width, y);
      }
    }
  }
}

// Tiles 8 and 16 pixels wide, the sizes most graphics are laid out in, get loops of their own.
template <typename Line>
void FillWholeTilesAs(BITMAP* bitmap, const PlanePlan& plan, uint64_t whole) {
  switch (ViewState.TileWidth) {
    case 8:
      FillWholeTilesOfWidth<Line, 8>(bitmap, plan, whole);
      break;
    case 16:
      FillWholeTilesOfWidth<Line, 16>(bitmap, plan, whole);
      break;
    default:
      FillWholeTilesOfWidth<Line, 0>(bitmap, plan, whole);
      break;
  }
}

// The stored byte each component goes to, when makecol places each in a byte of its own.
bool StoredBytes(int stored[3]) {
  for (int c = 0; c < 3; ++c) {
    stored[c] = -1;
    for (int at = 0; at < 3; ++at) {
      bool all = true;
      for (uint32_t v = 0; v < 256 && all; ++v) {
        all = ChannelWords[c][v] == v << (8 * at);
      }
      stored[c] = all ? at : stored[c];
    }
    if (stored[c] < 0) {
      return false;
    }
  }
  return true;
}

// Where a direct layout's channels, each of 8 bits on a byte's boundary, go in the stored
// bytes: false when they are not whole bytes, or makecol does not place each component in a
// byte of its own.
bool PlanShuffle(const PixelLayout& layout, PlanePlan* plan) {
  const ChannelPlace places[3] = {layout.Red, layout.Green, layout.Blue};
  uint8_t source[3] = {};
  int stored[3] = {};
  for (int c = 0; c < 3; ++c) {
    if (places[c].Width != 8 || places[c].Shift % 8 != 0) {
      return false;
    }
    const unsigned byte = places[c].Shift / 8u;
    source[c] = static_cast<uint8_t>(layout.LittleEndian ? byte : layout.Bytes - 1u - byte);
  }
  if (!StoredBytes(stored)) {
    return false;
  }
  std::memset(plan->Shuffle, 0x80, sizeof(plan->Shuffle));  // 0x80: a zero byte
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) {
      plan->Shuffle[3 * k + stored[c]] = static_cast<uint8_t>(k * layout.Bytes + source[c]);
    }
  }
  return true;
}

bool PlanWords(const PixelLayout& layout, PlanePlan* plan) {
  int stored[3] = {};
  if (layout.Bytes != 2 || !StoredBytes(stored)) {
    return false;
  }
  const ChannelPlace places[3] = {layout.Red, layout.Green, layout.Blue};
  for (int c = 0; c < 3; ++c) {
    plan->Down[c] = places[c].Shift;
    plan->Mask[c] = (1u << places[c].Width) - 1u;
    plan->Up[c] = 8u * static_cast<uint32_t>(stored[c]) + 8u - places[c].Width;
  }
#if defined(TESSARINE_SSSE3_WORDS)
  plan->Eight = MakeWordChannels(layout, stored);
#endif
  // The words' bytes into the low half of each lane, in their byte order.
  const bool little = layout.LittleEndian;
  for (int k = 0; k < 4; ++k) {
    plan->Shuffle[4 * k] = static_cast<uint8_t>(2 * k + (little ? 0 : 1));
    plan->Shuffle[4 * k + 1] = static_cast<uint8_t>(2 * k + (little ? 1 : 0));
    plan->Shuffle[4 * k + 2] = 0x80;
    plan->Shuffle[4 * k + 3] = 0x80;
  }
  return true;
}

#if defined(TESSARINE_SSSE3_LINES)
// Four pixels at a time by one shuffle of their bytes; a group followed by more pixels stored
// as 16 bytes whose last 4 the next pixels overwrite, the last exactly; the rest by the tables.
template <unsigned kBytes>
struct ShuffleLine {
  [[gnu::target("ssse3"), gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile,
                                                                const PlanePlan& plan,
                                                                uint64_t width, uint64_t row) {
    const uint8_t* pixels = tile + row * width * kBytes;
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.Shuffle));
    uint64_t x = 0;
    for (; x + 4 <= width && pixels + kBytes * x + 16 <= plan.End; x += 4) {
      const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + kBytes * x));
      const __m128i group = _mm_shuffle_epi8(data, mask);
      if (x + 4 < width) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), group);
      } else {
        Store12(out + 3 * x, group);
      }
    }
    for (; x < width; ++x) {
      const uint32_t word = DirectLine<kBytes>::WordAt(pixels + kBytes * x);
      std::memcpy(out + 3 * x, &word, x + 1 < width ? 4 : 3);
    }
  }
};

// Eight 16-bit words at a time (view/word_channels_ssse3.h), then four: each into a lane,
// each channel shifted and masked into its byte, the lanes packed to 12 stored bytes.
struct WordsLine {
  [[gnu::target("ssse3"), gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile,
                                                                const PlanePlan& plan,
                                                                uint64_t width, uint64_t row) {
    const uint8_t* pixels = tile + row * width * 2;
    const __m128i spread = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.Shuffle));
    const WordChannelRegisters eight = LoadWordChannels(plan.Eight);
    uint64_t x = 0;
    for (; x + 8 <= width; x += 8) {
      ConvertEightWords(eight, pixels + 2 * x, out + 3 * x);
    }
    for (; x + 4 <= width; x += 4) {
      const __m128i words = _mm_shuffle_epi8(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + 2 * x)), spread);
      __m128i lanes = _mm_setzero_si128();
      for (int c = 0; c < 3; ++c) {
        const __m128i channel =
            _mm_and_si128(_mm_srl_epi32(words, _mm_cvtsi32_si128(static_cast<int>(plan.Down[c]))),
                          _mm_set1_epi32(static_cast<int>(plan.Mask[c])));
        lanes = _mm_or_si128(
            lanes, _mm_sll_epi32(channel, _mm_cvtsi32_si128(static_cast<int>(plan.Up[c]))));
      }
      const __m128i group = PackLanes(lanes);
      if (x + 4 < width) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), group);
      } else {
        Store12(out + 3 * x, group);
      }
    }
    for (; x < width; ++x) {
      const uint32_t word = DirectLine<2>::WordAt(pixels + 2 * x);
      std::memcpy(out + 3 * x, &word, x + 1 < width ? 4 : 3);
    }
  }
};

// Three or four planes: the eight pixels' entries spread from the planes, then their stored
// bytes looked up by three shuffles of the entries' bytes and interleaved into 24 bytes.
template <unsigned kBits>
struct PlanarShuffleLine {
  [[gnu::target("ssse3"), gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile,
                                                                const PlanePlan& plan,
                                                                uint64_t width, uint64_t) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.EntryBytes[0]));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.EntryBytes[1]));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.EntryBytes[2]));
    // Output byte j of the first 16 and of the last 8: from the pairs (first and second bytes
    // of pixel j / 3) or from the third bytes.
    const __m128i pairsLow = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
    const __m128i thirdsLow =
        _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i pairsHigh =
        _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i thirdsHigh =
        _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    for (uint64_t column = 0; column < (width + 7) / 8; ++column) {
      uint64_t eight = 0;
      for (unsigned p = 0; p < kBits; ++p) {
        eight |= Spread[tile[plan.At[p] + column]] << p;
      }
      uint8_t* pixels = out + 24 * column;
      if (8 * column + 8 > width) {
        uint8_t indexes[8];
        std::memcpy(indexes, &eight, 8);
        for (uint64_t k = 0; 8 * column + k < width; ++k) {
          std::memcpy(pixels + 3 * k, &EntryWords[indexes[k]], 3);
        }
        continue;
      }
      const __m128i entries = _mm_cvtsi64_si128(static_cast<long long>(eight));
      const __m128i pairs =
          _mm_unpacklo_epi8(_mm_shuffle_epi8(first, entries), _mm_shuffle_epi8(second, entries));
      const __m128i thirds = _mm_shuffle_epi8(third, entries);
      const __m128i low =
          _mm_or_si128(_mm_shuffle_epi8(pairs, pairsLow), _mm_shuffle_epi8(thirds, thirdsLow));
      const __m128i high =
          _mm_or_si128(_mm_shuffle_epi8(pairs, pairsHigh), _mm_shuffle_epi8(thirds, thirdsHigh));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), low);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + 16), high);
    }
  }
};

// FillWholeTilesOfWidth's walk, compiled for SSSE3 so that the shuffles inline.
template <typename Line, uint16_t kWidth>
[[gnu::target("ssse3")]] void FillShuffledTilesOfWidth(BITMAP* bitmap, const PlanePlan& given,
                                                       uint64_t whole) {
  PlanePlan plan = given;
  const uint64_t width = kWidth != 0 ? kWidth : ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t columns = ViewState.Columns;
  const uint64_t tileBytes = BytesPerTile();
  for (uint64_t row = 0; row * columns < whole; ++row) {
    const uint64_t tiles = std::min(columns, whole - row * columns);
    const uint8_t* first = DataBuffer.Block + TileStart(tileBytes, row, 0);
    for (uint64_t y = 0; y < height; ++y) {
      SetPlaneLine(&plan, y);
      uint8_t* line = bitmap->line[row * height + y];
      for (uint64_t j = 0; j < tiles; ++j) {
        Line::Fill(line + 3 * width * j, first + tileBytes * j, plan, width, y);
      }
    }
  }
}

template <typename Line>
void FillShuffledTiles(BITMAP* bitmap, const PlanePlan& plan, uint64_t whole) {
  switch (ViewState.TileWidth) {
    case 8:
      FillShuffledTilesOfWidth<Line, 8>(bitmap, plan, whole);
      break;
    case 16:
      FillShuffledTilesOfWidth<Line, 16>(bitmap, plan, whole);
      break;
    default:
      FillShuffledTilesOfWidth<Line, 0>(bitmap, plan, whole);
      break;
  }
}
#endif

void FillDirectTiles(BITMAP* bitmap, const PixelLayout& layout, const PlanePlan& plan,
                     uint64_t whole) {
#if defined(TESSARINE_SSSE3_LINES)
  if (plan.Shuffles && layout.Bytes >= 3 && HasSsse3()) {
    if (layout.Bytes == 3) {
      FillShuffledTiles<ShuffleLine<3>>(bitmap, plan, whole);
    } else {
      FillShuffledTiles<ShuffleLine<4>>(bitmap, plan, whole);
    }
    return;
  }
  if (plan.Words && HasSsse3()) {
    FillShuffledTiles<WordsLine>(bitmap, plan, whole);
    return;
  }
#endif
  switch (layout.Bytes) {
    case 2:
      FillWholeTilesAs<DirectLine<2>>(bitmap, plan, whole);
      break;
    case 3:
      FillWholeTilesAs<DirectLine<3>>(bitmap, plan, whole);
      break;
    default:
      FillWholeTilesAs<DirectLine<4>>(bitmap, plan, whole);
      break;
  }
}

void FillWholeTiles(BITMAP* bitmap, const PixelLayout& layout, const PlanePlan& plan,
                    uint64_t whole) {
  switch (layout.Family) {
    case LayoutFamily::Linear:
      switch (layout.Bits) {
        case 1:
          FillWholeTilesAs<LinearLine<1>>(bitmap, plan, whole);
          break;
        case 2:
          FillWholeTilesAs<LinearLine<2>>(bitmap, plan, whole);
          break;
        case 4:
          FillWholeTilesAs<LinearLine<4>>(bitmap, plan, whole);
          break;
        default:
          FillWholeTilesAs<LinearLine<8>>(bitmap, plan, whole);
          break;
      }
      return;
    case LayoutFamily::Direct:
      FillDirectTiles(bitmap, layout, plan, whole);
      return;
    case LayoutFamily::Planar:
      break;
  }
  // The plane count as a constant, so that the planes' loop unrolls.
  switch (layout.Bits) {
    case 1:
      FillWholeTilesAs<PlanarLine<1>>(bitmap, plan, whole);
      break;
    case 2:
      FillWholeTilesAs<PlanarLine<2>>(bitmap, plan, whole);
      break;
#if defined(TESSARINE_SSSE3_LINES)
    case 3:
      if (HasSsse3() && std::endian::native == std::endian::little) {
        FillShuffledTiles<PlanarShuffleLine<3>>(bitmap, plan, whole);
      } else {
        FillWholeTilesAs<PlanarLine<3>>(bitmap, plan, whole);
      }
      break;
    case 4:
      if (HasSsse3() && std::endian::native == std::endian::little) {
        FillShuffledTiles<PlanarShuffleLine<4>>(bitmap, plan, whole);
      } else {
        FillWholeTilesAs<PlanarLine<4>>(bitmap, plan, whole);
      }
      break;
#else
    case 3:
      FillWholeTilesAs<PlanarLine<3>>(bitmap, plan, whole);
      break;
    case 4:
      FillWholeTilesAs<PlanarLine<4>>(bitmap, plan, whole);
      break;
#endif
    case 5:
      FillWholeTilesAs<PlanarLine<5>>(bitmap, plan, whole);
      break;
    case 6:
      FillWholeTilesAs<PlanarLine<6>>(bitmap, plan, whole);
      break;
    case 7:
      FillWholeTilesAs<PlanarLine<7>>(bitmap, plan, whole);
      break;
    default:
      FillWholeTilesAs<PlanarLine<8>>(bitmap, plan, whole);
      break;
  }
}

// The tiles at the start of the page whose every byte is loaded, when they can be written
// straight: a 24-bit memory bitmap holding the whole grid, not clipped inside it, each row of
// a tile showing every pixel. 0 otherwise.
uint64_t WholeTilesOfPage(BITMAP* bitmap, const PixelLayout& layout) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t tiles = uint64_t{ViewState.Rows} * ViewState.Columns;
  const int64_t across = static_cast<int64_t>(width * ViewState.Columns);
  const int64_t down = static_cast<int64_t>(height * ViewState.Rows);
  const ClipArea clip = ClipAreaOf(bitmap);
  const uint64_t need = LayoutTileReadBytes(layout, width, height);
  if (!FillsLinesStraight(bitmap) || tiles == 0 || need == 0 || width > kViewWidth ||
      LayoutRowPixels(layout, width) != width || clip.Left != 0 || clip.Top != 0 ||
      clip.Right < across || clip.Bottom < down || bitmap->w < across || bitmap->h < down) {
    return 0;
  }
  return WholeTilesReading(need);
}

// Any tile: row by row through the description, stopping at the first missing pixel; straight
// into the lines where they may be, else one makecol and one putpixel a pixel.
void DrawLayoutTile(BITMAP* bitmap, const PixelLayout& layout, uint64_t start, bool straight,
                    int64_t x, int64_t y) {
  const uint64_t width = ViewState.TileWidth;
  const uint64_t height = ViewState.TileHeight;
  const uint64_t loaded = LoadedBytes();
  if (start >= loaded || width > kViewWidth) {
    return;
  }
  const uint8_t* tile = DataBuffer.Block + start;
  const uint64_t shown = LayoutRowPixels(layout, width);
  const ClipArea clip = ClipAreaOf(bitmap);
  uint32_t values[kViewWidth];
  uint32_t words[kViewWidth];
  for (uint64_t row = 0; row < height; ++row) {
    const uint64_t drawn =
        LayoutRowValues(layout, tile, loaded - start, width, height, row, values);
    const int64_t top = y + static_cast<int64_t>(row);
    const bool indexed = LayoutIsIndexed(layout);
    if (straight) {
      if (top >= clip.Top && top < clip.Bottom) {
        const int64_t first = std::max<int64_t>(0, clip.Left - x);
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(drawn), clip.Right - x);
        for (int64_t k = first; k < last; ++k) {
          const uint32_t value = values[k];
          words[k] = indexed ? EntryWords[value] : ColourWord(value);
        }
        if (first < last) {
          StoreWords(bitmap->line[top] + 3 * (x + first), words + first,
                     static_cast<uint64_t>(last - first));
        }
      }
    } else {
      for (uint64_t k = 0; k < drawn; ++k) {
        putpixel(bitmap, static_cast<int>(x + static_cast<int64_t>(k)), static_cast<int>(top),
                 indexed ? EntryColours[values[k]] : ColourMade(values[k]));
      }
    }
    if (drawn < shown) {
      return;
    }
  }
}

}  // namespace

void ClearAndDrawLayoutPage(BITMAP* bitmap, const PixelLayout& layout) {
  PrepareLayoutColours(layout);
  PlanePlan plan = PlanOf(layout, ViewState.TileWidth, ViewState.TileHeight);
  plan.End = DataBuffer.Block + LoadedBytes();
  plan.Shuffles = layout.Family == LayoutFamily::Direct && PlanShuffle(layout, &plan);
  plan.Words = layout.Family == LayoutFamily::Direct && !plan.Shuffles && PlanWords(layout, &plan);
  for (int entry = 0; entry < 16; ++entry) {
    uint8_t bytes[4];
    std::memcpy(bytes, &EntryWords[entry], 4);
    for (int k = 0; k < 3; ++k) {
      plan.EntryBytes[k][entry] = bytes[k];
    }
  }
  const uint64_t whole = WholeTilesOfPage(bitmap, layout);
  if (whole > 0) {
    ClearAroundWholeTiles(bitmap, whole);
    FillWholeTiles(bitmap, layout, plan, whole);
  } else {
    clear_bitmap(bitmap);
  }
  const bool straight = FillsLinesStraight(bitmap);
  const uint64_t columns = ViewState.Columns;
  const uint64_t tiles = uint64_t{ViewState.Rows} * columns;
  const uint64_t tileBytes = BytesPerTile();
  for (uint64_t t = whole; t < tiles; ++t) {
    const uint64_t i = t / columns;
    const uint64_t j = t % columns;
    const uint64_t start = TileStart(tileBytes, i, j);
    // Every pixel reads from its tile's first byte on, and later tiles start later still.
    if (tileBytes > 0 && IsPastDataEnd(start)) {
      return;
    }
    DrawLayoutTile(bitmap, layout, start, straight, static_cast<int64_t>(j * ViewState.TileWidth),
                   static_cast<int64_t>(i * ViewState.TileHeight));
  }
}
